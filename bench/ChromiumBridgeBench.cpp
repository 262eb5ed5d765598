// The Chromium engine's window.external: one call from the page to the host goes out as a
// synchronous request, is held by the browser, answered by the host and read back by the page.
// Next to it, a plain round trip over the same pipe (a command the page answers at once), in the
// same browser: the difference is what the host call adds. Skipped without Chromium.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/BrowserFactory.h"
#include "engine/ControlSite.h"
#include "engine/MemberDispatch.h"
#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/chromium/ChromiumProcess.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"

namespace {

using namespace zr;
using namespace zr::engine;

constexpr const char* kPage = "http://bench.test/page.htm";

// A host whose external object has one method that answers its argument.
class BenchHost final : public ControlSite, public DocHostUIHandler, public WebBrowserEvents {
public:
    BenchHost() : m_external(std::make_shared<MemberDispatch>()) {
        m_external->AddMethod(u"Echo", [](std::span<const Variant> arguments, Variant* result) {
            *result = arguments.empty() ? Variant() : arguments[0];
            return S_OK;
        });
    }
    bool loaded = false;

    DocHostUIHandler* docHostUIHandler() override { return this; }
    HRESULT GetHostInfo(DOCHOSTUIINFO* /*info*/) override { return S_OK; }
    HRESULT ShowContextMenu(DWORD /*menuId*/, const POINT& /*point*/) override { return S_OK; }
    HRESULT GetExternal(std::shared_ptr<Dispatch>* external) override {
        *external = m_external;
        return S_OK;
    }
    HRESULT TranslateAccelerator(const MSG& /*message*/) override { return S_FALSE; }
    HRESULT ShowUI() override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL /*enable*/) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL /*activate*/) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL /*activate*/) override { return E_NOTIMPL; }
    HRESULT GetOptionKeyPath(std::u16string* /*key*/) override { return S_FALSE; }
    HRESULT TranslateUrl(std::u16string_view /*url*/, std::u16string* /*out*/) override {
        return S_FALSE;
    }
    void DocumentComplete(const std::u16string& /*url*/) override { loaded = true; }

private:
    std::shared_ptr<MemberDispatch> m_external;
};

// A desktop, the engine and one control with the page loaded, for both benchmarks.
struct LoadedPage {
    LoadedPage() {
        engine.AddPage(kPage, "<html><body>bench</body></html>");
        const HWND parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                                            600, nullptr, nullptr, nullptr, nullptr);
        BrowserCreation creation;
        creation.parent = parent;
        creation.rect = {0, 0, 800, 600};
        creation.style = WS_CHILD | WS_VISIBLE;
        creation.site = &host;
        creation.events = &host;
        control = engine.CreateBrowser(creation);
        browser = dynamic_cast<chromium::ChromiumBrowser*>(control.get());
        if (browser == nullptr) {
            return;
        }
        const std::string url = kPage;
        control->Navigate2(std::u16string(url.begin(), url.end()), Variant(), Variant(), {},
                           Variant());
        engine.RunUntil([this] { return host.loaded; }, std::chrono::seconds(10));
    }
    sim::Desktop desktop;
    chromium::ChromiumEngine engine;
    BenchHost host;
    std::unique_ptr<WebBrowser> control;
    chromium::ChromiumBrowser* browser = nullptr;
};

bool Ready(benchmark::State& state, const std::unique_ptr<LoadedPage>& page) {
    if (!chromium::ChromiumInstalled()) {
        state.SkipWithError("Chromium is not installed");
        return false;
    }
    if (page->browser == nullptr || !page->host.loaded) {
        state.SkipWithError("the page did not load");
        return false;
    }
    return true;
}

// A command the page answers at once: the pipe's round trip with the page's script engine.
void ChromiumPlainRoundTrip(benchmark::State& state) {
    const auto page = std::make_unique<LoadedPage>();
    if (!Ready(state, page)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(page->browser->Evaluate(page->browser->frames().top(), "1"));
    }
}
BENCHMARK(ChromiumPlainRoundTrip)->Unit(benchmark::kMicrosecond);

// The same command with one window.external call inside it.
void ChromiumExternalCall(benchmark::State& state) {
    const auto page = std::make_unique<LoadedPage>();
    if (!Ready(state, page)) {
        return;
    }
    // The member is looked up once per page; the loop measures calls.
    page->browser->Evaluate(page->browser->frames().top(), "external.Echo(0)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            page->browser->Evaluate(page->browser->frames().top(), "external.Echo(1)"));
    }
}
BENCHMARK(ChromiumExternalCall)->Unit(benchmark::kMicrosecond);

}  // namespace
