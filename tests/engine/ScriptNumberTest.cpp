#include "engine/ScriptNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/EditableElement.h"

namespace zr::engine {
namespace {

TEST(ScriptNumber, WritesNumbersAsAScriptDoes) {
    EXPECT_EQ(ScriptNumberText(0.5), u"0.5");
    EXPECT_EQ(ScriptNumberText(-2.25), u"-2.25");
    EXPECT_EQ(ScriptNumberText(0.1 + 0.2), u"0.30000000000000004");
    EXPECT_EQ(ScriptNumberText(123456789012.0), u"123456789012");
    EXPECT_EQ(ScriptNumberText(1e20), u"100000000000000000000");
    // From 10^21 up and below 10^-6 the text turns to an exponent.
    EXPECT_EQ(ScriptNumberText(1e21), u"1e+21");
    EXPECT_EQ(ScriptNumberText(1.5e300), u"1.5e+300");
    EXPECT_EQ(ScriptNumberText(0.000001), u"0.000001");
    EXPECT_EQ(ScriptNumberText(-1e-7), u"-1e-7");
    EXPECT_EQ(ScriptNumberText(1.25e-10), u"1.25e-10");
    EXPECT_EQ(ScriptNumberText(5e-324), u"5e-324");
    EXPECT_EQ(ScriptNumberText(-0.0), u"0");
    EXPECT_EQ(ScriptNumberText(std::nan("")), u"NaN");
    EXPECT_EQ(ScriptNumberText(-std::numeric_limits<double>::infinity()), u"-Infinity");
}

TEST(ScriptNumber, KeepsWholeNumbersThatFitAsIntegers) {
    EXPECT_EQ(VariantFromScriptNumber(42.0), Variant::Int32(42));
    EXPECT_EQ(VariantFromScriptNumber(-2147483648.0), Variant::Int32(-2147483647 - 1));
    EXPECT_EQ(VariantFromScriptNumber(2147483647.0), Variant::Int32(2147483647));
    // One past the range, a fraction and negative zero are not integers to a script.
    EXPECT_EQ(VariantFromScriptNumber(2147483648.0), Variant::String(u"2147483648"));
    EXPECT_EQ(VariantFromScriptNumber(0.5), Variant::String(u"0.5"));
    EXPECT_EQ(VariantFromScriptNumber(-0.0), Variant::String(u"0"));
    EXPECT_EQ(VariantFromScriptNumber(std::numeric_limits<double>::infinity()),
              Variant::String(u"Infinity"));
    EXPECT_EQ(VariantFromInteger(-5), Variant::Int32(-5));
    EXPECT_EQ(VariantFromInteger(4294967295LL), Variant::String(u"4294967295"));
    EXPECT_EQ(VariantFromInteger(-9223372036854775807LL - 1),
              Variant::String(u"-9223372036854775808"));
}

TEST(EditableElement, TellsTextFieldsFromOtherInputs) {
    EXPECT_TRUE(IsTextInputType(""));
    EXPECT_TRUE(IsTextInputType("text"));
    EXPECT_TRUE(IsTextInputType("PassWord"));
    EXPECT_TRUE(IsTextInputType("number"));
    EXPECT_FALSE(IsTextInputType("checkbox"));
    EXPECT_FALSE(IsTextInputType("submit"));
    EXPECT_FALSE(IsTextInputType("texts"));
    EXPECT_FALSE(IsTextInputType("tex"));
}

}  // namespace
}  // namespace zr::engine
