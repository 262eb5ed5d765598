#include "engine/sim/NodeBindings.h"

#include <string>

#include "engine/sim/AsciiText.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimDocument.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kNodeKey =
    "\xFF"
    "node";
constexpr const char* kWrappersKey =
    "\xFF"
    "wrappers";
constexpr const char* kListenersKey =
    "\xFF"
    "listeners";

std::string PrototypeKey(std::string_view name) {
    return "\xFF"
           "proto:" +
           std::string(name);
}

// --- members every node has ---------------------------------------------------------------------

duk_ret_t GetParentNodeBody(duk_context* ctx) {
    PushNode(ScriptContext::From(ctx), ThisNode(ctx).parent());
    return 1;
}

duk_ret_t GetChildNodesBody(duk_context* ctx) {
    const auto& children = ThisNode(ctx).children();
    PushNodeArray(ScriptContext::From(ctx), {children.begin(), children.end()});
    return 1;
}

duk_ret_t GetChildrenBody(duk_context* ctx) {
    std::vector<DomNode*> elements;
    for (DomNode* child : ThisNode(ctx).children()) {
        if (child->IsElement()) {
            elements.push_back(child);
        }
    }
    PushNodeArray(ScriptContext::From(ctx), elements);
    return 1;
}

// firstChild (magic 0) and lastChild (magic 1).
duk_ret_t GetEndChildBody(duk_context* ctx) {
    const auto& children = ThisNode(ctx).children();
    DomNode* child = nullptr;
    if (!children.empty()) {
        child = duk_get_current_magic(ctx) == 0 ? children.front() : children.back();
    }
    PushNode(ScriptContext::From(ctx), child);
    return 1;
}

duk_ret_t GetNodeTypeBody(duk_context* ctx) {
    switch (ThisNode(ctx).kind()) {
        case DomNodeKind::Element:
            duk_push_int(ctx, 1);
            break;
        case DomNodeKind::Text:
            duk_push_int(ctx, 3);
            break;
        case DomNodeKind::Comment:
            duk_push_int(ctx, 8);
            break;
        case DomNodeKind::Document:
            duk_push_int(ctx, 9);
            break;
    }
    return 1;
}

duk_ret_t GetTextContentBody(duk_context* ctx) {
    PushText(ctx, ThisNode(ctx).TextContent());
    return 1;
}

duk_ret_t SetTextContentBody(duk_context* ctx) {
    DomNode& node = ThisNode(ctx);
    const std::string text = ArgumentText(ctx, 0);
    if (node.kind() != DomNodeKind::Element) {
        node.set_data(text);
        return 0;
    }
    node.RemoveAllChildren();
    if (!text.empty()) {
        node.AppendChild(ScriptContext::From(ctx).document().tree().CreateText(text));
    }
    return 0;
}

duk_ret_t AppendChildBody(duk_context* ctx) {
    DomNode& parent = ThisNode(ctx);
    DomNode* child = NodeOf(ctx, 0);
    if (child == nullptr || child->Contains(&parent) || child->kind() == DomNodeKind::Document) {
        throw ScriptException("appendChild: the argument cannot be appended here");
    }
    parent.AppendChild(child);
    duk_dup(ctx, 0);
    return 1;
}

duk_ret_t RemoveChildBody(duk_context* ctx) {
    DomNode& parent = ThisNode(ctx);
    DomNode* child = NodeOf(ctx, 0);
    if (child == nullptr || child->parent() != &parent) {
        throw ScriptException("removeChild: the argument is not a child of this node");
    }
    parent.RemoveChild(child);
    duk_dup(ctx, 0);
    return 1;
}

duk_ret_t GetElementsByTagNameBody(duk_context* ctx) {
    DomNode& root = ThisNode(ctx);
    const std::string tag = AsciiLower(ArgumentText(ctx, 0));
    std::vector<DomNode*> found =
        ScriptContext::From(ctx).document().tree().Elements([&root, &tag](const DomNode& node) {
            return &node != &root && root.Contains(&node) && (tag == "*" || node.tag() == tag);
        });
    PushNodeArray(ScriptContext::From(ctx), found);
    return 1;
}

// --- listeners ----------------------------------------------------------------------------------

