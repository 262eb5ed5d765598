#include "engine/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/MemberDispatch.h"

namespace zr::engine {
namespace {

TEST(Variant, ConvertsAsTheAutomationLayerDoes) {
    EXPECT_EQ(Variant::String(u" 42 ").ToInt32(), 42);
    EXPECT_EQ(Variant::String(u"4x").ToInt32(), std::nullopt);
    EXPECT_EQ(Variant::String(u"99999999999").ToInt32(), std::nullopt);
    EXPECT_EQ(Variant::Bool(true).ToInt32(), -1);
    EXPECT_EQ(Variant().ToInt32(), 0);
    EXPECT_EQ(Variant::String(u"TRUE").ToBool(), true);
    EXPECT_EQ(Variant::String(u"0").ToBool(), false);
    EXPECT_EQ(Variant::String(u"maybe").ToBool(), std::nullopt);
    EXPECT_EQ(Variant::Int32(-7).ToText(), u"-7");
    // Without the flag that asks for words, a boolean's text is its number.
    EXPECT_EQ(Variant::Bool(false).ToText(), u"0");
    EXPECT_EQ(Variant::Bool(true).ToText(), u"-1");
    auto object = std::make_shared<MemberDispatch>();
    EXPECT_EQ(Variant::Object(object).ToText(), std::nullopt);
    EXPECT_EQ(Variant::Object(object).ToBool(), std::nullopt);
    EXPECT_TRUE(Variant::Object(nullptr).IsEmpty());
}

TEST(Variant, NullConvertsToNothingAndDoublesRoundHalvesToEven) {
    const Variant null = Variant::Null();
    EXPECT_FALSE(null.IsEmpty());
    EXPECT_EQ(null.ToBool(), std::nullopt);
    EXPECT_EQ(null.ToInt32(), std::nullopt);
    EXPECT_EQ(null.ToText(), std::nullopt);
    EXPECT_EQ(Variant::Double(0.5).ToBool(), true);
    EXPECT_EQ(Variant::Double(0.0).ToBool(), false);
    EXPECT_EQ(Variant::Double(0.5).ToInt32(), 0);
    EXPECT_EQ(Variant::Double(1.5).ToInt32(), 2);
    EXPECT_EQ(Variant::Double(2.5).ToInt32(), 2);
    EXPECT_EQ(Variant::Double(-2.5).ToInt32(), -2);
    EXPECT_EQ(Variant::Double(2147483647.4).ToInt32(), 2147483647);
    EXPECT_EQ(Variant::Double(2147483647.5).ToInt32(), std::nullopt);
    EXPECT_EQ(Variant::Double(std::nan("")).ToInt32(), std::nullopt);
    EXPECT_EQ(Variant::Double(0.5).ToText(), u"0.5");
    EXPECT_EQ(Variant::Double(0.1 + 0.2).ToText(), u"0.3");
    EXPECT_EQ(Variant::Double(1e21).ToText(), u"1E+21");
    // Text is read as a number with a fraction and an exponent too.
    EXPECT_EQ(Variant::String(u"0.25").ToBool(), true);
    EXPECT_EQ(Variant::String(u" 2.5 ").ToInt32(), 2);
    EXPECT_EQ(Variant::String(u"1e3").ToInt32(), 1000);
    EXPECT_EQ(Variant::String(u"nan").ToBool(), std::nullopt);
}

TEST(MemberDispatch, TellsMethodsFromPropertiesAndChecksArguments) {
    MemberDispatch object;
    int stored = 0;
    object.AddProperty(
        u"Count", [&stored] { return Variant::Int32(stored); },
        [&stored](const Variant& value) {
            stored = value.ToInt32().value_or(0);
            return S_OK;
        });
    object.AddMethod(u"Twice", [](std::span<const Variant> arguments, Variant* result) {
        *result = Variant::Int32(arguments[0].ToInt32().value_or(0) * 2);
        return S_OK;
    });

    DISPID count = DISPID_UNKNOWN;
    DISPID twice = DISPID_UNKNOWN;
    ASSERT_EQ(object.GetIDsOfNames(u"count", 0, &count), S_OK);  // names ignore case
    ASSERT_EQ(object.GetIDsOfNames(u"TWICE", 0, &twice), S_OK);
    EXPECT_EQ(object.GetIDsOfNames(u"Missing", 0, &count), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(count, DISPID_UNKNOWN);
    ASSERT_EQ(object.GetIDsOfNames(u"count", 0, &count), S_OK);

    const Variant five = Variant::Int32(5);
    EXPECT_EQ(object.Invoke(count, 0, DISPATCH_PROPERTYPUT, {&five, 1}, nullptr), S_OK);
    Variant value;
    EXPECT_EQ(object.Invoke(count, 0, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value, Variant::Int32(5));
    EXPECT_EQ(object.Invoke(count, 0, DISPATCH_PROPERTYGET, {&five, 1}, &value),
              DISP_E_BADPARAMCOUNT);
    // A method read as a property is not found; called, it runs.
    EXPECT_EQ(object.Invoke(twice, 0, DISPATCH_PROPERTYGET, {}, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object.Invoke(twice, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {&five, 1}, &value),
              S_OK);
    EXPECT_EQ(value, Variant::Int32(10));
    EXPECT_EQ(object.Invoke(99, 0, DISPATCH_METHOD, {}, &value), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
}  // namespace zr::engine
