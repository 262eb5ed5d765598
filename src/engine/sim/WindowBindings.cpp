#include "engine/sim/WindowBindings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DispatchBridge.h"
#include "engine/sim/LocationBindings.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/PageSource.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/SimWindow.h"
#include "engine/sim/Utf.h"
#include "platform/Kernel.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kExternalKey =
    "\xFF"
    "external";
// Timers shorter than this are stretched to it, so that a page cannot spin the message loop.
constexpr double kShortestTimer = 4;

SimDocument& Page(duk_context* ctx) {
    return ScriptContext::From(ctx).document();
}

void PushWindowOf(duk_context* ctx, BrowsingContext* frame) {
    if (frame == nullptr) {
        duk_push_global_object(ctx);
        return;
    }
    PushVariant(ScriptContext::From(ctx), Variant::Object(frame->window()));
}

duk_ret_t GetTopBody(duk_context* ctx) {
    auto frame = Page(ctx).context();
    PushWindowOf(ctx, frame ? &frame->top() : nullptr);
    return 1;
}

duk_ret_t GetParentBody(duk_context* ctx) {
    auto frame = Page(ctx).context();
    PushWindowOf(ctx, frame && frame->parent() != nullptr ? frame->parent() : frame.get());
    return 1;
}

duk_ret_t FramesItemBody(duk_context* ctx) {
    duk_push_this(ctx);
    if (!duk_is_object(ctx, -1) || !(duk_is_number(ctx, 0) || duk_is_string(ctx, 0))) {
        duk_push_undefined(ctx);
        return 1;
    }
    duk_dup(ctx, 0);
    duk_get_prop(ctx, -2);
    return 1;
}

duk_ret_t GetFramesBody(duk_context* ctx) {
    ScriptContext& context = ScriptContext::From(ctx);
    duk_push_object(ctx);
    duk_uarridx_t count = 0;
    if (auto frame = Page(ctx).context()) {
        for (const auto& child : frame->children()) {
            PushVariant(context, Variant::Object(child->window()));
            if (!child->name().empty()) {
                duk_dup_top(ctx);
                duk_put_prop_lstring(ctx, -3, child->name().data(), child->name().size());
            }
            duk_put_prop_index(ctx, -2, count++);
        }
    }
    duk_push_uint(ctx, count);
    duk_put_prop_string(ctx, -2, "length");
    DefineMethod(ctx, -1, "item", Native<FramesItemBody>, 1);
    return 1;
}

duk_ret_t GetLengthBody(duk_context* ctx) {
    auto frame = Page(ctx).context();
    duk_push_uint(ctx, frame ? static_cast<duk_uint_t>(frame->children().size()) : 0);
    return 1;
}

duk_ret_t GetOpenerBody(duk_context* ctx) {
    auto frame = Page(ctx).context();
    if (!frame || frame->opener().IsEmpty()) {
        duk_push_null(ctx);
        return 1;
    }
    PushVariant(ScriptContext::From(ctx), frame->opener());
    return 1;
}

duk_ret_t SetOpenerBody(duk_context* ctx) {
    if (auto frame = Page(ctx).context()) {
        frame->set_opener(ToVariant(ScriptContext::From(ctx), 0));
    }
    return 0;
}

// The host's object, asked for once per page.
duk_ret_t GetExternalBody(duk_context* ctx) {
    duk_push_global_stash(ctx);
    if (duk_get_prop_string(ctx, -1, kExternalKey)) {
        return 1;
    }
    duk_pop(ctx);
    PushDispatchProxy(ScriptContext::From(ctx), Page(ctx).External());
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kExternalKey);
    return 1;
}

duk_ret_t GetStatusBody(duk_context* ctx) {
    duk_push_string(ctx, "");
    return 1;
}

duk_ret_t SetStatusBody(duk_context* ctx) {
    if (SimBrowser* browser = Page(ctx).browser()) {
        browser->FireStatusTextChange(ArgumentText(ctx, 0));
    }
    return 0;
}

duk_ret_t GetNameBody(duk_context* ctx) {
    auto frame = Page(ctx).context();
    PushText(ctx, frame ? frame->name() : "");
    return 1;
}

duk_ret_t AlertBody(duk_context* ctx) {
    Page(ctx).Alert(duk_get_top(ctx) > 0 ? ArgumentText(ctx, 0) : "");
    return 0;
}

duk_ret_t ConfirmBody(duk_context* ctx) {
    duk_push_boolean(ctx, Page(ctx).Confirm(duk_get_top(ctx) > 0 ? ArgumentText(ctx, 0) : ""));
    return 1;
}

duk_ret_t PromptBody(duk_context* ctx) {
    duk_push_null(ctx);
    return 1;
}

UINT TimerDelay(duk_context* ctx, duk_idx_t index) {
    double delay = 0;
    if (duk_is_number(ctx, index)) {
        delay = duk_get_number(ctx, index);
    } else if (duk_is_string(ctx, index)) {
        delay = std::strtod(duk_get_string(ctx, index), nullptr);
    }
    if (!(delay >= kShortestTimer)) {
        delay = kShortestTimer;
    }
    return delay > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<UINT>(delay);
}

