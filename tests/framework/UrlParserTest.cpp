#include "framework/UrlParser.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

struct Split {
    DWORD serviceType;
    std::string server;
    std::string object;
    INTERNET_PORT port;
};

struct Case {
    std::string url;
    Split expected;
};

void ExpectSplit(const Case& c) {
    Split actual{0, "junk", "junk", 9};
    ASSERT_TRUE(AfxParseURL(c.url, actual.serviceType, actual.server, actual.object, actual.port))
        << c.url;
    EXPECT_EQ(actual.serviceType, c.expected.serviceType) << c.url;
    EXPECT_EQ(actual.server, c.expected.server) << c.url;
    EXPECT_EQ(actual.object, c.expected.object) << c.url;
    EXPECT_EQ(actual.port, c.expected.port) << c.url;
}

TEST(AfxParseURLTest, SplitsNetworkUrls) {
    const Case cases[] = {
        {"http://exam.example/start", {AFX_INET_SERVICE_HTTP, "exam.example", "/start", 80}},
        {"https://exam.example", {AFX_INET_SERVICE_HTTPS, "exam.example", "/", 443}},
        {"ftp://files.example/a/b", {AFX_INET_SERVICE_FTP, "files.example", "/a/b", 21}},
        {"HTTPS://Exam.Example:8443/A?x=1#top",
         {AFX_INET_SERVICE_HTTPS, "Exam.Example", "/A?x=1#top", 8443}},
        {"http://user:pw@exam.example/p", {AFX_INET_SERVICE_HTTP, "exam.example", "/p", 80}},
        {"http://exam.example?q=1", {AFX_INET_SERVICE_HTTP, "exam.example", "/?q=1", 80}},
        {"http://exam.example#frag", {AFX_INET_SERVICE_HTTP, "exam.example", "/#frag", 80}},
        {"http://[::1]:8080/x", {AFX_INET_SERVICE_HTTP, "[::1]", "/x", 8080}},
        {"http://exam.example/a@b", {AFX_INET_SERVICE_HTTP, "exam.example", "/a@b", 80}},
        {"gopher://g.example/", {AFX_INET_SERVICE_GOPHER, "g.example", "/", 70}},
        {"custom-scheme://host/x", {AFX_INET_SERVICE_UNK, "host", "/x", 0}},
    };
    for (const Case& c : cases) {
        ExpectSplit(c);
    }
}

TEST(AfxParseURLTest, BackslashEndsTheHostSoTheServerIsWhereTheRequestGoes) {
    // An engine reads "\" as "/", so this request goes to evil.example, not exam.example.
    ExpectSplit({"http://evil.example\\@exam.example/",
                 {AFX_INET_SERVICE_HTTP, "evil.example", "\\@exam.example/", 80}});
}

TEST(AfxParseURLTest, PlainPathsAndFileUrls) {
    const Case cases[] = {
        {"C:\\x\\launch.arsb", {AFX_INET_SERVICE_UNK, "", "C:\\x\\launch.arsb", 0}},
        {"d:/x/launch.arsb", {AFX_INET_SERVICE_UNK, "", "d:/x/launch.arsb", 0}},
        {"\\\\server\\share\\a.arsb", {AFX_INET_SERVICE_UNK, "", "\\\\server\\share\\a.arsb", 0}},
        {"/tmp/launch.arsb", {AFX_INET_SERVICE_UNK, "", "/tmp/launch.arsb", 0}},
        {"file:///C:/x/a.arsb", {AFX_INET_SERVICE_FILE, "", "/C:/x/a.arsb", 0}},
        {"FILE://host/share/a.arsb", {AFX_INET_SERVICE_FILE, "host", "/share/a.arsb", 0}},
        {"file:C:\\a.arsb", {AFX_INET_SERVICE_FILE, "", "C:\\a.arsb", 0}},
    };
    for (const Case& c : cases) {
        ExpectSplit(c);
    }
}

TEST(AfxParseURLTest, RejectsTextThatIsNotAUrl) {
    const std::string rejected[] = {
        "",
        "launch.arsb",
        "exam.example/start",
        "about:blank",
        "mailto:someone@example.org",
        "http:/exam.example",
        "http://",
        "http://:80/",
        "http://user@/x",
        "http://exam.example:/",
        "http://exam.example:0/",
        "http://exam.example:65536/",
        "http://exam.example:8o/",
        "http://[::1/",
        "http://[::1]x/",
        "http://exam.example/\tx",
        std::string("http://exam.example/\0x", 22),
        "file:",
        "file://host",
        "1http://exam.example/",
        "C:",
    };
    for (const std::string& url : rejected) {
        DWORD serviceType = 0;
        std::string server = "junk";
        std::string object = "junk";
        INTERNET_PORT port = 9;
        EXPECT_FALSE(AfxParseURL(url, serviceType, server, object, port)) << url;
        EXPECT_EQ(serviceType, AFX_INET_SERVICE_UNK) << url;
        EXPECT_TRUE(server.empty() && object.empty() && port == 0) << url;
    }
}

}  // namespace
}  // namespace zr
