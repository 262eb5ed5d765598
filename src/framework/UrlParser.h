// The class library's URL splitter. The assessment server splits URLs the same way to check the
// security code, so its rules are written down once, in docs/url-splitting.md; change them
// there first.
#pragma once

#include <string>
#include <string_view>

#include "platform/Internet.h"

namespace zr {

// Service types, with the class library's values.
enum AfxInetService : DWORD {
    AFX_INET_SERVICE_FTP = 1,
    AFX_INET_SERVICE_GOPHER = 2,
    AFX_INET_SERVICE_HTTP = 3,
    AFX_INET_SERVICE_UNK = 0x1000,  // an unrecognised scheme, or a plain path
    AFX_INET_SERVICE_FILE,
    AFX_INET_SERVICE_AFS,
    AFX_INET_SERVICE_MAILTO,
    AFX_INET_SERVICE_MID,
    AFX_INET_SERVICE_CID,
    AFX_INET_SERVICE_NEWS,
    AFX_INET_SERVICE_NNTP,
    AFX_INET_SERVICE_PROSPERO,
    AFX_INET_SERVICE_TELNET,
    AFX_INET_SERVICE_WAIS,
    AFX_INET_SERVICE_HTTPS,
};

// Splits `url` into its service type, server (host as written), object (path, query and
// fragment as written) and port. Returns false, with the outputs emptied, for text that is not
// a URL or a plain path.
bool AfxParseURL(std::string_view url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port);

}  // namespace zr