duk_ret_t SetTimerBody(duk_context* ctx) {
    duk_set_top(ctx, 2);
    const bool repeat = duk_get_current_magic(ctx) == 1;
    ScriptContext& context = ScriptContext::From(ctx);
    const UINT delay = TimerDelay(ctx, 1);
    int id = 0;
    if (duk_is_callable(ctx, 0)) {
        id = Page(ctx).StartPageTimer(context.Retain(0), "", delay, repeat);
    } else {
        id = Page(ctx).StartPageTimer(0, ArgumentText(ctx, 0), delay, repeat);
    }
    duk_push_int(ctx, id);
    return 1;
}

duk_ret_t ClearTimerBody(duk_context* ctx) {
    if (duk_is_number(ctx, 0)) {
        Page(ctx).StopPageTimer(duk_get_int(ctx, 0));
    }
    return 0;
}

duk_ret_t OpenBody(duk_context* ctx) {
    duk_set_top(ctx, 3);
    SimDocument& page = Page(ctx);
    const std::string address = duk_is_undefined(ctx, 0) ? "" : ArgumentText(ctx, 0);
    const std::string name = duk_is_undefined(ctx, 1) ? "" : ArgumentText(ctx, 1);
    std::string url = "about:blank";
    if (!address.empty()) {
        auto resolved = page.address().Resolve(address);
        if (!resolved) {
            throw ScriptException("window.open: the address is not valid");
        }
        url = resolved->ToString();
    }
    auto frame = page.context();
    SimBrowser* browser = page.browser();
    if (!frame || browser == nullptr) {
        duk_push_null(ctx);
        return 1;
    }
    BrowsingContext* target = nullptr;
    if (name == "_self" || name == "_top" || name == "_parent") {
        target = name == "_self" ? frame.get() : (name == "_top" ? &frame->top() : frame->parent());
        target = target != nullptr ? target : frame.get();
    } else if (!name.empty() && name != "_blank") {
        target = frame->top().FindFrame(name);
    }
    if (target == nullptr) {
        std::shared_ptr<Dispatch> opened = browser->OpenNewWindow(url);
        PushVariant(ScriptContext::From(ctx), Variant::Object(std::move(opened)));
        if (duk_is_undefined(ctx, -1)) {
            duk_pop(ctx);
            duk_push_null(ctx);
        }
        return 1;
    }
    NavigationRequest request;
    request.url = url;
    request.reportedTarget = target == frame.get() || target->parent() == nullptr ? "" : name;
    std::shared_ptr<SimWindow> window = target->window();
    target->Navigate(std::move(request));
    PushVariant(ScriptContext::From(ctx), Variant::Object(window));
    return 1;
}

duk_ret_t CloseBody(duk_context* ctx) {
    if (SimBrowser* browser = Page(ctx).browser()) {
        bool cancel = false;
        browser->RecordCommand("window close");
        browser->FireWindowClosing(cancel);
    }
    return 0;
}

duk_ret_t ExecScriptBody(duk_context* ctx) {
    duk_set_top(ctx, 2);
    const std::u16string code = FromUtf8(ArgumentText(ctx, 0));
    const std::u16string language =
        duk_is_undefined(ctx, 1) ? u"javascript" : FromUtf8(ArgumentText(ctx, 1));
    Page(ctx).ExecScript(code, language);
    return 0;
}

duk_ret_t NavigateBody(duk_context* ctx) {
    Page(ctx).NavigateTo(ArgumentText(ctx, 0), "", HistoryAction::Push);
    return 0;
}

duk_ret_t PrintBody(duk_context* ctx) {
    Page(ctx).Print(true);
    return 0;
}

duk_ret_t NothingBody(duk_context* /*ctx*/) {
    return 0;
}

duk_ret_t HistoryBackBody(duk_context* ctx) {
    const int steps = duk_get_current_magic(ctx) == 1 ? duk_get_int(ctx, 0) : -1;
    if (SimBrowser* browser = Page(ctx).browser(); browser != nullptr && steps < 0) {
        browser->GoBack();
    }
    return 0;
}

duk_ret_t HistoryLengthBody(duk_context* ctx) {
    SimBrowser* browser = Page(ctx).browser();
    duk_push_uint(
        ctx, browser != nullptr ? static_cast<duk_uint_t>(browser->history().entries().size()) : 0);
    return 1;
}

void DefineGlobalAccessor(duk_context* ctx, const char* name, duk_c_function getter,
                          duk_c_function setter) {
    duk_push_global_object(ctx);
    DefineAccessor(ctx, -1, name, getter, setter);
    duk_pop(ctx);
}

