#include "engine/sim/HttpMessage.h"

#include <gtest/gtest.h>

#include "engine/sim/PageSource.h"

namespace zr::engine::sim {
namespace {

TEST(HttpMessage, HeaderTextBecomesFieldsInOrder) {
    const auto headers = ParseHeaderText(
        "User-Agent: Zeruru/5.8\r\nno colon here\r\n: empty name\r\n"
        "X-Token:   a b  \nContent-Type: application/x-www-form-urlencoded\r\nX-Token: second");
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0], (HttpHeader{"User-Agent", "Zeruru/5.8"}));
    EXPECT_EQ(headers[1], (HttpHeader{"X-Token", "a b"}));
    EXPECT_EQ(headers[3], (HttpHeader{"X-Token", "second"}));
    EXPECT_EQ(FindHeader(headers, "x-token"), "a b");
    EXPECT_EQ(FindHeader(headers, "Referer"), std::nullopt);
    EXPECT_TRUE(ParseHeaderText("").empty());
}

TEST(HttpMessage, BodiesAreDecodedFromTheirCharacterSet) {
    HttpResponse response;
    response.body = "caf\xE9 \x80";
    response.headers = {{"Content-Type", "text/html; charset=\"Windows-1252\""}};
    EXPECT_EQ(ResponseText(response), "caf\xC3\xA9 \xE2\x82\xAC");
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    EXPECT_EQ(ResponseText(response), response.body);
    EXPECT_EQ(CharsetOf("text/html;charset=ISO-8859-1; x=y"), "iso-8859-1");
    EXPECT_EQ(CharsetOf("text/html"), "");
}

}  // namespace
}  // namespace zr::engine::sim
