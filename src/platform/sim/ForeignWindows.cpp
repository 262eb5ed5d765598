#include "platform/sim/ForeignWindows.h"

#include <memory>

#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

constexpr LONG kMinimizedPosition = -32000;

RECT Inset(const RECT& rect, const RECT& insets) {
    return {rect.left + insets.left, rect.top + insets.top, rect.right - insets.right,
            rect.bottom - insets.bottom};
}

}  // namespace

ForeignWindows::ForeignWindows(Desktop& desktop) : m_desktop(desktop) {}

HWND ForeignWindows::Create(const ForeignWindowSetup& setup) {
    SimThread& thread = m_desktop.threads().ForeignThreadOf(setup.processId);
    const SystemMetrics& metrics = m_desktop.metrics();
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = setup.className;

    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->foreign = true;
    window->foreignProcedure = setup.procedure;
    window->style = setup.style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (setup.visible) {
        window->style |= WS_VISIBLE;
    }
    window->exStyle = setup.exStyle;
    window->parent = m_desktop.tree().DesktopWindow();
    window->owner = setup.owner;
    window->text = setup.title;
    window->threadId = thread.id;
    window->processId = setup.processId;
    window->normalRect = setup.rect;
    window->window = setup.rect;
    const RECT insets = metrics.NonClientInsets(window->style, window->exStyle, false);
    window->client = Inset(setup.rect, insets);
    if (setup.showState == SW_SHOWMAXIMIZED) {
        window->style |= WS_MAXIMIZE;
        const Monitor& monitor = metrics.MonitorFor(setup.rect);
        const bool captioned =
            (window->style & WS_MAXIMIZEBOX) && (window->style & WS_CAPTION) == WS_CAPTION;
        const RECT area = captioned ? metrics.WorkArea(monitor) : monitor.area;
        DWORD frameStyle = window->style;
        if ((frameStyle & WS_CAPTION) == WS_CAPTION) {
            frameStyle &= ~WS_BORDER;
        }
        const RECT frame = metrics.NonClientInsets(frameStyle, window->exStyle, false);
        window->window = {area.left - frame.left, area.top - frame.top, area.right + frame.left,
                          area.bottom + frame.top};
        window->client = Inset(window->window, insets);
        window->maxPosition = {window->window.left, window->window.top};
    } else if (setup.showState == SW_SHOWMINIMIZED) {
        window->style |= WS_MINIMIZE;
        window->window = {kMinimizedPosition, kMinimizedPosition,
                          kMinimizedPosition + metrics.Get(SM_CXMINIMIZED),
                          kMinimizedPosition + metrics.Get(SM_CYMINIMIZED)};
        window->client = {window->window.left, window->window.top, window->window.left,
                          window->window.top};
        window->minPosition = {kMinimizedPosition, kMinimizedPosition};
    }
    return m_desktop.lifecycle().CreateForeign(std::move(window), HWND_TOP);
}

void ForeignWindows::SetProcedure(HWND hwnd, ForeignProcedure procedure) {
    if (Window* window = m_desktop.tree().Find(hwnd); window && window->foreign) {
        window->foreignProcedure = std::move(procedure);
    }
}

void ForeignWindows::SetHung(HWND hwnd, bool hung) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return;
    }
    window->hung = hung;
    if (hung || !window->foreign) {
        return;
    }
    std::vector<std::function<void()>> changes = std::move(window->deferredChanges);
    window->deferredChanges.clear();
    SimThread& owner = *m_desktop.threads().Find(window->threadId);
    for (const std::function<void()>& change : changes) {
        if (m_desktop.tree().Find(hwnd) == nullptr) {
            break;
        }
        Threads::Impersonation as(m_desktop.threads(), owner);
        change();
    }
}

void ForeignWindows::Hang(HWND hwnd, std::optional<std::int64_t> untilMs) {
    SetHung(hwnd, true);
    if (untilMs) {
        m_desktop.user().At(*untilMs, [this, hwnd] { SetHung(hwnd, false); });
    }
}

