#include "framework/CException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/AfxMessageBox.h"
#include "framework/TextTrim.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

void CopyMessage(const std::string& message, LPSTR buffer, UINT maxChars) {
    if (buffer == nullptr || maxChars == 0) {
        return;
    }
    const std::size_t length = std::min<std::size_t>(message.size(), maxChars - 1);
    std::memcpy(buffer, message.data(), length);
    buffer[length] = '\0';
}

// The system's own text for a result code, without its closing line break; empty when the
// system has none.
std::string SystemMessage(DWORD code) {
    LPSTR text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message;
    if (length != 0 && text != nullptr) {
        message = std::string(TrimRight(std::string_view(text, length)));
    }
    if (text != nullptr) {
        LocalFree(text);
    }
    return message;
}

}  // namespace

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    const std::string message = Message();
    CopyMessage(message, buffer, maxChars);
    return message.empty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, UINT messageId) const {
    std::string message = Message();
    if (message.empty()) {
        if (messageId != 0) {
            return AfxMessageBox(messageId, type);
        }
        message = "No error message is available.";
    }
    return AfxMessageBox(message.c_str(), type);
}

std::string CMemoryException::Message() const {
    return "Out of memory.";
}

std::string CResourceException::Message() const {
    return "A required resource was unavailable.";
}

std::string CNotSupportedException::Message() const {
    return "An unsupported operation was attempted.";
}

std::string CInvalidArgException::Message() const {
    return "Encountered an improper argument.";
}

int CUserException::ReportError(UINT /*type*/, UINT /*messageId*/) const {
    return 0;
}

CFileException::CFileException(int cause, LONG osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

int CFileException::OsErrorToException(LONG osError) {
    switch (static_cast<DWORD>(osError)) {
        case ERROR_SUCCESS:
            return none;
        case ERROR_FILE_NOT_FOUND:
            return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_PARAMETER:
            return badPath;
        case ERROR_ACCESS_DENIED:
            return accessDenied;
        case ERROR_INVALID_HANDLE:
            return invalidFile;
        case ERROR_SHARING_VIOLATION:
            return sharingViolation;
        case ERROR_HANDLE_EOF:
            return endOfFile;
        default:
            return genericException;
    }
}

std::string CFileException::Message() const {
    const char* format = nullptr;
    switch (m_cause) {
        case none:
            return "No error occurred.";
        case fileNotFound:
            format = "%s was not found.";
            break;
        case badPath:
            format = "%s contains an invalid path.";
            break;
        case tooManyOpenFiles:
            format = "%s could not be opened because there are too many open files.";
            break;
        case accessDenied:
            format = "Access to %s was denied.";
            break;
        case invalidFile:
            format = "An incorrect file handle was associated with %s.";
            break;
        case removeCurrentDir:
            format = "%s could not be removed because it is the current directory.";
            break;
        case directoryFull:
            format = "%s could not be created because the directory is full.";
            break;
        case badSeek:
            format = "Seek failed on %s.";
            break;
        case hardIO:
            format = "A hardware I/O error was reported while accessing %s.";
            break;
        case sharingViolation:
            format = "A sharing violation occurred while accessing %s.";
            break;
        case lockViolation:
            format = "A locking violation occurred while accessing %s.";
            break;
        case diskFull:
            format = "Disk full while accessing %s.";
            break;
        case endOfFile:
            format = "An attempt was made to access %s past its end.";
            break;
        default:
            format = "An unknown error occurred while accessing %s.";
            break;
    }
    const std::string name = m_strFileName.empty() ? "an unnamed file" : m_strFileName;
    const int length = std::snprintf(nullptr, 0, format, name.c_str());
    std::string message(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(message.data(), message.size(), format, name.c_str());
    message.resize(static_cast<std::size_t>(length));
    return message;
}

std::string COleException::Message() const {
    std::string message = SystemMessage(static_cast<DWORD>(m_sc));
    if (message.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "An unexpected error occurred (0x%08X).",
                      static_cast<unsigned>(m_sc));
        message = text;
    }
    return message;
}

void AfxThrowMemoryException() {
    throw CMemoryException();
}

void AfxThrowResourceException() {
    throw CResourceException();
}

void AfxThrowNotSupportedException() {
    throw CNotSupportedException();
}

void AfxThrowInvalidArgException() {
    throw CInvalidArgException();
}

void AfxThrowUserException() {
    throw CUserException();
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
    throw CFileException(cause, osError, fileName != nullptr ? fileName : "");
}

void AfxThrowOleException(HRESULT sc) {
    throw COleException(sc);
}

}  // namespace zr