void InstallNavigator(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    const std::string userAgent = [&context] {
        SimBrowser* browser = context.document().browser();
        return browser != nullptr ? browser->engine().pageSource().userAgent() : std::string();
    }();
    duk_push_object(ctx);
    PushText(ctx, userAgent);
    duk_put_prop_string(ctx, -2, "userAgent");
    PushText(ctx, userAgent.rfind("Mozilla/", 0) == 0 ? userAgent.substr(8) : userAgent);
    duk_put_prop_string(ctx, -2, "appVersion");
    duk_push_string(ctx, "Netscape");
    duk_put_prop_string(ctx, -2, "appName");
    duk_push_string(ctx, "Win32");
    duk_put_prop_string(ctx, -2, "platform");
    duk_push_string(ctx, "en-US");
    duk_put_prop_string(ctx, -2, "language");
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "cookieEnabled");
    duk_put_global_string(ctx, "navigator");

    duk_push_object(ctx);
    DefineAccessor(ctx, -1, "length", Native<HistoryLengthBody>, nullptr);
    DefineMethod(ctx, -1, "back", Native<HistoryBackBody>, 0, 0);
    DefineMethod(ctx, -1, "go", Native<HistoryBackBody>, 1, 1);
    DefineMethod(ctx, -1, "forward", Native<NothingBody>, 0);
    duk_put_global_string(ctx, "history");
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Date.now reads the machine's clock. That clock moves only while threads wait, and a script
// that reads it in a loop is busy, not waiting: each reading lets one millisecond pass on the
// page's thread, which takes no messages meanwhile, so a page that spins for two seconds holds
// its thread for two seconds, as it would on Windows.
duk_ret_t DateNowBody(duk_context* ctx) {
    Sleep(1);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    constexpr std::int64_t kMsPerDay = std::int64_t{24} * 60 * 60 * 1000;
    const std::int64_t milliseconds =
        DaysSinceEpoch(now.wYear, now.wMonth, now.wDay) * kMsPerDay +
        ((now.wHour * std::int64_t{60} + now.wMinute) * 60 + now.wSecond) * 1000 +
        now.wMilliseconds;
    duk_push_number(ctx, static_cast<duk_double_t>(milliseconds));
    return 1;
}

void InstallClock(duk_context* ctx) {
    duk_get_global_string(ctx, "Date");
    duk_push_c_function(ctx, Native<DateNowBody>, 0);
    duk_put_prop_string(ctx, -2, "now");
    duk_pop(ctx);
}

}  // namespace

void InstallWindowBindings(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    duk_push_global_object(ctx);
    const duk_idx_t global = duk_get_top_index(ctx);
    for (const char* self : {"window", "self"}) {
        duk_dup(ctx, global);
        duk_put_prop_string(ctx, global, self);
    }
    duk_push_null(ctx);
    duk_put_prop_string(ctx, global, "event");
    duk_push_false(ctx);
    duk_put_prop_string(ctx, global, "closed");

    struct Method {
        const char* name;
        duk_c_function function;
        duk_idx_t arguments;
        int magic;
    };
    static constexpr Method kMethods[] = {
        {"alert", Native<AlertBody>, DUK_VARARGS, 0},
        {"confirm", Native<ConfirmBody>, DUK_VARARGS, 0},
        {"prompt", Native<PromptBody>, DUK_VARARGS, 0},
        {"setTimeout", Native<SetTimerBody>, DUK_VARARGS, 0},
        {"setInterval", Native<SetTimerBody>, DUK_VARARGS, 1},
        {"clearTimeout", Native<ClearTimerBody>, 1, 0},
        {"clearInterval", Native<ClearTimerBody>, 1, 0},
        {"open", Native<OpenBody>, DUK_VARARGS, 0},
        {"close", Native<CloseBody>, 0, 0},
        {"execScript", Native<ExecScriptBody>, DUK_VARARGS, 0},
        {"navigate", Native<NavigateBody>, 1, 0},
        {"print", Native<PrintBody>, 0, 0},
        {"focus", Native<NothingBody>, 0, 0},
        {"blur", Native<NothingBody>, 0, 0},
    };
    for (const Method& method : kMethods) {
        DefineMethod(ctx, global, method.name, method.function, method.arguments, method.magic);
    }
    DefineListenerMethods(ctx, global);
    duk_pop(ctx);

    DefineGlobalAccessor(ctx, "top", Native<GetTopBody>, nullptr);
    DefineGlobalAccessor(ctx, "parent", Native<GetParentBody>, nullptr);
    DefineGlobalAccessor(ctx, "frames", Native<GetFramesBody>, nullptr);
    DefineGlobalAccessor(ctx, "length", Native<GetLengthBody>, nullptr);
    DefineGlobalAccessor(ctx, "opener", Native<GetOpenerBody>, Native<SetOpenerBody>);
    duk_push_global_object(ctx);
    DefineLocationProperty(ctx, -1);
    duk_pop(ctx);
    DefineGlobalAccessor(ctx, "external", Native<GetExternalBody>, nullptr);
    DefineGlobalAccessor(ctx, "status", Native<GetStatusBody>, Native<SetStatusBody>);
    DefineGlobalAccessor(ctx, "defaultStatus", Native<GetStatusBody>, Native<SetStatusBody>);
    DefineGlobalAccessor(ctx, "name", Native<GetNameBody>, nullptr);
    InstallNavigator(context);
    InstallClock(ctx);
}

}  // namespace zr::engine::sim
