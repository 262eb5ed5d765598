#include "engine/Variant.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(Variant::Bool(false).ToText(), u"false");
    auto object = std::make_shared<MemberDispatch>();
    EXPECT_EQ(Variant::Object(object).ToText(), std::nullopt);
    EXPECT_EQ(Variant::Object(object).ToBool(), std::nullopt);
    EXPECT_TRUE(Variant::Object(nullptr).IsEmpty());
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
