#include "engine/chromium/ChromiumEngine.h"

#include <algorithm>
#include <random>
#include <thread>

#include "engine/EngineWindowClass.h"
#include "engine/HtmlDocument.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumProcess.h"
#include "engine/chromium/ControlWindow.h"
#include "engine/chromium/PageScript.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr::engine::chromium {
namespace {

constexpr const char* kEngineWindowClass = "ZrChromiumEngine";
constexpr UINT kRunTaskMessage = WM_APP + 0x2E2;
constexpr UINT_PTR kPacingTimer = 1;
// How far the desktop's clock may fall behind real time and still catch up at full speed.
constexpr auto kLargestLag = std::chrono::milliseconds(100);
// How long a new window may take to ask for its first document.
constexpr auto kNewWindowPatience = std::chrono::seconds(3);

std::string NewToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 16; ++i) {
        token += "0123456789abcdef"[digit(device)];
    }
    return token;
}

}  // namespace

// A window a page opened: held at its first request, which tells where it wanted to go.
class NewWindowWatch {
public:
    NewWindowWatch(std::string targetId, std::string openerTargetId,
                   ChromiumEngine::Clock::time_point deadline)
        : targetId(std::move(targetId)),
          openerTargetId(std::move(openerTargetId)),
          deadline(deadline) {}
    std::string targetId;
    std::string openerTargetId;
    ChromiumEngine::Clock::time_point deadline;
};

ChromiumEngine::ChromiumEngine(ChromiumOptions options)
    : m_options(std::move(options)), m_token(NewToken()) {
    if (m_options.binary.empty()) {
        m_options.binary = ChromiumBinary();
    }
}

