// The simulated engine's page loader on arbitrary input: the input is served as a page, as the
// script that page may load and as the page of every frame, then loaded, scripted and asked
// what the host asks. It must survive whatever the input is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlWindow.h"
#include "engine/MemberDispatch.h"
#include "engine/sim/QueuedTaskRunner.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimEngine.h"

namespace {

using namespace zr;
using namespace zr::engine;

class FuzzSite : public ControlSite, public DocHostUIHandler, public OleCommandTarget {
public:
    FuzzSite() {
        auto external = std::make_shared<MemberDispatch>();
        external->AddMethod(u"SB_WriteLog", [](std::span<const Variant>, Variant* result) {
            *result = Variant::Bool(true);
            return S_OK;
        });
        m_external = external;
    }
    DocHostUIHandler* docHostUIHandler() override { return this; }
    OleCommandTarget* commandTarget() override { return this; }

    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
        return S_OK;
    }
    HRESULT ShowContextMenu(DWORD, const POINT&) override { return S_OK; }
    HRESULT GetExternal(std::shared_ptr<Dispatch>* external) override {
        *external = m_external;
        return S_OK;
    }
    HRESULT TranslateAccelerator(const MSG&) override { return S_FALSE; }
    HRESULT ShowUI() override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT GetOptionKeyPath(std::u16string* key) override {
        key->clear();
        return S_FALSE;
    }
    HRESULT TranslateUrl(std::u16string_view, std::u16string*) override { return S_FALSE; }

    // Reads the error as the browser view does and lets scripts go on.
    HRESULT Exec(const GUID*, DWORD, DWORD, const Variant* input, Variant* output) override {
        auto document = QueryInterface<HtmlDocument>(input->AsObject());
        auto window = document ? document->parentWindow() : nullptr;
        auto event = window ? window->event() : nullptr;
        if (event) {
            Variant value;
            GetPropertyByName(*event, u"errorLine", &value);
            GetPropertyByName(*event, u"errorMessage", &value);
            GetPropertyByName(*event, u"errorUrl", &value);
        }
        *output = Variant::Bool(true);
        return S_OK;
    }

private:
    std::shared_ptr<Dispatch> m_external;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::sim::SimEngine simEngine;
    for (const char* path : {"page.htm", "script.js", "frame.htm", "next.htm"}) {
        simEngine.siteMap().AddHtml(std::string("http://fuzz.test/") + path, input);
    }
    engine::sim::QueuedTaskRunner runner;
    FuzzSite site;
    auto browser = simEngine.CreateHeadlessBrowser(runner, &site, nullptr);
    browser->Navigate2(u"http://fuzz.test/page.htm", Variant(), Variant(), {}, Variant());
    // A page may navigate itself, or set timers, for ever.
    runner.SetBudget(64);
    auto run = [&runner] { runner.RunUntilIdle(10000); };
    run();

    if (auto document = browser->Document()) {
        if (auto element = document->activeElement()) {
            element->tagName();
            element->isTextEdit();
        }
        if (auto frames = document->frames()) {
            for (LONG i = 0; i < frames->length() && i < 4; ++i) {
                if (auto frame = QueryInterface<HtmlWindow>(frames->item(i))) {
                    frame->location();
                }
            }
        }
        if (auto window = document->parentWindow()) {
            window->execScript(
                u"window.console = { log: function (s) {"
                u" window.external.SB_WriteLog('log: ' + s); } };",
                u"javascript", nullptr);
        }
        document->Exec(nullptr, OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    }
    browser->ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    run();
    return 0;
}
