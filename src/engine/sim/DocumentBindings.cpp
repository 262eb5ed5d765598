#include "engine/sim/DocumentBindings.h"

#include <string>

#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/HtmlParser.h"
#include "engine/sim/LocationBindings.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimDocument.h"

namespace zr::engine::sim {
namespace {

SimDocument& Page(duk_context* ctx) {
    return ScriptContext::From(ctx).document();
}

duk_ret_t GetElementByIdBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().FindById(ArgumentText(ctx, 0)));
    return 1;
}

duk_ret_t GetElementsByNameBody(duk_context* ctx) {
    const std::string name = ArgumentText(ctx, 0);
    PushNodeArray(ScriptContext::From(ctx), Page(ctx).tree().Elements([&name](const DomNode& node) {
        const std::string* value = node.Attribute("name");
        return value != nullptr && *value == name;
    }));
    return 1;
}

duk_ret_t CreateElementBody(duk_context* ctx) {
    const std::string tag = ArgumentText(ctx, 0);
    if (tag.empty()) {
        throw ScriptException("createElement: the tag name is empty");
    }
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().CreateElement(tag));
    return 1;
}

duk_ret_t CreateTextNodeBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().CreateText(ArgumentText(ctx, 0)));
    return 1;
}

// document.write appends to the body: the page's parse has ended by the time scripts run.
duk_ret_t WriteBody(duk_context* ctx) {
    std::string html;
    const duk_idx_t count = duk_get_top(ctx);
    for (duk_idx_t i = 0; i < count; ++i) {
        html += ArgumentText(ctx, i);
    }
    if (duk_get_current_magic(ctx) == 1) {
        html += "\n";
    }
    DomTree& tree = Page(ctx).tree();
    DomNode* body = tree.body();
    ParseHtmlFragment(tree, body != nullptr ? *body : *tree.document(), html);
    return 0;
}

duk_ret_t GetFormsBody(duk_context* ctx) {
    PushNodeArray(ScriptContext::From(ctx), Page(ctx).tree().ElementsByTag("form"));
    return 1;
}

duk_ret_t GetLinksBody(duk_context* ctx) {
    PushNodeArray(ScriptContext::From(ctx), Page(ctx).tree().Elements([](const DomNode& node) {
        return (node.Is("a") || node.Is("area")) && node.HasAttribute("href");
    }));
    return 1;
}

duk_ret_t GetImagesBody(duk_context* ctx) {
    PushNodeArray(ScriptContext::From(ctx), Page(ctx).tree().ElementsByTag("img"));
    return 1;
}

duk_ret_t GetBodyBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().body());
    return 1;
}

duk_ret_t GetDocumentElementBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().documentElement());
    return 1;
}

duk_ret_t GetHeadBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).tree().head());
    return 1;
}

duk_ret_t GetTitleBody(duk_context* ctx) {
    PushText(ctx, Page(ctx).tree().title());
    return 1;
}

duk_ret_t SetTitleBody(duk_context* ctx) {
    DomTree& tree = Page(ctx).tree();
    auto titles = tree.ElementsByTag("title");
    DomNode* title = titles.empty() ? nullptr : titles.front();
    if (title == nullptr) {
        title = tree.CreateElement("title");
        DomNode* head = tree.head();
        (head != nullptr ? head : tree.document())->AppendChild(title);
    }
    title->RemoveAllChildren();
    title->AppendChild(tree.CreateText(ArgumentText(ctx, 0)));
    return 0;
}

duk_ret_t GetUrlBody(duk_context* ctx) {
    PushText(ctx, Page(ctx).urlText());
    return 1;
}

duk_ret_t GetActiveElementBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), Page(ctx).ActiveNode());
    return 1;
}

duk_ret_t GetReadyStateBody(duk_context* ctx) {
    duk_push_string(ctx, "complete");
    return 1;
}

duk_ret_t GetEmptyTextBody(duk_context* ctx) {
    duk_push_string(ctx, "");
    return 1;
}

duk_ret_t IgnoreSetterBody(duk_context* /*ctx*/) {
    return 0;
}

duk_ret_t GetParentWindowBody(duk_context* ctx) {
    duk_push_global_object(ctx);
    return 1;
}

}  // namespace

void InstallDocumentBindings(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    PushPrototype(ctx, "document");
    const duk_idx_t proto = duk_get_top_index(ctx);
    DefineMethod(ctx, proto, "getElementById", Native<GetElementByIdBody>, 1);
    DefineMethod(ctx, proto, "getElementsByName", Native<GetElementsByNameBody>, 1);
    DefineMethod(ctx, proto, "createElement", Native<CreateElementBody>, 1);
    DefineMethod(ctx, proto, "createTextNode", Native<CreateTextNodeBody>, 1);
    DefineMethod(ctx, proto, "write", Native<WriteBody>, DUK_VARARGS, 0);
    DefineMethod(ctx, proto, "writeln", Native<WriteBody>, DUK_VARARGS, 1);
    DefineAccessor(ctx, proto, "forms", Native<GetFormsBody>, nullptr);
    DefineAccessor(ctx, proto, "links", Native<GetLinksBody>, nullptr);
    DefineAccessor(ctx, proto, "images", Native<GetImagesBody>, nullptr);
    DefineAccessor(ctx, proto, "body", Native<GetBodyBody>, nullptr);
    DefineAccessor(ctx, proto, "documentElement", Native<GetDocumentElementBody>, nullptr);
    DefineAccessor(ctx, proto, "head", Native<GetHeadBody>, nullptr);
    DefineAccessor(ctx, proto, "title", Native<GetTitleBody>, Native<SetTitleBody>);
    DefineAccessor(ctx, proto, "URL", Native<GetUrlBody>, nullptr);
    DefineAccessor(ctx, proto, "activeElement", Native<GetActiveElementBody>, nullptr);
    DefineAccessor(ctx, proto, "readyState", Native<GetReadyStateBody>, nullptr);
    DefineAccessor(ctx, proto, "cookie", Native<GetEmptyTextBody>, Native<IgnoreSetterBody>);
    DefineAccessor(ctx, proto, "referrer", Native<GetEmptyTextBody>, nullptr);
    DefineAccessor(ctx, proto, "parentWindow", Native<GetParentWindowBody>, nullptr);
    DefineAccessor(ctx, proto, "defaultView", Native<GetParentWindowBody>, nullptr);
    DefineLocationProperty(ctx, proto);
    duk_pop(ctx);

    PushNode(context, context.document().tree().document());
    duk_put_global_string(ctx, "document");
}

}  // namespace zr::engine::sim
