// The private-profile functions of the seam (kernel32): INI files on the machine's disk, read and
// written through the file functions' own rules (sharing, read-only files, unwritable folders).
#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/ProfileDocument.h"

namespace zr {
namespace {

// A profile named without a folder lives in the Windows folder.
std::string ProfilePath(const sim::Machine& machine, std::string_view fileName) {
    if (fileName.find_first_of("\\/:") != std::string_view::npos) {
        return std::string(fileName);
    }
    return machine.facts().windowsFolder + "\\" + std::string(fileName);
}

struct ProfileRead {
    DWORD error;
    sim::ProfileDocument document;
};

ProfileRead ReadProfile(sim::Machine& machine, const std::string& path) {
    sim::FileSystem& files = machine.files();
    const sim::FileOpening opening =
        files.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (opening.error != ERROR_SUCCESS) {
        return {opening.error, sim::ProfileDocument::Parse("")};
    }
    std::uint64_t size = 0;
    files.Size(opening.file, &size);
    std::string text(static_cast<std::size_t>(size), '\0');
    DWORD read = 0;
    files.Read(opening.file, text.data(), static_cast<DWORD>(size), &read);
    files.Close(opening.file);
    text.resize(read);
    return {ERROR_SUCCESS, sim::ProfileDocument::Parse(text)};
}

DWORD WriteProfile(sim::Machine& machine, const std::string& path,
                   const sim::ProfileDocument& document) {
    sim::FileSystem& files = machine.files();
    const sim::FileOpening opening =
        files.Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    if (opening.error != ERROR_SUCCESS) {
        return opening.error;
    }
    const std::string text = document.Text();
    DWORD written = 0;
    const DWORD error =
        files.Write(opening.file, text.data(), static_cast<DWORD>(text.size()), &written);
    files.Close(opening.file);
    return error;
}

// Copies one text, cut to the buffer as Windows cuts it; answers the characters copied.
DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size) {
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Copies names as a list of zero-terminated texts ended by one more zero. A list that does not
// fit is cut and still ends with two zeros; the answer is then the size minus two.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
    if (buffer == nullptr || size == 0 || fileName == nullptr) {
        return 0;
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    const ProfileRead profile = ReadProfile(machine, ProfilePath(machine, fileName));
    if (section == nullptr) {
        return CopyList(profile.document.SectionNames(), buffer, size);
    }
    if (key == nullptr) {
        return CopyList(profile.document.KeyNames(section), buffer, size);
    }
    if (const std::optional<std::string> value = profile.document.Value(section, key)) {
        return CopyText(*value, buffer, size);
    }
    std::string fallback = defaultValue != nullptr ? defaultValue : "";
    fallback.erase(fallback.find_last_not_of(' ') + 1);  // Windows drops the default's blanks
    if (profile.error != ERROR_SUCCESS) {
        SetLastError(profile.error);
    }
    return CopyText(fallback, buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (section == nullptr || fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    const std::string path = ProfilePath(machine, fileName);
    ProfileRead profile = ReadProfile(machine, path);
    if (profile.error != ERROR_SUCCESS && profile.error != ERROR_FILE_NOT_FOUND) {
        SetLastError(profile.error);
        return FALSE;
    }
    std::string target = path + " [" + section + "]";
    std::string before;
    if (key == nullptr) {
        before = profile.document.HasSection(section) ? "section" : "";
        profile.document.RemoveSection(section);
    } else {
        target += " " + std::string(key);
        before = profile.document.Value(section, key).value_or("");
        if (value == nullptr) {
            profile.document.RemoveKey(section, key);
        } else {
            profile.document.Set(section, key, value);
        }
    }
    if (const DWORD error = WriteProfile(machine, path, profile.document); error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    machine.RecordChange("WritePrivateProfileStringA", target, before,
                         key != nullptr && value != nullptr ? value : "");
    return TRUE;
}

}  // namespace zr
