#include "framework/AfxInet.h"

#include <algorithm>
#include <cstring>

#include "platform/Kernel.h"

namespace zr {

std::string CInternetException::Message() const {
    return "Internet error " + std::to_string(m_dwError) + ".";
}

void AfxThrowInternetException(DWORD_PTR context, DWORD error) {
    throw CInternetException(context, error != 0 ? error : GetLastError());
}

// --- CInternetSession ----------------------------------------------------------------------

CInternetSession::CInternetSession(LPCSTR agent, DWORD_PTR context, DWORD accessType,
                                   LPCSTR proxyName, LPCSTR proxyBypass, DWORD flags)
    : m_dwContext(context) {
    m_hSession = InternetOpenA(agent, accessType, proxyName, proxyBypass, flags);
    if (m_hSession == nullptr) {
        AfxThrowInternetException(m_dwContext);
    }
}

CInternetSession::~CInternetSession() {
    Close();
}

void CInternetSession::Close() {
    if (m_hSession != nullptr) {
        InternetCloseHandle(m_hSession);
        m_hSession = nullptr;
    }
}

std::unique_ptr<CHttpConnection> CInternetSession::GetHttpConnection(LPCSTR server,
                                                                     INTERNET_PORT port) {
    return std::make_unique<CHttpConnection>(*this, server, port, m_dwContext);
}

// --- CHttpConnection -----------------------------------------------------------------------

CHttpConnection::CHttpConnection(CInternetSession& session, LPCSTR server, INTERNET_PORT port,
                                 DWORD_PTR context)
    : m_dwContext(context) {
    m_hConnection = InternetConnectA(session.m_hSession, server, port, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, context);
    if (m_hConnection == nullptr) {
        AfxThrowInternetException(m_dwContext);
    }
}

CHttpConnection::~CHttpConnection() {
    Close();
}

void CHttpConnection::Close() {
    if (m_hConnection != nullptr) {
        InternetCloseHandle(m_hConnection);
        m_hConnection = nullptr;
    }
}

std::unique_ptr<CHttpFile> CHttpConnection::OpenRequest(int verb, LPCSTR object, LPCSTR referrer,
                                                        DWORD_PTR context, LPCSTR* acceptTypes,
                                                        LPCSTR version, DWORD flags) {
    constexpr const char* kVerbs[] = {"POST", "GET", "HEAD"};
    if (verb < HTTP_VERB_POST || verb > HTTP_VERB_HEAD) {
        AfxThrowInternetException(context, ERROR_INVALID_PARAMETER);
    }
    const HINTERNET request = HttpOpenRequestA(m_hConnection, kVerbs[verb], object, version,
                                               referrer, acceptTypes, flags, context);
    if (request == nullptr) {
        AfxThrowInternetException(context);
    }
    return std::make_unique<CHttpFile>(request, context);
}

// --- CHttpFile -------------------------------------------------------------------------------

CHttpFile::~CHttpFile() {
    Close();
}

void CHttpFile::Close() {
    if (m_hFile != nullptr) {
        InternetCloseHandle(m_hFile);
        m_hFile = nullptr;
    }
}

void CHttpFile::SendRequest(LPCSTR headers, DWORD headersLength, LPVOID optional,
                            DWORD optionalLength) {
    if (!HttpSendRequestA(m_hFile, headers, headersLength, optional, optionalLength)) {
        AfxThrowInternetException(m_dwContext);
    }
}

BOOL CHttpFile::QueryInfo(DWORD infoLevel, DWORD& value) const {
    DWORD length = sizeof value;
    return HttpQueryInfoA(m_hFile, infoLevel | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const {
    return QueryInfo(HTTP_QUERY_STATUS_CODE, status);
}

UINT CHttpFile::Read(void* buffer, UINT count) {
    auto* bytes = static_cast<char*>(buffer);
    const auto fromBuffer = static_cast<UINT>(std::min<std::size_t>(count, m_buffered.size()));
    std::memcpy(bytes, m_buffered.data(), fromBuffer);
    m_buffered.erase(0, fromBuffer);
    if (fromBuffer == count) {
        return count;
    }
    DWORD read = 0;
    if (!InternetReadFile(m_hFile, bytes + fromBuffer, count - fromBuffer, &read)) {
        AfxThrowInternetException(m_dwContext);
    }
    return fromBuffer + read;
}

bool CHttpFile::FillBuffer() {
    std::string block(m_readBufferSize, '\0');
    DWORD read = 0;
    if (!InternetReadFile(m_hFile, block.data(), m_readBufferSize, &read)) {
        AfxThrowInternetException(m_dwContext);
    }
    m_buffered.append(block, 0, read);
    return read != 0;
}

BOOL CHttpFile::ReadString(std::string& line, std::size_t maxLength) {
    line.clear();
    std::size_t end = std::string::npos;
    while ((end = m_buffered.find('\n')) == std::string::npos && m_buffered.size() < maxLength) {
        if (!FillBuffer()) {
            // The last line need not end in a line break.
            if (m_buffered.empty()) {
                return FALSE;
            }
            end = m_buffered.size();
            break;
        }
    }
    end = std::min(end, maxLength);
    line.assign(m_buffered, 0, end);
    m_buffered.erase(0, end < m_buffered.size() && m_buffered[end] == '\n' ? end + 1 : end);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return TRUE;
}

}  // namespace zr
