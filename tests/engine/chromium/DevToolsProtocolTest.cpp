// The browser's messages are outside input: framing, parsing and decoding must give what the
// protocol means, and something harmless for whatever else arrives.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/WebBrowserEvents.h"
#include "engine/chromium/Base64.h"
#include "engine/chromium/DevToolsEvents.h"
#include "engine/chromium/DevToolsMessage.h"
#include "engine/chromium/DevToolsPipe.h"
#include "engine/chromium/HeaderLines.h"

namespace zr::engine::chromium {
namespace {

using namespace std::string_literals;

// The s suffix keeps the embedded NUL bytes, which a plain literal would end at. The first read
// gives one message and leaves the 4 bytes `{"me` pending. The second read holds no NUL, so it
// completes nothing. The third read ends that message, yields an empty one between two NULs, and
// then `{}`, leaving nothing pending.
TEST(MessageFraming, SplitsAtNulBytesWhereverTheReadsEnd) {
    MessageFraming framing;
    std::deque<std::string> messages;
    framing.Feed("{\"id\":1}\0{\"me"s, messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "{\"id\":1}");
    EXPECT_EQ(framing.pending(), 4u);
    framing.Feed("thod\":\"x\"}", messages);
    EXPECT_EQ(messages.size(), 1u);
    // The end of one message, an empty one and a whole one in one read.
    framing.Feed("\0\0{}\0"s, messages);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1], "{\"method\":\"x\"}");
    EXPECT_EQ(messages[2], "");
    EXPECT_EQ(messages[3], "{}");
    EXPECT_EQ(framing.pending(), 0u);
}

// An answer's "result" is read into params. An "error" yields its "message", or the word "error"
// when it has none.
TEST(DevToolsMessage, ReadsAnswersErrorsAndEventsAndRefusesTheRest) {
    const auto answer =
        ParseDevToolsMessage(R"({"id":7,"result":{"frameId":"F"},"sessionId":"S"})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id, 7);
    EXPECT_EQ(answer->sessionId, "S");
    EXPECT_EQ(StringField(answer->params, "frameId"), "F");
    EXPECT_FALSE(answer->error);

    const auto failed = ParseDevToolsMessage(R"({"id":8,"error":{"code":-32000,"message":"No"}})");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error, "No");
    // An error without a message is an error all the same.
    EXPECT_EQ(ParseDevToolsMessage(R"({"id":9,"error":5})")->error, "error");

    const auto event = ParseDevToolsMessage(R"({"method":"Page.loadEventFired","params":[1]})");
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->id);
    EXPECT_EQ(event->method, "Page.loadEventFired");
    EXPECT_TRUE(event->params.is_object());  // a params of the wrong type reads as empty

    // A whole-number id written as a float is the same id; a fractional one is none.
    EXPECT_EQ(ParseDevToolsMessage(R"({"id":3.0,"result":{}})")->id, 3);
    EXPECT_FALSE(ParseDevToolsMessage(R"({"id":3.5,"result":{}})"));
    EXPECT_FALSE(ParseDevToolsMessage(R"({"id":1e300,"result":{}})"));
    // Rejected: empty text, non-objects, a non-text or empty method, a message with neither id nor
    // method, truncated JSON, and bytes that are not valid text.
    for (const char* junk : {"", "null", "[1,2]", "{\"method\":5}", "{\"sessionId\":\"S\"}",
                             "{\"id\":1", "\xff\xfe", "{\"method\":\"\"}"}) {
        EXPECT_FALSE(ParseDevToolsMessage(junk)) << junk;
    }
}

// The URL is rejoined with its fragment. The body is the concatenated decoded "bytes" of the
// entries: "AAH+" gives three bytes and "/wA=" gives two, five in all. The non-text "Bad" header
// is dropped. A request without response fields is at the request stage.
TEST(DevToolsEvents, DecodesAHeldDocumentRequestExactly) {
    const Json params = Json::parse(R"({
        "requestId": "interception-1", "networkId": "N1", "frameId": "F1",
        "resourceType": "Document",
        "request": {"url": "http://127.0.0.1:8/a.htm", "urlFragment": "#top", "method": "POST",
                    "headers": {"Content-Type": "multipart/form-data; boundary=x", "Bad": 5},
                    "hasPostData": true,
                    "postDataEntries": [{"bytes": "AAH+"}, {"bytes": "/wA="}],
                    "postData": "lossy text"}})");
    const PausedRequest paused = DecodeRequestPaused(params);
    EXPECT_EQ(paused.url, "http://127.0.0.1:8/a.htm#top");
    EXPECT_EQ(paused.method, "POST");
    // The entries' bytes, zero bytes and high bytes included, not the lossy text.
    EXPECT_EQ(paused.body, "\x00\x01\xfe\xff\x00"s);
    ASSERT_EQ(paused.headers.size(), 1u);  // a header that is not text is dropped
    EXPECT_FALSE(paused.responseStage());

    // A response status code or an error reason both put the request at the response stage.
    // InetErrorForFailure maps three known reasons to their own codes and anything else to
    // INET_E_CANNOT_CONNECT.
    const PausedRequest response = DecodeRequestPaused(
        Json::parse(R"({"requestId":"r","responseStatusCode":404,"request":{}})"));
    EXPECT_TRUE(response.responseStage());
    EXPECT_EQ(response.status, 404);
    const PausedRequest failure = DecodeRequestPaused(
        Json::parse(R"({"requestId":"r","responseErrorReason":"ConnectionRefused"})"));
    EXPECT_TRUE(failure.responseStage());
    EXPECT_EQ(InetErrorForFailure(failure.errorReason), INET_E_RESOURCE_NOT_FOUND);
    EXPECT_EQ(InetErrorForFailure("net::ERR_TIMED_OUT"), INET_E_CONNECTION_TIMEOUT);
    EXPECT_EQ(InetErrorForFailure("net::ERR_UNKNOWN_URL_SCHEME"), INET_E_UNKNOWN_PROTOCOL);
    EXPECT_EQ(InetErrorForFailure("anything else"), INET_E_CANNOT_CONNECT);
}

