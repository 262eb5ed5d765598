#include "engine/sim/LocationBindings.h"

#include <string>

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SessionHistory.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kLocationKey =
    "\xFF"
    "location";

enum class Part { Href, Protocol, Host, Hostname, Port, Pathname, Search, Hash };

struct PartName {
    const char* name;
    Part part;
};

constexpr PartName kParts[] = {
    {"href", Part::Href},         {"protocol", Part::Protocol}, {"host", Part::Host},
    {"hostname", Part::Hostname}, {"port", Part::Port},         {"pathname", Part::Pathname},
    {"search", Part::Search},     {"hash", Part::Hash},
};

SimDocument& Page(duk_context* ctx) {
    return ScriptContext::From(ctx).document();
}

std::string PartOf(const Url& url, Part part) {
    switch (part) {
        case Part::Href:
            return url.ToString();
        case Part::Protocol:
            return url.scheme() + ":";
        case Part::Host:
            return url.authority();
        case Part::Hostname:
            return url.host();
        case Part::Port:
            return url.hasExplicitPort() ? std::to_string(url.port()) : "";
        case Part::Pathname:
            return url.path();
        case Part::Search:
            return url.hasQuery() && !url.query().empty() ? "?" + url.query() : "";
        case Part::Hash:
            return url.hasFragment() && !url.fragment().empty() ? "#" + url.fragment() : "";
    }
    return "";
}

duk_ret_t GetPartBody(duk_context* ctx) {
    PushText(ctx, PartOf(Page(ctx).address(), kParts[duk_get_current_magic(ctx)].part));
    return 1;
}

duk_ret_t SetPartBody(duk_context* ctx) {
    const Part part = kParts[duk_get_current_magic(ctx)].part;
    const std::string value = ArgumentText(ctx, 0);
    if (part == Part::Href) {
        Page(ctx).NavigateTo(value, "", HistoryAction::Push);
    } else if (part == Part::Hash) {
        Page(ctx).NavigateTo(value.rfind('#', 0) == 0 ? value : "#" + value, "",
                             HistoryAction::Push);
    }
    return 0;
}

duk_ret_t ToStringBody(duk_context* ctx) {
    PushText(ctx, Page(ctx).urlText());
    return 1;
}

duk_ret_t NavigateBody(duk_context* ctx) {
    const bool replace = duk_get_current_magic(ctx) == 1;
    Page(ctx).NavigateTo(ArgumentText(ctx, 0), "",
                         replace ? HistoryAction::Replace : HistoryAction::Push);
    return 0;
}

duk_ret_t ReloadBody(duk_context* ctx) {
    SimDocument& page = Page(ctx);
    if (auto context = page.context()) {
        NavigationRequest request;
        request.url = page.urlText();
        request.history = HistoryAction::None;
        request.raiseBeforeNavigate = false;
        context->Navigate(std::move(request));
    }
    return 0;
}

duk_ret_t GetLocationBody(duk_context* ctx) {
    PushLocation(ctx);
    return 1;
}

duk_ret_t SetLocationBody(duk_context* ctx) {
    Page(ctx).NavigateTo(ArgumentText(ctx, 0), "", HistoryAction::Push);
    return 0;
}

}  // namespace

void DefineLocationProperty(duk_context* ctx, duk_idx_t index) {
    DefineAccessor(ctx, index, "location", Native<GetLocationBody>, Native<SetLocationBody>);
}

void InstallLocationBindings(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    duk_push_global_stash(ctx);
    duk_push_object(ctx);
    const duk_idx_t location = duk_get_top_index(ctx);
    for (int i = 0; i < static_cast<int>(std::size(kParts)); ++i) {
        DefineAccessor(ctx, location, kParts[i].name, Native<GetPartBody>, Native<SetPartBody>, i);
    }
    DefineMethod(ctx, location, "toString", Native<ToStringBody>, 0);
    DefineMethod(ctx, location, "assign", Native<NavigateBody>, 1, 0);
    DefineMethod(ctx, location, "replace", Native<NavigateBody>, 1, 1);
    DefineMethod(ctx, location, "reload", Native<ReloadBody>, 1);
    duk_put_prop_string(ctx, -2, kLocationKey);
    duk_pop(ctx);
}

void PushLocation(duk_context* ctx) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kLocationKey);
    duk_remove(ctx, -2);
}

}  // namespace zr::engine::sim
