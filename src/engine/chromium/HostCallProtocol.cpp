/*
 * Translates between the JSON the page script posts and the engine's values. DecodeHostCall parses
 * a body once without exceptions and reads each field through the tolerant field readers, turning
 * every tagged argument or value into a variant with VariantFromTagged. TaggedFromVariant builds
 * the tagged form that the script's untag reads back.
 */
#include "engine/chromium/HostCallProtocol.h"

#include <charconv>
#include <cstdio>

#include "engine/Dispatch.h"
#include "engine/ScriptNumber.h"
#include "engine/Utf.h"

namespace zr::engine::chromium {
namespace {

HostCall::Op OpFromText(std::string_view text) {
    // Matching is exact and case-sensitive; any other text is Unknown.
    if (text == "start") {
        return HostCall::Op::Start;
    }
    if (text == "lookup") {
        return HostCall::Op::Lookup;
    }
    if (text == "call") {
        return HostCall::Op::Call;
    }
    if (text == "put") {
        return HostCall::Op::Put;
    }
    return HostCall::Op::Unknown;
}

Variant NumberFromText(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The script writes "Infinity"; the reader knows "inf" and "infinity" in any case.
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be consumed: "1.5" reads, while "1.5x" or an empty text gives an empty
    // variant; from_chars reads "-0" as negative zero.
    if (error != std::errc() || stop != end) {
        return Variant();
    }
    return VariantFromScriptNumber(value);
}

}  // namespace

Variant VariantFromTagged(const Json& tagged) {
    const std::string tag = StringField(tagged, "t");
    if (tag == "b") {
        return Variant::Bool(BoolField(tagged, "v"));
    }
    if (tag == "i") {
        const auto value = IntegerField(tagged, "v");
        return value ? VariantFromInteger(*value) : Variant();
    }
    if (tag == "n") {
        return NumberFromText(StringField(tagged, "v"));
    }
    if (tag == "s") {
        return Variant::String(FromUtf8(StringField(tagged, "v")));
    }
    if (tag == "z") {
        return Variant::Null();
    }
    // Every other tag, "e", "o" and a missing tag among them, gives the empty variant.
    return Variant();
}

Json TaggedFromVariant(const Variant& value) {
    switch (value.type()) {
        case Variant::Type::Bool:
            return {{"t", "b"}, {"v", *value.AsBool()}};
        case Variant::Type::Int32:
            return {{"t", "i"}, {"v", *value.AsInt32()}};
        case Variant::Type::Double:
            return {{"t", "d"}, {"v", *value.AsDouble()}};
        case Variant::Type::Null:
            return {{"t", "z"}};
        case Variant::Type::String:
            return {{"t", "s"}, {"v", ToUtf8(*value.AsString())}};
        case Variant::Type::Dispatch:
            // Only the tag crosses: the object itself is not sent, and the script reads this tag
            // as null.
            return {{"t", "o"}};
        case Variant::Type::Empty:
            break;
    }
    // Reached for Empty and for any type value the switch does not list; the script reads "e" as
    // undefined.
    return {{"t", "e"}};
}

HostCall DecodeHostCall(std::string_view body) {
    HostCall call;
    const Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        return call;
    }
    call.op = OpFromText(StringField(parsed, "op"));
    call.name = StringField(parsed, "name");
    for (const Json& argument : ArrayField(parsed, "args")) {
        call.args.push_back(VariantFromTagged(argument));
    }
    // A missing or non-object value reads as a tagless object, and so as an empty variant.
    call.value = VariantFromTagged(ObjectField(parsed, "value"));
    call.url = StringField(parsed, "url");
    call.top = BoolField(parsed, "top");
    // The same "name" field serves as the frame's window name in a start request.
    call.frameName = StringField(parsed, "name");
    // A start needs no name, but every other operation without one becomes Unknown.
    if (call.op != HostCall::Op::Start && call.name.empty()) {
        call.op = HostCall::Op::Unknown;
    }
    return call;
}

}  // namespace zr::engine::chromium
