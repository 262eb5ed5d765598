// The class library's internet classes over the internet functions: a session, an HTTP
// connection from it to one server, and a request on the connection, read as a file. Every
// failure but a query's throws CInternetException with the internet functions' error code.
#pragma once

#include <memory>
#include <string>

#include "framework/CException.h"
#include "platform/Internet.h"

namespace zr {

class CInternetException : public CException {
public:
    CInternetException(DWORD_PTR context, DWORD error) : m_dwContext(context), m_dwError(error) {}

    DWORD_PTR m_dwContext;
    DWORD m_dwError;

    inline static const CRuntimeClass runtimeClass{"CInternetException", &CException::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    std::string Message() const override;
};

// Throws CInternetException with `error`, or with the thread's last error when it is 0.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR context, DWORD error = 0);

class CHttpConnection;
class CHttpFile;

class CInternetSession {
public:
    CInternetSession(LPCSTR agent = nullptr, DWORD_PTR context = 1,
                     DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCSTR proxyName = nullptr,
                     LPCSTR proxyBypass = nullptr, DWORD flags = 0);
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // A connection to `server` (no connection is made until a request is sent).
    std::unique_ptr<CHttpConnection> GetHttpConnection(
        LPCSTR server, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER);
    void Close();

    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};

class CHttpConnection {
public:
    enum Verb { HTTP_VERB_POST = 0, HTTP_VERB_GET = 1, HTTP_VERB_HEAD = 2 };

    CHttpConnection(CInternetSession& session, LPCSTR server, INTERNET_PORT port,
                    DWORD_PTR context);
    ~CHttpConnection();
    CHttpConnection(const CHttpConnection&) = delete;
    CHttpConnection& operator=(const CHttpConnection&) = delete;

    std::unique_ptr<CHttpFile> OpenRequest(int verb, LPCSTR object, LPCSTR referrer = nullptr,
                                           DWORD_PTR context = 1, LPCSTR* acceptTypes = nullptr,
                                           LPCSTR version = nullptr, DWORD flags = 0);
    void Close();

    HINTERNET m_hConnection = nullptr;
    DWORD_PTR m_dwContext;
};

class CHttpFile {
public:
    CHttpFile(HINTERNET request, DWORD_PTR context) : m_hFile(request), m_dwContext(context) {}
    ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    // Sends the request with its header lines and body and reads the answer's head.
    void SendRequest(LPCSTR headers = nullptr, DWORD headersLength = 0, LPVOID optional = nullptr,
                     DWORD optionalLength = 0);
    // A numeric field of the answer (HTTP_QUERY_CONTENT_LENGTH, ...); false when it is missing
    // or no number.
    BOOL QueryInfo(DWORD infoLevel, DWORD& value) const;
    BOOL QueryInfoStatusCode(DWORD& status) const;

    // How much ReadString asks for at a time.
    void SetReadBufferSize(UINT size) { m_readBufferSize = size != 0 ? size : 1; }
    // Up to `count` bytes of the body; fewer (down to none) at its end.
    UINT Read(void* buffer, UINT count);
    // The next line without its line break ("\n" or "\r\n"), or its first `maxLength`
    // characters when it is longer (the rest comes next); false at the end of the body.
    BOOL ReadString(std::string& line, std::size_t maxLength = std::string::npos);
    void Close();

    HINTERNET m_hFile;
    DWORD_PTR m_dwContext;

private:
    // Fills m_buffered with one more read; false at the end of the body.
    bool FillBuffer();

    UINT m_readBufferSize = 4096;
    std::string m_buffered;  // read ahead by ReadString, handed out first
};

}  // namespace zr
