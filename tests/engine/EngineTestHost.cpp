#include "engine/EngineTestHost.h"

#include <cstdio>

#include "engine/AmbientProperties.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "platform/User.h"

namespace zr::engine::testing {

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

bool EngineTestHost::OnAmbientProperty(DISPID id, Variant* value) {
    if (!answerAmbient) {
        return false;
    }
    switch (id) {
        case DISPID_AMBIENT_DLCONTROL:
            *value = Variant::Int32(0x70);
            return true;
        case DISPID_AMBIENT_USERMODE:
            *value = Variant::Bool(true);
            return true;
        case DISPID_AMBIENT_SILENT:
        case DISPID_AMBIENT_OFFLINEIFNOTCONNECTED:
            *value = Variant::Bool(false);
            return true;
        default:
            return false;
    }
}

HRESULT EngineTestHost::GetHostInfo(DOCHOSTUIINFO* info) {
    info->dwFlags = hostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT EngineTestHost::ShowContextMenu(DWORD /*menuId*/, const POINT& /*screenPoint*/) {
    ++contextMenus;
    return handleContextMenu ? S_OK : E_NOTIMPL;
}

HRESULT EngineTestHost::GetExternal(std::shared_ptr<Dispatch>* object) {
    if (!external) {
        return E_NOTIMPL;
    }
    *object = external;
    return S_OK;
}

HRESULT EngineTestHost::TranslateAccelerator(const MSG& /*message*/) {
    return S_FALSE;
}

HRESULT EngineTestHost::GetOptionKeyPath(std::u16string* key) {
    key->clear();
    return S_FALSE;
}

HRESULT EngineTestHost::TranslateUrl(std::u16string_view /*url*/, std::u16string* /*translated*/) {
    return S_FALSE;
}

HRESULT EngineTestHost::ShowMessage(HWND /*window*/, std::u16string_view text,
                                    std::u16string_view /*caption*/, DWORD /*type*/,
                                    LRESULT* result) {
    messagesShown.push_back(Narrow(text));
    *result = IDOK;
    return S_OK;
}

HRESULT EngineTestHost::ShowHelp(HWND /*window*/, std::u16string_view /*helpFile*/,
                                 UINT /*command*/, DWORD /*data*/, const POINT& /*point*/) {
    ++helpShown;
    return S_OK;
}

HRESULT EngineTestHost::Exec(const GUID* group, DWORD commandId, DWORD /*options*/,
                             const Variant* input, Variant* output) {
    if (group == nullptr || !(*group == CGID_DocHostCommandHandler)) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    if (commandId != OLECMDID_SHOWSCRIPTERROR) {
        return OLECMDERR_E_NOTSUPPORTED;
    }
    if (!scriptErrorGoOn.has_value()) {
        return OLECMDERR_E_NOTSUPPORTED;
    }
    ScriptErrorSeen seen;
    auto document = QueryInterface<HtmlDocument>(input != nullptr ? input->AsObject() : nullptr);
    auto window = document ? document->parentWindow() : nullptr;
    auto event = window ? window->event() : nullptr;
    if (event) {
        GetPropertyByName(*event, u"errorLine", &seen.errorLine);
        GetPropertyByName(*event, u"errorMessage", &seen.errorMessage);
        GetPropertyByName(*event, u"errorUrl", &seen.errorUrl);
    }
    scriptErrors.push_back(seen);
    *output = Variant::Bool(*scriptErrorGoOn);
    return S_OK;
}

void EngineTestHost::BeforeNavigate2(const std::shared_ptr<Dispatch>& browser,
                                     const std::u16string& url, LONG flags,
                                     const std::u16string& targetFrameName,
                                     const std::vector<BYTE>& postData,
                                     const std::u16string& headers, bool& cancel) {
    NavigationSeen seen{Narrow(url), flags,           Narrow(targetFrameName),
                        postData,    Narrow(headers), browser};
    events.push_back("BeforeNavigate2 " + seen.url +
                     (seen.target.empty() ? "" : " target=" + seen.target));
    navigations.push_back(seen);
    if (onBeforeNavigate) {
        onBeforeNavigate(seen, cancel);
    }
}

void EngineTestHost::NewWindow2(std::shared_ptr<Dispatch>* /*browser*/, bool& cancel) {
    events.push_back("NewWindow2");
    cancel = cancelNewWindows;
}

void EngineTestHost::NavigateComplete2(const std::u16string& url) {
    events.push_back("NavigateComplete2 " + Narrow(url));
    if (onNavigateComplete) {
        onNavigateComplete(url);
    }
}

void EngineTestHost::DocumentComplete(const std::u16string& url) {
    events.push_back("DocumentComplete " + Narrow(url));
}

void EngineTestHost::NavigateError(const std::u16string& url, const std::u16string& frame,
                                   LONG statusCode, bool& cancel) {
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(statusCode));
    events.push_back("NavigateError " + Narrow(url) +
                     (frame.empty() ? "" : " frame=" + Narrow(frame)) + " " +
                     (statusCode > 0 && statusCode < 1000 ? std::to_string(statusCode) : code));
    cancel = cancelNavigateErrors;
}

void EngineTestHost::StatusTextChange(const std::u16string& text) {
    statusTexts.push_back(Narrow(text));
}

RecordingExternal::RecordingExternal() {
    AddMethod(u"SB_GetVersion", [this](std::span<const Variant> arguments, Variant* result) {
        if (!arguments.empty()) {
            return DISP_E_BADPARAMCOUNT;
        }
        calls.push_back("SB_GetVersion()");
        *result = Variant::String(u"Ardentis Zeruru version " +
                                  std::u16string(version.begin(), version.end()));
        return S_OK;
    });
    AddMethod(u"SB_SetCanPrint", [this](std::span<const Variant> arguments, Variant* result) {
        if (arguments.size() != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        auto value = arguments[0].ToBool();
        if (!value) {
            return DISP_E_TYPEMISMATCH;
        }
        canPrint = *value;
        calls.push_back(std::string("SB_SetCanPrint(") + (canPrint ? "true" : "false") + ")");
        *result = Variant::Bool(canPrint);
        return S_OK;
    });
    AddMethod(u"SB_GetCanPrint", [this](std::span<const Variant> /*arguments*/, Variant* result) {
        calls.push_back("SB_GetCanPrint()");
        *result = Variant::Bool(canPrint);
        return S_OK;
    });
    AddMethod(u"SB_WriteLog", [this](std::span<const Variant> arguments, Variant* result) {
        if (arguments.size() != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        auto text = arguments[0].ToText();
        if (!text) {
            return DISP_E_TYPEMISMATCH;
        }
        calls.push_back("SB_WriteLog(" + Narrow(*text) + ")");
        *result = Variant::Bool(true);
        return S_OK;
    });
    AddMethod(u"SB_CloseAS", [this](std::span<const Variant> /*arguments*/, Variant* /*result*/) {
        calls.push_back("SB_CloseAS()");
        return S_OK;
    });
}

}  // namespace zr::engine::testing
