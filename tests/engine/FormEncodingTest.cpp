#include "engine/sim/FormEncoding.h"

#include <gtest/gtest.h>

namespace zr::engine::sim {
namespace {

FormField Field(std::string name, std::string value) {
    FormField field;
    field.name = std::move(name);
    field.value = std::move(value);
    return field;
}

TEST(FormEncoding, UrlEncodingKeepsOnlyTheUnreservedBytes) {
    EXPECT_EQ(EncodeUrlEncoded({Field("a b", "c&d=e"), Field("x", "*-._~!\xC3\xA9")}),
              "a+b=c%26d%3De&x=*-._%7E%21%C3%A9");
    EXPECT_EQ(EncodeUrlEncoded({}), "");
    EXPECT_EQ(EncodeUrlEncoded({Field("empty", "")}), "empty=");
}

TEST(FormEncoding, MultipartCarriesFileBytesUnchangedUnderAFreeBoundary) {
    FormField file = Field("upload", std::string("\x00--seed\x00", 8));
    file.isFile = true;
    file.fileName = "a.bin";
    const MultipartBody body = EncodeMultipart({Field("q", "1"), file}, "--seed");

    // The seed occurs in the file, so the boundary grew until it does not.
    EXPECT_EQ(body.boundary, "--seedx");
    EXPECT_EQ(body.contentType(), "multipart/form-data; boundary=--seedx");
    const std::string expected = std::string(
                                     "----seedx\r\n"
                                     "Content-Disposition: form-data; name=\"q\"\r\n\r\n1\r\n"
                                     "----seedx\r\n"
                                     "Content-Disposition: form-data; name=\"upload\"; "
                                     "filename=\"a.bin\"\r\n"
                                     "Content-Type: application/octet-stream\r\n\r\n") +
                                 std::string("\x00--seed\x00", 8) + "\r\n----seedx--\r\n";
    EXPECT_EQ(body.body, expected);
}

TEST(FormEncoding, PercentEscapesDecodeAndMalformedOnesStay) {
    EXPECT_EQ(DecodePercentEscapes("alert(%22hi%22)%20%zz%4"), "alert(\"hi\") %zz%4");
    EXPECT_EQ(DecodePercentEscapes("a+b"), "a+b");
}

}  // namespace
}  // namespace zr::engine::sim
