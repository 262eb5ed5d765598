// The class library's exceptions. They are thrown by value and caught by reference
// (catch (CException& e)); none derives from std::exception, so that a handler can catch the
// library's exceptions, COM errors, standard exceptions and anything else in separate clauses.
#pragma once

#include <string>

#include "framework/CObject.h"
#include "platform/Types.h"

namespace zr {

class CException : public CObject {
public:
    // Copies the message, cut to fit and terminated, into `buffer` of `maxChars` characters.
    // False, with an empty buffer, when the exception carries no message.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    // Shows the message in the application's message box; `messageId` names the string shown
    // when there is no message. Returns the box's answer.
    virtual int ReportError(UINT type = 0, UINT messageId = 0) const;

    inline static const CRuntimeClass runtimeClass{"CException", &CObject::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // The message; empty for an exception without one.
    virtual std::string Message() const { return {}; }
};

class CMemoryException : public CException {
public:
    inline static const CRuntimeClass runtimeClass{"CMemoryException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

class CResourceException : public CException {
public:
    inline static const CRuntimeClass runtimeClass{"CResourceException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

class CNotSupportedException : public CException {
public:
    inline static const CRuntimeClass runtimeClass{"CNotSupportedException",
                                                   &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

class CInvalidArgException : public CException {
public:
    inline static const CRuntimeClass runtimeClass{"CInvalidArgException",
                                                   &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

// An error the user has already been told about: it carries no message and reports nothing.
class CUserException : public CException {
public:
    int ReportError(UINT type = 0, UINT messageId = 0) const override;

    inline static const CRuntimeClass runtimeClass{"CUserException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, std::string fileName = {});

    // The cause that a Windows error code stands for.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    std::string m_strFileName;

    inline static const CRuntimeClass runtimeClass{"CFileException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

// A failed COM or automation call, with its result code.
class COleException : public CException {
public:
    explicit COleException(HRESULT sc) : m_sc(sc) {}

    HRESULT m_sc;

    inline static const CRuntimeClass runtimeClass{"COleException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1,
                                        const char* fileName = nullptr);
[[noreturn]] void AfxThrowOleException(HRESULT sc);

}  // namespace zr
