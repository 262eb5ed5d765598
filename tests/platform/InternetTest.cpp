// The internet functions on the simulated machine: real HTTP to loopback servers, the body
// handed out as WinINet hands it out (whole reads, a dropped connection ending it early), the
// queries, redirections, the errors, and the machine's connection as a fact.
#include <gtest/gtest.h>

#include <string>

#include "platform/Internet.h"
#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/InternetHandles.h"
#include "support/RawHttpServer.h"

namespace zr {
namespace {

using test::HttpReply;
using test::RawHttpServer;
using test::RawReply;

class InternetTest : public ::testing::Test {
protected:
    ~InternetTest() override {
        if (session != nullptr) {
            InternetCloseHandle(session);
        }
    }

    // A request opened on the server (send it yourself).
    HINTERNET Open(const char* verb, const char* object, DWORD flags = 0,
                   const char* server = "127.0.0.1") {
        if (session == nullptr) {
            session =
                InternetOpenA("tester/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        }
        const HINTERNET connection =
            InternetConnectA(session, server, static_cast<INTERNET_PORT>(httpServer.port()),
                             nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
        return HttpOpenRequestA(connection, verb, object, nullptr, nullptr, nullptr, flags, 1);
    }
    HINTERNET Get(const char* object) {
        const HINTERNET request = Open("GET", object);
        EXPECT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << GetLastError();
        return request;
    }
    static std::string ReadAll(HINTERNET request, DWORD blockSize = 1024) {
        std::string body;
        std::string block(blockSize, '\0');
        DWORD read = 0;
        while (InternetReadFile(request, block.data(), blockSize, &read) && read != 0) {
            body.append(block, 0, read);
        }
        return body;
    }
    static DWORD Number(HINTERNET request, DWORD level) {
        DWORD value = 0;
        DWORD length = sizeof value;
        EXPECT_TRUE(
            HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr));
        return value;
    }

    sim::Desktop desktop;
    RawHttpServer httpServer;
    HINTERNET session = nullptr;
};

TEST_F(InternetTest, APostGoesOutAsWritten) {
    httpServer.Serve({{HttpReply(200, "URL=x\r\nDELAY=7\r\n", "Content-Type: text/plain\r\n")}});
    const HINTERNET request = Open("POST", "/upgrade", INTERNET_FLAG_EXISTING_CONNECT);
    const char headers[] = "Content-Type: application/x-www-form-urlencoded\r\n";
    char body[] = "PRODUCT_ID=1&LANGUAGE=en&VERSION=5.8.1.4";
    ASSERT_TRUE(HttpSendRequestA(request, headers, sizeof headers - 1, body, sizeof body - 1));

    EXPECT_EQ(httpServer.requests().at(0),
              "POST /upgrade HTTP/1.1\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n"
              "User-Agent: tester/1.0\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(httpServer.port()) +
                  "\r\n"
                  "Content-Length: 40\r\n"
                  "Connection: Keep-Alive\r\n\r\n"
                  "PRODUCT_ID=1&LANGUAGE=en&VERSION=5.8.1.4");
    EXPECT_EQ(Number(request, HTTP_QUERY_STATUS_CODE), 200u);
    EXPECT_EQ(Number(request, HTTP_QUERY_CONTENT_LENGTH), 16u);
    char type[64];
    DWORD length = sizeof type;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, type, &length, nullptr));
    EXPECT_EQ(std::string(type, length), "text/plain");
    EXPECT_EQ(ReadAll(request), "URL=x\r\nDELAY=7\r\n");
}

TEST_F(InternetTest, EachReadWaitsForAWholeBlockUntilTheBodyEnds) {
    // The server writes in small pieces; every read but the last still gets its whole block.
    const std::string body(2500, 'b');
    httpServer.Serve({{HttpReply(200, body), 300}});
    const HINTERNET request = Get("/file");
    char block[1024];
    DWORD read = 0;
    ASSERT_TRUE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(read, 1024u);
    ASSERT_TRUE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(read, 1024u);
    ASSERT_TRUE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(read, 452u);
    ASSERT_TRUE(InternetReadFile(request, block, sizeof block, &read));
    EXPECT_EQ(read, 0u);
}

TEST_F(InternetTest, ChunkedAndCloseDelimitedBodiesAreReadWhole) {
    httpServer.Serve({
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5;ext=1\r\nhello\r\n7\r\n, world\r\n0\r\nTrailer: x\r\n\r\n"},
        {"HTTP/1.0 200 OK\r\n\r\nuntil the end"},
    });
    EXPECT_EQ(ReadAll(Get("/chunked"), 3), "hello, world");
    EXPECT_EQ(ReadAll(Get("/close")), "until the end");
}

TEST_F(InternetTest, ADroppedConnectionEndsTheBodyEarlyAndAResetIsAnError) {
    // The length announced is 1000, the server sends 600 and closes: the body just ends.
    httpServer.Serve({
        {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(600, 'x')},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(10, 'x'), 0, true},
    });
    const HINTERNET dropped = Get("/dropped");
    EXPECT_EQ(Number(dropped, HTTP_QUERY_CONTENT_LENGTH), 1000u);
    EXPECT_EQ(ReadAll(dropped).size(), 600u);