ChromiumEngine::~ChromiumEngine() {
    m_connection.reset();
    m_process.reset();
    m_retired.clear();
    m_retiredProcesses.clear();
    if (m_window != nullptr && IsWindow(m_window)) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

// --- the browser process ------------------------------------------------------------------------

bool ChromiumEngine::EnsureStarted() {
    if (m_connection && !m_connection->Closed()) {
        return true;
    }
    RetireBrowserProcess();
    auto process = std::make_unique<ChromiumProcess>(m_options.binary);
    if (!process->running()) {
        return false;
    }
    auto connection = std::make_unique<DevToolsConnection>(process->fd());
    connection->SetEventHandler(
        [this](const DevToolsMessage& message) { return IsUrgent(message); },
        [this](const DevToolsMessage& message) { OnEvent(message); });
    connection->SetArrivalObserver([this](const DevToolsMessage& message) {
        if (ChromiumBrowser* browser = BrowserOfSession(message.sessionId)) {
            browser->OnArrival(message);
        }
    });
    // Every page the browser opens is attached to, paused until it is set up; new windows of
    // the pages too.
    const CommandResult attached = connection->Call(
        "", "Target.setAutoAttach",
        Json{{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}},
        m_options.startTimeout);
    if (!attached.ok()) {
        return false;
    }
    m_process = std::move(process);
    m_connection = std::move(connection);
    return true;
}

void ChromiumEngine::KillBrowserProcess() {
    if (m_process) {
        m_process->Kill();
    }
}

std::string ChromiumEngine::CreateTarget() {
    if (!EnsureStarted()) {
        return "";
    }
    // Each page in a window of its own, as each control is on the desktop: a page behind
    // another in the same window would count as hidden (its timers slowed, no picture of it).
    const CommandResult created = m_connection->Call(
        "", "Target.createTarget", Json{{"url", "about:blank"}, {"newWindow", true}},
        m_options.startTimeout);
    const std::string targetId = StringField(created.value, "targetId");
    if (!created.ok() || targetId.empty()) {
        return "";
    }
    // The attachment may come after the answer.
    const Clock::time_point deadline = Clock::now() + m_options.startTimeout;
    while (!m_sessions.contains(targetId) && Clock::now() < deadline && !m_connection->Closed()) {
        m_connection->Pump(deadline);
    }
    return m_sessions.contains(targetId) ? targetId : "";
}

std::string ChromiumEngine::SessionOfTarget(const std::string& targetId) const {
    const auto found = m_sessions.find(targetId);
    return found == m_sessions.end() ? "" : found->second;
}

// --- controls ---------------------------------------------------------------------------------

std::unique_ptr<WebBrowser> ChromiumEngine::CreateBrowser(const BrowserCreation& creation) {
    EnsureWindow();
    const HWND window =
        ControlWindow::Create(creation.parent, creation.rect, creation.style, creation.controlId);
    if (window == nullptr) {
        return nullptr;
    }
    auto browser = std::make_unique<ChromiumBrowser>(*this, creation, window);
    ControlWindow::Attach(window, browser.get());
    if (!browser->Open()) {
        return nullptr;
    }
    return browser;
}

std::shared_ptr<HtmlDocument> ChromiumEngine::DocumentFromAccessibleObject(void* /*object*/) {
    return nullptr;
}

void ChromiumEngine::AddPage(const std::string& url, std::string html) {
    m_pages[url] = std::move(html);
}

const std::string* ChromiumEngine::FindPage(const std::string& url) const {
    const std::string address = url.substr(0, url.find('#'));
    const auto found = m_pages.find(address);
    return found == m_pages.end() ? nullptr : &found->second;
}

ChromiumBrowser* ChromiumEngine::FindBrowser(HWND window) const {
    const auto found = std::find_if(m_browsers.begin(), m_browsers.end(),
                                    [window](ChromiumBrowser* b) { return b->window() == window; });
    return found == m_browsers.end() ? nullptr : *found;
}

void ChromiumEngine::Register(ChromiumBrowser& browser) {
    m_browsers.push_back(&browser);
    UpdateTimer();
}

void ChromiumEngine::Unregister(ChromiumBrowser& browser) {
    std::erase(m_browsers, &browser);
    UpdateTimer();
}

ChromiumBrowser* ChromiumEngine::BrowserOfSession(const std::string& sessionId) const {
    for (ChromiumBrowser* browser : m_browsers) {
        if (!sessionId.empty() && browser->sessionId() == sessionId) {
            return browser;
        }
    }
    return nullptr;
}

ChromiumBrowser* ChromiumEngine::BrowserOfTarget(const std::string& targetId) const {
    for (ChromiumBrowser* browser : m_browsers) {
        if (!targetId.empty() && browser->targetId() == targetId) {
            return browser;
        }
    }
    return nullptr;
}

// --- events -----------------------------------------------------------------------------------

bool ChromiumEngine::IsUrgent(const DevToolsMessage& message) {
    // Bookkeeping that a control waiting for its page needs; it raises nothing at the host.
    if (message.method == "Target.attachedToTarget") {
        return true;
    }
    const ChromiumBrowser* browser = BrowserOfSession(message.sessionId);
    return browser != nullptr && browser->IsUrgent(message);
}

void ChromiumEngine::OnEvent(const DevToolsMessage& message) {
    if (message.sessionId.empty()) {
        OnBrowserEvent(message);
        return;
    }
    if (ChromiumBrowser* browser = BrowserOfSession(message.sessionId)) {
        browser->OnEvent(message);
        return;
    }
    const auto watch = m_newWindows.find(message.sessionId);
    if (watch == m_newWindows.end() || message.method != "Fetch.requestPaused") {
        return;
    }
    // The new window's first request: where it wanted to go. It goes nowhere; the host's own
    // window (if it hands one) goes there instead.
    const PausedRequest request = DecodeRequestPaused(message.params);
    m_connection->Send(message.sessionId, "Fetch.failRequest",
                       Json{{"requestId", request.requestId}, {"errorReason", "Aborted"}});
    m_connection->Send("", "Target.closeTarget", Json{{"targetId", watch->second->targetId}});
    const std::string opener = watch->second->openerTargetId;
    m_newWindows.erase(watch);
    if (ChromiumBrowser* browser = BrowserOfTarget(opener)) {
        browser->OpenNewWindow(request.url, request.method, request.body);
    }
}

void ChromiumEngine::OnBrowserEvent(const DevToolsMessage& message) {
    if (message.method == "Target.attachedToTarget") {
        const AttachedTarget target = DecodeAttachedTarget(message.params);
        if (target.type != "page") {
            if (target.waitingForDebugger) {
                m_connection->Send(target.sessionId, "Runtime.runIfWaitingForDebugger",
                                   Json::object());
            }
            return;
        }
        m_sessions[target.targetId] = target.sessionId;
        if (!target.openerId.empty() && BrowserOfTarget(target.openerId) != nullptr) {
            m_newWindows[target.sessionId] = std::make_unique<NewWindowWatch>(
                target.targetId, target.openerId, Clock::now() + kNewWindowPatience);
            m_connection->Send(
                target.sessionId, "Fetch.enable",
                Json{{"patterns", Json::array({Json{{"urlPattern", "*"},
                                                    {"resourceType", "Document"},
                                                    {"requestStage", "Request"}}})}});
            m_connection->Send(target.sessionId, "Runtime.runIfWaitingForDebugger", Json::object());
        }
        return;
    }
    if (message.method == "Target.detachedFromTarget") {
        const std::string sessionId = StringField(message.params, "sessionId");
        m_newWindows.erase(sessionId);
        if (ChromiumBrowser* browser = BrowserOfSession(sessionId)) {
            browser->OnProcessLost();
        }
    }
}

void ChromiumEngine::RetireBrowserProcess() {
    // The connection may be dispatching further up the stack: it goes once no run is under way,
    // and before its process, whose end of the pipe its reader still watches.
    if (m_process) {
        m_process->Kill();
        m_retiredProcesses.push_back(std::move(m_process));
    }
    if (m_connection) {
        m_retired.push_back(std::move(m_connection));
    }
    m_sessions.clear();
    m_newWindows.clear();
}

void ChromiumEngine::OnProcessLost() {
    RetireBrowserProcess();
    // Each control raises its error and opens a page in a new browser process.
    const std::vector<ChromiumBrowser*> browsers = m_browsers;
    for (ChromiumBrowser* browser : browsers) {
        if (std::find(m_browsers.begin(), m_browsers.end(), browser) != m_browsers.end()) {
            browser->OnProcessLost();
        }
    }
}

// --- the engine's window: posted tasks and the pacing timer --------------------------------------

void ChromiumEngine::EnsureWindow() {
    if (m_window != nullptr && IsWindow(m_window)) {
        return;
    }
    RegisterEngineWindowClass(kEngineWindowClass, &ChromiumEngine::WindowProcedure);
    // A hidden pop-up without owner: never shown, never activated.
    m_window = CreateWindowExA(WS_EX_TOOLWINDOW, kEngineWindowClass, "", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_timerRunning = false;
}

void ChromiumEngine::UpdateTimer() {
    if (m_window == nullptr || !IsWindow(m_window)) {
        return;
    }
    const bool wanted = !m_browsers.empty();
    if (wanted && !m_timerRunning) {
        m_paceStartTicks = GetTickCount();
        m_paceStartReal = Clock::now();
        m_timerRunning = SetTimer(m_window, kPacingTimer, m_options.pacingMs, nullptr) != 0;
    } else if (!wanted && m_timerRunning) {
        KillTimer(m_window, kPacingTimer);
        m_timerRunning = false;
    }
}

void ChromiumEngine::Post(std::function<void()> task) {
    EnsureWindow();
    const WPARAM id = m_nextPost++;
    m_posted.emplace(id, std::move(task));
    if (!PostMessageA(m_window, kRunTaskMessage, id, 0)) {
        m_posted.erase(id);
    }
}

void ChromiumEngine::Pace() {
    // Real time must reach the desktop's before the desktop's clock may go on.
    const DWORD elapsedTicks = GetTickCount() - m_paceStartTicks;
    const Clock::time_point caughtUp = m_paceStartReal + std::chrono::milliseconds(elapsedTicks);
    const Clock::time_point lagLimit = Clock::now() - kLargestLag;
    if (caughtUp < lagLimit) {
        // Real time ran ahead while the host or the browser was busy. The desktop's clock does
        // not race to make up for it: what is due on the desktop a second apart (the
        // candidate's steps) stays nearly a second apart for the pages too.
        m_paceStartReal += lagLimit - caughtUp;
    }
    RunUntil(caughtUp);
}

void ChromiumEngine::RunUntil(Clock::time_point deadline) {
    if (m_runDepth == 0) {
        m_retired.clear();
        m_retiredProcesses.clear();
    }
    ++m_runDepth;
    const std::weak_ptr<int> alive = m_alive;
    RunUntilDeadline(deadline);
    if (!alive.expired()) {
        --m_runDepth;
    }
}

void ChromiumEngine::RunUntilDeadline(Clock::time_point deadline) {
    const std::weak_ptr<int> alive = m_alive;
    for (;;) {
        if (m_connection) {
            m_connection->Pump(deadline);
            m_connection->DispatchQueued();
            if (alive.expired()) {
                return;
            }
            if (m_connection && m_connection->Closed()) {
                OnProcessLost();
            }
        }
        const Clock::time_point now = Clock::now();
        for (auto watch = m_newWindows.begin(); watch != m_newWindows.end();) {
            if (now < watch->second->deadline || !m_connection) {
                ++watch;
                continue;
            }
            // A window that asks for nothing (an empty one) is still a window the page wanted.
            m_connection->Send("", "Target.closeTarget",
                               Json{{"targetId", watch->second->targetId}});
            const std::string opener = watch->second->openerTargetId;
            watch = m_newWindows.erase(watch);
            if (ChromiumBrowser* browser = BrowserOfTarget(opener)) {
                browser->OpenNewWindow("about:blank", "GET", "");
            }
        }
        const std::vector<ChromiumBrowser*> browsers = m_browsers;
        for (ChromiumBrowser* browser : browsers) {
            if (std::find(m_browsers.begin(), m_browsers.end(), browser) != m_browsers.end()) {
                browser->CheckHealth(now);
            }
        }
        if (!m_connection) {
            // Nothing to take messages from: wait out the time.
            std::this_thread::sleep_until(std::min(deadline, now + std::chrono::milliseconds(5)));
        }
        if (Clock::now() >= deadline) {
            return;
        }
    }
}

bool ChromiumEngine::RunUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        RunUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
    }
    return true;
}

LRESULT ChromiumEngine::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* engine = reinterpret_cast<ChromiumEngine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (engine != nullptr && message == kRunTaskMessage) {
        const auto found = engine->m_posted.find(wParam);
        if (found != engine->m_posted.end()) {
            std::function<void()> task = std::move(found->second);
            engine->m_posted.erase(found);
            task();
        }
        return 0;
    }
    if (engine != nullptr && message == WM_TIMER && wParam == kPacingTimer) {
        engine->Pace();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace zr::engine::chromium
