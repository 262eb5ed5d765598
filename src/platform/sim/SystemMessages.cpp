#include "platform/sim/SystemMessages.h"

#include <algorithm>
#include <iterator>

namespace zr::sim {
namespace {

struct Message {
    DWORD id;
    std::string_view text;
};

// Sorted by id.
constexpr Message kMessages[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough memory resources are available to process this command.\r\n"},
    {13, "The data is invalid.\r\n"},
    {14, "Not enough memory resources are available to complete this operation.\r\n"},
    {18, "There are no more files.\r\n"},
    {24, "The program issued a command but the command length is incorrect.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {33,
     "The process cannot access the file because another process has locked a portion of the "
     "file.\r\n"},
    {38, "Reached the end of the file.\r\n"},
    {50, "The request is not supported.\r\n"},
    {53, "The network path was not found.\r\n"},
    {80, "The file exists.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {112, "There is not enough space on the disk.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, "The specified module could not be found.\r\n"},
    {127, "The specified procedure could not be found.\r\n"},
    {131, "An attempt was made to move the file pointer before the beginning of the file.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {234, "More data is available.\r\n"},
    {259, "No more data is available.\r\n"},
    {299, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n"},
    {317,
     "The system cannot find message text for message number 0x%1 in the message file for "
     "%2.\r\n"},
    {999, "Error performing inpage operation.\r\n"},
    {1004, "Invalid flags.\r\n"},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1150, "The specified program requires a newer version of Windows.\r\n"},
    {1400, "Invalid window handle.\r\n"},
    {1404, "Invalid hook handle.\r\n"},
    {1410, "Class already exists.\r\n"},
    {1411, "Class does not exist.\r\n"},
    {1460, "This operation returned because the timeout period expired.\r\n"},
    {1812, "The specified image file did not contain a resource section.\r\n"},
    {1813, "The specified resource type cannot be found in the image file.\r\n"},
    {1814, "The specified resource name cannot be found in the image file.\r\n"},
    {1815, "The specified resource language ID cannot be found in the image file.\r\n"},
    {2250, "This network connection does not exist.\r\n"},
    {0x80004001, "Not implemented\r\n"},
    {0x80004002, "No such interface supported\r\n"},
    {0x80004003, "Invalid pointer\r\n"},
    {0x80004005, "Unspecified error\r\n"},
    {0x80020003, "Member not found.\r\n"},
    {0x80020005, "Type mismatch.\r\n"},
    {0x80020006, "Unknown name.\r\n"},
    {0x8002000E, "Invalid number of parameters.\r\n"},
    {0x80090016, "Keyset does not exist\r\n"},
};

constexpr DWORD kWin32FacilityMask = 0xFFFF0000;
constexpr DWORD kWin32Facility = 0x80070000;

}  // namespace

std::optional<std::string_view> SystemMessageText(DWORD messageId) {
    if ((messageId & kWin32FacilityMask) == kWin32Facility) {
        messageId &= 0xFFFF;
    }
    const auto* found =
        std::lower_bound(std::begin(kMessages), std::end(kMessages), messageId,
                         [](const Message& message, DWORD id) { return message.id < id; });
    if (found == std::end(kMessages) || found->id != messageId) {
        return std::nullopt;
    }
    return found->text;
}

}  // namespace zr::sim
