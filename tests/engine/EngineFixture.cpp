#include "engine/EngineFixture.h"

namespace zr::engine::testing {

std::u16string Wide(std::string_view text) {
    return {text.begin(), text.end()};
}

void EngineFixture::Load(const std::string& url) {
    browser->Navigate2(Wide(url), Variant(), Variant(), {}, Variant());
    Pump();
}

std::shared_ptr<sim::SimDocument> EngineFixture::Top() const {
    return std::dynamic_pointer_cast<sim::SimDocument>(browser->Document());
}

Variant EngineFixture::Evaluate(const std::string& expression) {
    auto document = browser->Document();
    if (!document) {
        ADD_FAILURE() << "no document to evaluate in";
        return {};
    }
    auto window = document->parentWindow();
    const HRESULT hr = window->execScript(Wide("window.testResult = (" + expression + ");"),
                                          u"javascript", nullptr);
    EXPECT_EQ(hr, S_OK) << expression << ": "
                        << (browser->scriptErrors().empty()
                                ? std::string("no script error")
                                : browser->scriptErrors().back().message);
    Variant value;
    EXPECT_EQ(GetPropertyByName(*window, u"testResult", &value), S_OK);
    return value;
}

std::string TextOf(const Variant& value) {
    // A script value as the script writes it: booleans as words, null as "null".
    if (const std::optional<bool> flag = value.AsBool()) {
        return *flag ? "true" : "false";
    }
    if (value.type() == Variant::Type::Null) {
        return "null";
    }
    return Narrow(value.ToText().value_or(u"<object>"));
}

std::string EngineFixture::EvaluateText(const std::string& expression) {
    return TextOf(Evaluate(expression));
}

}  // namespace zr::engine::testing