// The object the listener methods act on: `this`, or the window for a bare call.
void PushListenerOwner(duk_context* ctx) {
    duk_push_this(ctx);
    if (!duk_is_object(ctx, -1)) {
        duk_pop(ctx);
        duk_push_global_object(ctx);
    }
}

void AddListener(duk_context* ctx, const std::string& type) {
    if (!duk_is_callable(ctx, 1)) {
        return;
    }
    PushListenerOwner(ctx);
    if (!duk_get_prop_string(ctx, -1, kListenersKey)) {
        duk_pop(ctx);
        duk_push_bare_object(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, kListenersKey);
    }
    if (!duk_get_prop_lstring(ctx, -1, type.data(), type.size())) {
        duk_pop(ctx);
        duk_push_array(ctx);
        duk_dup_top(ctx);
        duk_put_prop_lstring(ctx, -3, type.data(), type.size());
    }
    const duk_size_t count = duk_get_length(ctx, -1);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
        const bool same = duk_strict_equals(ctx, -1, 1) != 0;
        duk_pop(ctx);
        if (same) {
            return;
        }
    }
    duk_dup(ctx, 1);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(count));
}

void RemoveListener(duk_context* ctx, const std::string& type) {
    PushListenerOwner(ctx);
    PushListeners(ctx, -1, type);
    if (!duk_is_array(ctx, -1)) {
        return;
    }
    const duk_idx_t listeners = duk_get_top_index(ctx);
    duk_push_array(ctx);
    duk_uarridx_t kept = 0;
    const duk_size_t count = duk_get_length(ctx, listeners);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, listeners, static_cast<duk_uarridx_t>(i));
        if (duk_strict_equals(ctx, -1, 1)) {
            duk_pop(ctx);
        } else {
            duk_put_prop_index(ctx, -2, kept++);
        }
    }
    duk_get_prop_string(ctx, listeners - 1, kListenersKey);
    duk_swap_top(ctx, -2);
    duk_put_prop_lstring(ctx, -2, type.data(), type.size());
}

std::string AttachEventType(duk_context* ctx) {
    std::string type = ArgumentText(ctx, 0);
    return type.rfind("on", 0) == 0 ? type.substr(2) : type;
}

duk_ret_t AddEventListenerBody(duk_context* ctx) {
    AddListener(ctx, ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t RemoveEventListenerBody(duk_context* ctx) {
    RemoveListener(ctx, ArgumentText(ctx, 0));
    return 0;
}

duk_ret_t AttachEventBody(duk_context* ctx) {
    AddListener(ctx, AttachEventType(ctx));
    duk_push_true(ctx);
    return 1;
}

duk_ret_t DetachEventBody(duk_context* ctx) {
    RemoveListener(ctx, AttachEventType(ctx));
    return 0;
}

}  // namespace

void DefineAccessor(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic) {
    object = duk_normalize_index(ctx, object);
    duk_uint_t flags =
        DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_SET_ENUMERABLE;
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_set_magic(ctx, -1, magic);
    if (setter != nullptr) {
        duk_push_c_function(ctx, setter, 1);
        duk_set_magic(ctx, -1, magic);
        flags |= DUK_DEFPROP_HAVE_SETTER;
    }
    duk_def_prop(ctx, object, flags);
}

void DefineMethod(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function function,
                  duk_idx_t arguments, int magic) {
    object = duk_normalize_index(ctx, object);
    duk_push_c_function(ctx, function, arguments);
    duk_set_magic(ctx, -1, magic);
    duk_put_prop_string(ctx, object, name);
}

void DefineListenerMethods(duk_context* ctx, duk_idx_t object) {
    DefineMethod(ctx, object, "addEventListener", Native<AddEventListenerBody>, 3);
    DefineMethod(ctx, object, "removeEventListener", Native<RemoveEventListenerBody>, 3);
    DefineMethod(ctx, object, "attachEvent", Native<AttachEventBody>, 2);
    DefineMethod(ctx, object, "detachEvent", Native<DetachEventBody>, 2);
}

void InstallNodeBindings(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    duk_push_global_stash(ctx);
    duk_push_bare_object(ctx);
    duk_put_prop_string(ctx, -2, kWrappersKey);

    duk_push_object(ctx);
    const duk_idx_t node = duk_get_top_index(ctx);
    DefineAccessor(ctx, node, "parentNode", Native<GetParentNodeBody>, nullptr);
    DefineAccessor(ctx, node, "parentElement", Native<GetParentNodeBody>, nullptr);
    DefineAccessor(ctx, node, "childNodes", Native<GetChildNodesBody>, nullptr);
    DefineAccessor(ctx, node, "children", Native<GetChildrenBody>, nullptr);
    DefineAccessor(ctx, node, "firstChild", Native<GetEndChildBody>, nullptr, 0);
    DefineAccessor(ctx, node, "lastChild", Native<GetEndChildBody>, nullptr, 1);
    DefineAccessor(ctx, node, "nodeType", Native<GetNodeTypeBody>, nullptr);
    DefineAccessor(ctx, node, "textContent", Native<GetTextContentBody>,
                   Native<SetTextContentBody>);
    DefineAccessor(ctx, node, "innerText", Native<GetTextContentBody>, Native<SetTextContentBody>);
    DefineMethod(ctx, node, "appendChild", Native<AppendChildBody>, 1);
    DefineMethod(ctx, node, "removeChild", Native<RemoveChildBody>, 1);
    DefineMethod(ctx, node, "getElementsByTagName", Native<GetElementsByTagNameBody>, 1);
    DefineListenerMethods(ctx, node);

    for (const char* name : {"element", "document"}) {
        duk_push_object(ctx);
        duk_dup(ctx, node);
        duk_set_prototype(ctx, -2);
        duk_put_prop_string(ctx, -3, PrototypeKey(name).c_str());
    }
    duk_put_prop_string(ctx, -2, PrototypeKey("node").c_str());
    duk_pop(ctx);
}

void PushPrototype(duk_context* ctx, std::string_view key) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, PrototypeKey(key).c_str());
    duk_remove(ctx, -2);
}