    const HINTERNET reset = Open("GET", "/reset");
    const BOOL sent = HttpSendRequestA(reset, nullptr, 0, nullptr, 0);
    if (sent) {  // the head may have arrived before the reset
        char block[1024];
        DWORD read = 0;
        BOOL ok = TRUE;
        while ((ok = InternetReadFile(reset, block, sizeof block, &read)) && read != 0) {
        }
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_RESET);
}

TEST_F(InternetTest, RedirectionsAreFollowedUnlessTheRequestSaysNot) {
    httpServer.Serve({
        {HttpReply(302, "", "Location: /moved\r\n")},
        {HttpReply(200, "here")},
        {HttpReply(301, "", "Location: " + httpServer.Url("/elsewhere") + "\r\n")},
    });
    const HINTERNET followed = Open("POST", "/old");
    char body[] = "a=1";
    ASSERT_TRUE(HttpSendRequestA(followed, nullptr, 0, body, 3));
    EXPECT_EQ(ReadAll(followed), "here");
    const std::vector<std::string> requests = httpServer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].starts_with("GET /moved HTTP/1.1\r\n")) << requests[1];  // no body

    const HINTERNET kept = Open("GET", "/stay", INTERNET_FLAG_NO_AUTO_REDIRECT);
    ASSERT_TRUE(HttpSendRequestA(kept, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Number(kept, HTTP_QUERY_STATUS_CODE), 301u);
}

TEST_F(InternetTest, QueriesAnswerAsWindowsDoes) {
    httpServer.Serve({{HttpReply(404, "none", "Location: /a\r\nX-Count: many\r\n")}});
    const HINTERNET request = Open("GET", "/missing");
    DWORD value = 0;
    DWORD length = sizeof value;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &value,
                                &length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Number(request, HTTP_QUERY_STATUS_CODE), 404u);

    char text[4];
    length = 1;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, 2u);  // "4" and its zero
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
    EXPECT_EQ(std::string(text, length), "4");
    length = sizeof text;
    DWORD index = 0;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_LOCATION, text, &length, &index));
    EXPECT_EQ(std::string(text, length), "/a");
    EXPECT_EQ(index, 1u);
    length = sizeof text;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_LOCATION, text, &length, &index));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    length = sizeof text;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    length = sizeof value;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_LOCATION | HTTP_QUERY_FLAG_NUMBER, &value,
                                &length, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_HEADER);
}

TEST_F(InternetTest, WhatCannotBeReachedFailsWithWindowsErrors) {
    httpServer.Serve({{"this is no HTTP\r\n\r\n"}});
    const auto sendError = [this](const char* server, DWORD flags) {
        const HINTERNET request = Open("GET", "/", flags, server);
        EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << server;
        return GetLastError();
    };
    EXPECT_EQ(sendError("127.0.0.1", 0), ERROR_HTTP_INVALID_SERVER_RESPONSE);
    EXPECT_EQ(sendError("exam.example", 0), ERROR_INTERNET_NAME_NOT_RESOLVED);
    EXPECT_EQ(sendError("10.0.0.1", 0), ERROR_INTERNET_NAME_NOT_RESOLVED);
    EXPECT_EQ(sendError("127.0.0.1", INTERNET_FLAG_SECURE), ERROR_INTERNET_CANNOT_CONNECT);

    // A port nobody listens on: this server's, once it is gone.
    INTERNET_PORT closedPort = 0;
    {
        RawHttpServer gone;
        closedPort = static_cast<INTERNET_PORT>(gone.port());
    }
    const HINTERNET connection = InternetConnectA(session, "localhost", closedPort, nullptr,
                                                  nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    const HINTERNET request =
        HttpOpenRequestA(connection, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);

    // Handles of the wrong kind.
    EXPECT_EQ(HttpOpenRequestA(session, "GET", "/", nullptr, nullptr, nullptr, 0, 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    DWORD read = 0;
    char block[4];
    EXPECT_FALSE(InternetReadFile(connection, block, sizeof block, &read));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
}

TEST_F(InternetTest, ClosingASessionClosesWhatWasOpenedFromIt) {
    httpServer.Serve({});
    const HINTERNET request = Open("GET", "/");
    EXPECT_EQ(desktop.machine().internet().Count(), 3u);
    ASSERT_TRUE(InternetCloseHandle(session));
    session = nullptr;
    EXPECT_EQ(desktop.machine().internet().Count(), 0u);
    EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(InternetCloseHandle(request));
}

TEST_F(InternetTest, AMachineOfflineSaysSoButStillReachesItsOwnLoopback) {
    httpServer.Serve({{HttpReply(200, "local")}});
    EXPECT_EQ(InternetAttemptConnect(0), ERROR_SUCCESS);
    EXPECT_TRUE(InternetCheckConnectionA("http://127.0.0.1/", 0, 0));

    desktop.machine().facts().internet.connected = false;
    EXPECT_FALSE(InternetCheckConnectionA("http://127.0.0.1/", 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_CONNECTED);
    EXPECT_EQ(ReadAll(Get("/")), "local");

    desktop.machine().facts().internet.attemptConnectFailure = ERROR_INTERNET_DISCONNECTED;
    EXPECT_EQ(InternetAttemptConnect(0), ERROR_INTERNET_DISCONNECTED);
}

}  // namespace
}  // namespace zr