TEST(DevToolsEvents, ScriptErrorsCountLinesFromOneAndConsoleLinesReadAsText) {
    const ScriptException thrown = DecodeExceptionThrown(Json::parse(R"({"exceptionDetails": {
        "text": "Uncaught", "lineNumber": 11, "url": "http://h/q.htm", "executionContextId": 4,
        "exception": {"description": "ReferenceError: notDefined is not defined\n    at q.htm:12"}}})"));
    EXPECT_EQ(thrown.line, 12);
    EXPECT_EQ(thrown.message, "ReferenceError: notDefined is not defined");
    EXPECT_EQ(thrown.url, "http://h/q.htm");
    EXPECT_EQ(thrown.contextId, 4);
    // A thrown primitive has a value, not a description; no details at all is line 0.
    EXPECT_EQ(DecodeExceptionDetails(Json::parse(R"({"exception":{"value":"bare"}})")).message,
              "bare");
    EXPECT_EQ(DecodeExceptionThrown(Json::object()).line, 0);

    // Each console argument is turned into text by its type: a value, "undefined", an
    // unserializable value, or an object's description. A call with no args gives empty text.
    const auto console = [](const char* argument) {
        return DecodeConsoleCall(
                   Json::parse(std::string(R"({"type":"warning","args":[)") + argument + "]}"))
            .text;
    };
    EXPECT_EQ(console(R"({"type":"string","value":"shown"})"), "shown");
    EXPECT_EQ(console(R"({"type":"number","value":12})"), "12");
    EXPECT_EQ(console(R"({"type":"boolean","value":false})"), "false");
    EXPECT_EQ(console(R"({"type":"undefined"})"), "undefined");
    EXPECT_EQ(console(R"({"type":"number","unserializableValue":"-Infinity"})"), "-Infinity");
    EXPECT_EQ(console(R"j({"type":"object","description":"Array(2)"})j"), "Array(2)");
    EXPECT_EQ(DecodeConsoleCall(Json::parse(R"({"type":"log"})")).text, "");
}

// The line without a colon and the line with a blank name are dropped. Values are trimmed, an
// empty value is kept, and both Content-Type lines remain at this stage.
TEST(HeaderLines, TheHostsHeadersJoinTheRequestsOnePerName) {
    const HeaderList host = ParseHeaderLines(
        "X-Time: 1\r\nno colon\r\n : nameless\r\ncontent-type:  application/x-www-form-urlencoded "
        "\r\n"
        "Content-Type: text/plain\r\nX-Empty:\r\n");
    ASSERT_EQ(host.size(), 4u);
    EXPECT_EQ(host[1], (std::pair<std::string, std::string>("content-type",
                                                            "application/x-www-form-urlencoded")));
    EXPECT_EQ(host[3].second, "");
    // The request's Content-Type is replaced by the host's, matched without regard to case. Only
    // the host's first content-type line is kept. The request's other headers come first, then the
    // host's in their order.
    const HeaderList merged = MergeHeaders(
        {{"Content-Type", "multipart/form-data; boundary=b"}, {"Accept", "*/*"}}, host);
    // The host's names replace the request's, whatever their case; its first line of a name wins.
    EXPECT_EQ(merged, (HeaderList{{"Accept", "*/*"},
                                  {"X-Time", "1"},
                                  {"content-type", "application/x-www-form-urlencoded"},
                                  {"X-Empty", ""}}));
    // With true the name is written in its usual capitalisation; with false the text is empty.
    EXPECT_EQ(ReportedHeaderText({{"content-type", "text/plain"}}, true),
              "Content-Type: text/plain\r\n");
    EXPECT_EQ(ReportedHeaderText({{"Content-Type", "text/plain"}}, false), "");
}

TEST(Base64, CarriesEveryByteAndRefusesWhatIsNotBase64) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    // Lengths 0 to 4 cover every padding case, taken from the high bytes 250 and up. The full
    // 0–255 run checks that every byte value comes back.
    for (std::size_t length = 0; length < 5; ++length) {
        EXPECT_EQ(DecodeBase64(EncodeBase64(all.substr(250, length))), all.substr(250, length));
    }
    EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
    EXPECT_EQ(EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
    // Line breaks are skipped. Characters outside the alphabet are refused, as are a lone
    // character before padding and an "=" followed by data.
    EXPECT_EQ(DecodeBase64("TW\r\nFu"), "Man");
    EXPECT_EQ(DecodeBase64("TW*u"), std::nullopt);
    EXPECT_EQ(DecodeBase64("TWE"), "Ma");  // padding may be left out
    EXPECT_EQ(DecodeBase64("T==="), std::nullopt);
    EXPECT_EQ(DecodeBase64("TW=u"), std::nullopt);
}

}  // namespace
}  // namespace zr::engine::chromium