void PushNode(ScriptContext& context, DomNode* node) {
    duk_context* ctx = context.ctx();
    if (node == nullptr) {
        duk_push_null(ctx);
        return;
    }
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kWrappersKey);
    const auto serial = static_cast<duk_uarridx_t>(node->serial());
    if (duk_get_prop_index(ctx, -1, serial)) {
        duk_remove(ctx, -2);
        duk_remove(ctx, -2);
        return;
    }
    duk_pop(ctx);
    duk_push_object(ctx);
    PushPrototype(ctx, node->kind() == DomNodeKind::Document ? "document"
                       : node->IsElement()                   ? "element"
                                                             : "node");
    duk_set_prototype(ctx, -2);
    duk_push_pointer(ctx, node);
    duk_put_prop_string(ctx, -2, kNodeKey);
    duk_dup_top(ctx);
    duk_put_prop_index(ctx, -3, serial);
    duk_remove(ctx, -2);
    duk_remove(ctx, -2);
}

void PushNodeArray(ScriptContext& context, const std::vector<DomNode*>& nodes) {
    duk_context* ctx = context.ctx();
    duk_push_array(ctx);
    const duk_idx_t array = duk_get_top_index(ctx);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        PushNode(context, nodes[i]);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
    // Named access, as in the collections of old pages (document.forms.answers).
    for (DomNode* node : nodes) {
        for (const char* attribute : {"name", "id"}) {
            const std::string* key = node->Attribute(attribute);
            if (key == nullptr || key->empty() ||
                duk_has_prop_lstring(ctx, array, key->data(), key->size())) {
                continue;
            }
            PushNode(context, node);
            duk_put_prop_lstring(ctx, array, key->data(), key->size());
        }
    }
}

DomNode* NodeOf(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index)) {
        return nullptr;
    }
    duk_get_prop_string(ctx, index, kNodeKey);
    auto* node = static_cast<DomNode*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return node;
}

DomNode& ThisNode(duk_context* ctx) {
    duk_push_this(ctx);
    DomNode* node = NodeOf(ctx, -1);
    duk_pop(ctx);
    if (node == nullptr) {
        throw ScriptException("the method was called on an object that is not a node");
    }
    return *node;
}

void PushListeners(duk_context* ctx, duk_idx_t index, std::string_view type) {
    index = duk_normalize_index(ctx, index);
    if (!duk_get_prop_string(ctx, index, kListenersKey)) {
        return;  // leaves undefined
    }
    duk_get_prop_lstring(ctx, -1, type.data(), type.size());
    duk_remove(ctx, -2);
}

}  // namespace zr::engine::sim
