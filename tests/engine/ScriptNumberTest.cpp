#include "engine/ScriptNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/EditableElement.h"

namespace zr::engine {
namespace {

TEST(ScriptNumber, KeepsWholeNumbersThatFitAsIntegers) {
    EXPECT_EQ(VariantFromScriptNumber(42.0), Variant::Int32(42));
    EXPECT_EQ(VariantFromScriptNumber(-2147483648.0), Variant::Int32(-2147483647 - 1));
    EXPECT_EQ(VariantFromScriptNumber(2147483647.0), Variant::Int32(2147483647));
    // One past the range, a fraction and negative zero are not integers to a script.
    EXPECT_EQ(VariantFromScriptNumber(2147483648.0), Variant::Double(2147483648.0));
    EXPECT_EQ(VariantFromScriptNumber(0.5), Variant::Double(0.5));
    EXPECT_EQ(VariantFromScriptNumber(-0.0), Variant::Double(-0.0));
    EXPECT_EQ(VariantFromScriptNumber(std::numeric_limits<double>::infinity()),
              Variant::Double(std::numeric_limits<double>::infinity()));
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