void ForeignWindows::Defer(HWND hwnd, std::function<void()> change) {
    if (Window* window = m_desktop.tree().Find(hwnd)) {
        window->deferredChanges.push_back(std::move(change));
    }
}

bool ForeignWindows::WaitUntilAnswering(HWND hwnd) {
    SimThread& self = m_desktop.threads().Current();
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Reply;
    terms.takesSentMessages = true;
    terms.condition = [this, hwnd] {
        const Window* waited = m_desktop.tree().Find(hwnd);
        return waited == nullptr || !waited->hung;
    };
    for (;;) {
        m_desktop.messages().ProcessIncoming(self);
        const Window* waited = m_desktop.tree().Find(hwnd);
        if (waited == nullptr || terms.abandoned || m_desktop.scheduler().ShuttingDown()) {
            return false;
        }
        if (!waited->hung) {
            return true;
        }
        m_desktop.scheduler().Wait(self, terms);
    }
}

void ForeignWindows::EndProcess(DWORD processId) {
    for (HWND hwnd : m_desktop.tree().TopLevelWindows()) {
        const Window* window = m_desktop.tree().Find(hwnd);
        if (window != nullptr && window->processId == processId) {
            m_desktop.lifecycle().Discard(hwnd);
        }
    }
}

HWND ForeignWindows::StartApplication(const ProcessFacts& process, ForeignWindowSetup window,
                                      bool activate) {
    window.processId = m_desktop.machine().processes().Start(process);
    const HWND started = Create(window);
    if (activate && (window.exStyle & WS_EX_NOACTIVATE) == 0) {
        m_desktop.activation().SetForeground(started, false);
    }
    return started;
}

void ForeignWindows::MakeForeground(HWND hwnd) {
    m_desktop.activation().Assume(hwnd);
}

void ForeignWindows::CreateDefaultMachine() {
    const SystemMetrics& metrics = m_desktop.metrics();
    const RECT primary = metrics.Primary().area;
    const RECT work = metrics.WorkArea(metrics.Primary());

    ForeignWindowSetup tool;
    tool.className = "ToolWindow";
    tool.processId = kToolWindowProcessId;
    tool.rect = {100, 100, 300, 200};
    tool.style = WS_POPUP;
    tool.exStyle = WS_EX_TOOLWINDOW;
    tool.visible = false;
    Create(tool);

    ForeignWindowSetup calculator;
    calculator.className = "Calculator";
    calculator.title = "Calculator";
    calculator.processId = kCalculatorProcessId;
    calculator.rect = {1400, 200, 1720, 700};
    calculator.showState = SW_SHOWMINIMIZED;
    Create(calculator);

    ForeignWindowSetup editor;
    editor.className = "TextEditor";
    editor.title = "notes.txt - Text Editor";
    editor.processId = kTextEditorProcessId;
    editor.rect = {200, 150, 1200, 850};
    editor.showState = SW_SHOWMAXIMIZED;
    Create(editor);

    ForeignWindowSetup mail;
    mail.className = "MailClient";
    mail.title = "Inbox - Mail";
    mail.processId = kMailClientProcessId;
    mail.rect = {300, 120, 1500, 900};
    const HWND mailWindow = Create(mail);

    ForeignWindowSetup taskbar;
    taskbar.className = kTaskbarClass;
    taskbar.processId = kExplorerProcessId;
    taskbar.rect = {primary.left, work.bottom, primary.right, primary.bottom};
    taskbar.style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    taskbar.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    Create(taskbar);
    for (const Monitor& monitor : metrics.Monitors()) {
        if (monitor.primary) {
            continue;
        }
        ForeignWindowSetup secondary = taskbar;
        secondary.className = kSecondaryTaskbarClass;
        secondary.rect = {monitor.area.left, monitor.area.bottom - SystemMetrics::kTaskbarHeight,
                          monitor.area.right, monitor.area.bottom};
        Create(secondary);
    }
    MakeForeground(mailWindow);
}

}  // namespace zr::sim
