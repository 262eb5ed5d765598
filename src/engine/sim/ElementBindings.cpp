#include "engine/sim/ElementBindings.h"

#include <string>

#include "engine/sim/AsciiText.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DispatchBridge.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/HtmlParser.h"
#include "engine/sim/HtmlSerializer.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimWindow.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kStyleKey =
    "\xFF"
    "style";

struct Reflected {
    const char* property;
    const char* attribute;
};

// Attributes that scripts read and write as properties of the same text.
constexpr Reflected kReflected[] = {
    {"id", "id"},
    {"className", "class"},
    {"name", "name"},
    {"title", "title"},
    {"target", "target"},
    {"alt", "alt"},
    {"rel", "rel"},
    {"lang", "lang"},
    {"enctype", "enctype"},
    {"defaultValue", "value"},
    {"placeholder", "placeholder"},
};
// Attributes that hold an address: read back resolved against the page's address.
constexpr Reflected kAddresses[] = {{"href", "href"}, {"src", "src"}, {"action", "action"}};

SimDocument& Page(duk_context* ctx) {
    return ScriptContext::From(ctx).document();
}

duk_ret_t GetReflectedBody(duk_context* ctx) {
    const Reflected& entry = kReflected[duk_get_current_magic(ctx)];
    const std::string* value = ThisNode(ctx).Attribute(entry.attribute);
    PushText(ctx, value != nullptr ? *value : "");
    return 1;
}

