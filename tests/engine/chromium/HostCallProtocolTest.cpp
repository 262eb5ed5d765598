// The page's requests to the host: what it posts is outside input (a page can post anything to
// the reserved path), and the values must reach the host as the other engines hand them over.
#include "engine/chromium/HostCallProtocol.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/MemberDispatch.h"
#include "engine/chromium/PageScript.h"

namespace zr::engine::chromium {
namespace {

TEST(HostCallProtocol, DecodesCallsWithTheirValuesAsTheHostExpectsThem) {
    const HostCall call = DecodeHostCall(
        R"({"op":"call","name":"SB_WriteLog","args":[{"t":"s","v":"caf\u00e9"},{"t":"b","v":true},
            {"t":"n","v":"12"},{"t":"n","v":"0.5"},{"t":"n","v":"-0"},{"t":"n","v":"4294967296"},
            {"t":"n","v":"Infinity"},{"t":"e"},{"t":"o"},{"t":"i","v":7},{"t":"x"},5]})");
    ASSERT_EQ(call.op, HostCall::Op::Call);
    EXPECT_EQ(call.name, "SB_WriteLog");
    ASSERT_EQ(call.args.size(), 12u);
    EXPECT_EQ(call.args[0], Variant::String(u"caf\u00e9"));
    EXPECT_EQ(call.args[1], Variant::Bool(true));
    // Whole 32-bit numbers are integers; the rest are doubles, as the HTML control hands them.
    EXPECT_EQ(call.args[2], Variant::Int32(12));
    EXPECT_EQ(call.args[3], Variant::Double(0.5));
    EXPECT_EQ(call.args[4], Variant::Double(-0.0));
    EXPECT_EQ(call.args[5], Variant::Double(4294967296.0));
    EXPECT_EQ(call.args[6], Variant::Double(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(call.args[9], Variant::Int32(7));
    for (const std::size_t empty : {7u, 8u, 10u, 11u}) {
        EXPECT_TRUE(call.args[empty].IsEmpty()) << empty;
    }

    const HostCall put =
        DecodeHostCall(R"({"op":"put","name":"Mode","value":{"t":"b","v":false}})");
    EXPECT_EQ(put.op, HostCall::Op::Put);
    EXPECT_EQ(put.value, Variant::Bool(false));
    // A script null stays null, so the bridge can refuse it instead of reading false or "".
    EXPECT_EQ(DecodeHostCall(R"({"op":"put","name":"Mode","value":{"t":"z"}})").value,
              Variant::Null());
    const HostCall start =
        DecodeHostCall(R"({"op":"start","url":"http://h/a","top":true,"name":"main"})");
    EXPECT_EQ(start.op, HostCall::Op::Start);
    EXPECT_EQ(start.url, "http://h/a");
    EXPECT_TRUE(start.top);
    EXPECT_EQ(start.frameName, "main");
    // A member call without a name, an unknown operation or no JSON at all is unreadable.
    for (const char* body : {R"({"op":"call"})", R"({"op":"delete","name":"x"})", "[]", "",
                             "{\"op\":\"call\",\"name\":", "\xc3("}) {
        EXPECT_EQ(DecodeHostCall(body).op, HostCall::Op::Unknown) << body;
    }
}

TEST(HostCallProtocol, AnswersTagTheHostsValuesAndNameTheFailure) {
    EXPECT_EQ(TaggedFromVariant(Variant::Int32(-3)), (Json{{"t", "i"}, {"v", -3}}));
    EXPECT_EQ(TaggedFromVariant(Variant::String(u"\u00e9"))["v"], "\xc3\xa9");
    EXPECT_EQ(TaggedFromVariant(Variant::Bool(false)), (Json{{"t", "b"}, {"v", false}}));
    EXPECT_EQ(TaggedFromVariant(Variant()), (Json{{"t", "e"}}));
    EXPECT_EQ(TaggedFromVariant(Variant::Object(std::make_shared<MemberDispatch>())),
              (Json{{"t", "o"}}));
    // What travels back comes back the same.
    for (const Variant& value :
         {Variant::Int32(2147483647), Variant::String(u"x\ny"), Variant::Bool(true), Variant()}) {
        EXPECT_EQ(VariantFromTagged(TaggedFromVariant(value)), value);
    }
    EXPECT_EQ(HostFailureText(DISP_E_BADPARAMCOUNT, "SB_SetCanPrint"),
              "wrong number of arguments for 'SB_SetCanPrint'");
    EXPECT_EQ(HostFailureText(DISP_E_UNKNOWNNAME, "Nope"), "the object has no member 'Nope'");
    EXPECT_EQ(HostFailureText(E_FAIL, "SB_X"), "the call of 'SB_X' failed (0x80004005)");
}

TEST(PageScript, OnlyTheEnginesOwnPathIsTheHosts) {
    const std::string token = "0123456789abcdef";
    EXPECT_TRUE(IsReservedRequest("http://127.0.0.1:8080" + ReservedPath(token), token));
    EXPECT_TRUE(IsReservedRequest("https://exam.test" + ReservedPath(token) + "?x", token));
    // Another token, the path in a query or a fragment, or no path at all is a page's request.
    EXPECT_FALSE(IsReservedRequest("http://h" + ReservedPath("fedcba9876543210"), token));
    EXPECT_FALSE(IsReservedRequest("http://h/page?" + ReservedPath(token), token));
    EXPECT_FALSE(IsReservedRequest("http://h", token));
    EXPECT_FALSE(IsReservedRequest(ReservedPath(token), token));
    // The page script carries the token and fixes window.external.
    const std::string script = NewDocumentScript(token);
    EXPECT_NE(script.find(ReservedPath(token)), std::string::npos);
    EXPECT_NE(script.find("writable: false"), std::string::npos);
}

}  // namespace
}  // namespace zr::engine::chromium
