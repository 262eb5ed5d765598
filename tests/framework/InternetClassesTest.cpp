// The library's internet classes: a request read as lines or blocks (the two mixed), its
// numeric fields, and the exception every failure throws.
#include <gtest/gtest.h>

#include <string>

#include "framework/AfxInet.h"
#include "support/DesktopTest.h"
#include "support/RawHttpServer.h"

namespace zr::test {
namespace {

class InternetClassesTest : public DesktopTest {
protected:
    std::unique_ptr<CHttpFile> Get(const char* object) {
        connection =
            session.GetHttpConnection("127.0.0.1", static_cast<INTERNET_PORT>(server.port()));
        std::unique_ptr<CHttpFile> file =
            connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, object);
        file->SendRequest();
        return file;
    }

    RawHttpServer server;
    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection;
};

TEST_F(InternetClassesTest, ReadsLinesAndBlocksFromTheSameBody) {
    server.Serve({{HttpReply(200, "URL=http://x/a\r\nDELAY=7\nlong line here\r\nrest-of-it")}});
    const std::unique_ptr<CHttpFile> file = Get("/answer");
    file->SetReadBufferSize(4);
    DWORD status = 0;
    ASSERT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    DWORD length = 0;
    ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_EQ(length, 50u);

    std::string line;
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_EQ(line, "URL=http://x/a");
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_EQ(line, "DELAY=7");
    ASSERT_TRUE(file->ReadString(line, 4));  // a long line comes in pieces
    EXPECT_EQ(line, "long");
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_EQ(line, " line here");
    char block[4];
    ASSERT_EQ(file->Read(block, sizeof block), 4u);  // what the lines read ahead comes first
    EXPECT_EQ(std::string(block, 4), "rest");
    ASSERT_TRUE(file->ReadString(line));  // the last line needs no line break
    EXPECT_EQ(line, "-of-it");
    EXPECT_FALSE(file->ReadString(line));
    EXPECT_EQ(file->Read(block, sizeof block), 0u);
}

TEST_F(InternetClassesTest, FailuresThrowTheInternetError) {
    server.Serve({{HttpReply(200, "body")}});
    const std::unique_ptr<CHttpFile> file = Get("/");
    DWORD value = 0;
    EXPECT_FALSE(file->QueryInfo(HTTP_QUERY_CONTENT_TYPE, value));  // a missing field: false

    const std::unique_ptr<CHttpConnection> elsewhere = session.GetHttpConnection("exam.example");
    const std::unique_ptr<CHttpFile> request =
        elsewhere->OpenRequest(CHttpConnection::HTTP_VERB_POST, "/upgrade");
    try {
        request->SendRequest();
        FAIL() << "no exception";
    } catch (const CInternetException& error) {
        EXPECT_EQ(error.m_dwError, ERROR_INTERNET_NAME_NOT_RESOLVED);
        EXPECT_EQ(error.m_dwContext, 1u);
        char message[64];
        EXPECT_TRUE(error.GetErrorMessage(message, sizeof message));
        EXPECT_STREQ(message, "Internet error 12007.");
    }
    EXPECT_THROW(session.GetHttpConnection(""), CInternetException);
}

}  // namespace
}  // namespace zr::test