duk_ret_t SetReflectedBody(duk_context* ctx) {
    const Reflected& entry = kReflected[duk_get_current_magic(ctx)];
    ThisNode(ctx).SetAttribute(entry.attribute, ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t GetAddressBody(duk_context* ctx) {
    const Reflected& entry = kAddresses[duk_get_current_magic(ctx)];
    const std::string* value = ThisNode(ctx).Attribute(entry.attribute);
    const Url& base = Page(ctx).address();
    if (value == nullptr) {
        PushText(ctx, std::string_view(entry.attribute) == "action" ? base.ToString() : "");
        return 1;
    }
    auto resolved = base.Resolve(*value);
    PushText(ctx, resolved ? resolved->ToString() : *value);
    return 1;
}

duk_ret_t SetAddressBody(duk_context* ctx) {
    const Reflected& entry = kAddresses[duk_get_current_magic(ctx)];
    ThisNode(ctx).SetAttribute(entry.attribute, ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t GetTagNameBody(duk_context* ctx) {
    PushText(ctx, AsciiUpper(ThisNode(ctx).tag()));
    return 1;
}

duk_ret_t GetTypeBody(duk_context* ctx) {
    const DomNode& node = ThisNode(ctx);
    if (node.Is("input") || node.Is("button")) {
        PushText(ctx, node.ControlType());
    } else {
        const std::string* type = node.Attribute("type");
        PushText(ctx, type != nullptr ? *type : "");
    }
    return 1;
}

duk_ret_t SetTypeBody(duk_context* ctx) {
    ThisNode(ctx).SetAttribute("type", ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t GetValueBody(duk_context* ctx) {
    PushText(ctx, ThisNode(ctx).Value());
    return 1;
}

duk_ret_t SetValueBody(duk_context* ctx) {
    ThisNode(ctx).SetValue(ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t GetCheckedBody(duk_context* ctx) {
    duk_push_boolean(ctx, ThisNode(ctx).checked());
    return 1;
}

duk_ret_t SetCheckedBody(duk_context* ctx) {
    ThisNode(ctx).set_checked(duk_to_boolean(ctx, 0) != 0);
    return 0;
}

duk_ret_t GetDisabledBody(duk_context* ctx) {
    duk_push_boolean(ctx, ThisNode(ctx).HasAttribute("disabled"));
    return 1;
}

duk_ret_t SetDisabledBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    if (duk_to_boolean(ctx, 0)) {
        node.SetAttribute("disabled", "");
    } else {
        node.RemoveAttribute("disabled");
    }
    return 0;
}

duk_ret_t GetInnerHtmlBody(duk_context* ctx) {
    PushText(ctx, SerializeChildren(ThisNode(ctx)));
    return 1;
}

duk_ret_t SetInnerHtmlBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    const std::string html = ArgumentText(ctx, 0);
    node.RemoveAllChildren();
    ParseHtmlFragment(Page(ctx).tree(), node, html);
    return 0;
}

duk_ret_t GetIsTextEditBody(duk_context* ctx) {
    duk_push_boolean(ctx, ThisNode(ctx).IsTextEdit());
    return 1;
}

duk_ret_t GetFormBody(duk_context* ctx) {
    DomNode* parent = ThisNode(ctx).parent();
    PushNode(ScriptContext::From(ctx), parent != nullptr ? parent->Closest("form") : nullptr);
    return 1;
}

duk_ret_t GetElementsBody(duk_context* ctx) {
    const DomNode& form = ThisNode(ctx);
    std::vector<DomNode*> controls = Page(ctx).tree().Elements([&form](const DomNode& node) {
        return form.Contains(&node) &&
               (node.Is("input") || node.Is("select") || node.Is("textarea") || node.Is("button"));
    });
    PushNodeArray(ScriptContext::From(ctx), controls);
    return 1;
}

duk_ret_t GetMethodBody(duk_context* ctx) {
    const std::string* method = ThisNode(ctx).Attribute("method");
    PushText(ctx, method != nullptr && AsciiLower(*method) == "post" ? "post" : "get");
    return 1;
}

duk_ret_t SetMethodBody(duk_context* ctx) {
    ThisNode(ctx).SetAttribute("method", ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t GetStyleBody(duk_context* ctx) {
    ThisNode(ctx);
    duk_push_this(ctx);
    if (!duk_get_prop_string(ctx, -1, kStyleKey)) {
        duk_pop(ctx);
        duk_push_object(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, kStyleKey);
    }
    return 1;
}

duk_ret_t GetContentWindowBody(duk_context* ctx) {
    const DomNode& node = ThisNode(ctx);
    ScriptContext& context = ScriptContext::From(ctx);
    if (auto frame = context.document().context()) {
        for (const auto& child : frame->children()) {
            if (child->frameElement() == &node) {
                PushVariant(context, Variant::Object(child->window()));
                return 1;
            }
        }
    }
    duk_push_null(ctx);
    return 1;
}

duk_ret_t GetSelectionStartBody(duk_context* ctx) {
    duk_push_uint(ctx, static_cast<duk_uint_t>(ThisNode(ctx).selectionStart()));
    return 1;
}

duk_ret_t GetSelectionEndBody(duk_context* ctx) {
    duk_push_uint(ctx, static_cast<duk_uint_t>(ThisNode(ctx).selectionEnd()));
    return 1;
}

duk_ret_t GetAttributeBody(duk_context* ctx) {
    const std::string* value = ThisNode(ctx).Attribute(ArgumentText(ctx, 0));
    if (value == nullptr) {
        duk_push_null(ctx);
    } else {
        PushText(ctx, *value);
    }
    return 1;
}

duk_ret_t SetAttributeBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    node.SetAttribute(ArgumentText(ctx, 0), ArgumentText(ctx, 1));
    return 0;
}

duk_ret_t RemoveAttributeBody(duk_context* ctx) {
    ThisNode(ctx).RemoveAttribute(ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t HasAttributeBody(duk_context* ctx) {
    duk_push_boolean(ctx, ThisNode(ctx).HasAttribute(ArgumentText(ctx, 0)));
    return 1;
}

duk_ret_t FocusBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    if (node.IsFocusable()) {
        Page(ctx).Focus(&node);
    }
    return 0;
}

duk_ret_t BlurBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    if (Page(ctx).focused() == &node) {
        Page(ctx).Focus(nullptr);
    }
    return 0;
}

duk_ret_t ClickBody(duk_context* ctx) {
    Page(ctx).Click(ThisNode(ctx));
    return 0;
}

duk_ret_t SubmitBody(duk_context* ctx) {
    DomNode& form = ThisNode(ctx);
    if (form.Is("form")) {
        // A script's submit() fires no submit event, as in every browser.
        Page(ctx).Submit(form, nullptr, false);
    }
    return 0;
}

duk_ret_t SelectBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    node.Select(0, node.Value().size());
    return 0;
}

duk_ret_t SetSelectionRangeBody(duk_context* ctx) {
    ThisNode(ctx).Select(static_cast<std::size_t>(duk_get_uint(ctx, 0)),
                         static_cast<std::size_t>(duk_get_uint(ctx, 1)));
    return 0;
}

}  // namespace

void InstallElementBindings(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    PushPrototype(ctx, "element");
    const duk_idx_t proto = duk_get_top_index(ctx);
    for (int i = 0; i < static_cast<int>(std::size(kReflected)); ++i) {
        DefineAccessor(ctx, proto, kReflected[i].property, Native<GetReflectedBody>,
                       Native<SetReflectedBody>, i);
    }
    for (int i = 0; i < static_cast<int>(std::size(kAddresses)); ++i) {
        DefineAccessor(ctx, proto, kAddresses[i].property, Native<GetAddressBody>,
                       Native<SetAddressBody>, i);
    }
    DefineAccessor(ctx, proto, "tagName", Native<GetTagNameBody>, nullptr);
    DefineAccessor(ctx, proto, "nodeName", Native<GetTagNameBody>, nullptr);
    DefineAccessor(ctx, proto, "type", Native<GetTypeBody>, Native<SetTypeBody>);
    DefineAccessor(ctx, proto, "value", Native<GetValueBody>, Native<SetValueBody>);
    DefineAccessor(ctx, proto, "checked", Native<GetCheckedBody>, Native<SetCheckedBody>);
    DefineAccessor(ctx, proto, "disabled", Native<GetDisabledBody>, Native<SetDisabledBody>);
    DefineAccessor(ctx, proto, "innerHTML", Native<GetInnerHtmlBody>, Native<SetInnerHtmlBody>);
    DefineAccessor(ctx, proto, "isTextEdit", Native<GetIsTextEditBody>, nullptr);
    DefineAccessor(ctx, proto, "isContentEditable", Native<GetIsTextEditBody>, nullptr);
    DefineAccessor(ctx, proto, "form", Native<GetFormBody>, nullptr);
    DefineAccessor(ctx, proto, "elements", Native<GetElementsBody>, nullptr);
    DefineAccessor(ctx, proto, "method", Native<GetMethodBody>, Native<SetMethodBody>);
    DefineAccessor(ctx, proto, "style", Native<GetStyleBody>, nullptr);
    DefineAccessor(ctx, proto, "contentWindow", Native<GetContentWindowBody>, nullptr);
    DefineAccessor(ctx, proto, "selectionStart", Native<GetSelectionStartBody>, nullptr);
    DefineAccessor(ctx, proto, "selectionEnd", Native<GetSelectionEndBody>, nullptr);
    DefineMethod(ctx, proto, "getAttribute", Native<GetAttributeBody>, 1);
    DefineMethod(ctx, proto, "setAttribute", Native<SetAttributeBody>, 2);
    DefineMethod(ctx, proto, "removeAttribute", Native<RemoveAttributeBody>, 1);
    DefineMethod(ctx, proto, "hasAttribute", Native<HasAttributeBody>, 1);
    DefineMethod(ctx, proto, "focus", Native<FocusBody>, 0);
    DefineMethod(ctx, proto, "blur", Native<BlurBody>, 0);
    DefineMethod(ctx, proto, "click", Native<ClickBody>, 0);
    DefineMethod(ctx, proto, "submit", Native<SubmitBody>, 0);
    DefineMethod(ctx, proto, "select", Native<SelectBody>, 0);
    DefineMethod(ctx, proto, "setSelectionRange", Native<SetSelectionRangeBody>, 2);
    duk_pop(ctx);
}

}  // namespace zr::engine::sim
