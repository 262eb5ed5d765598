#include "platform/sim/ScriptedUser.h"
#include "platform/sim/CaseFolding.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/Input.h"
#include "platform/sim/Activation.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/KeyLayout.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/ToolbarPainting.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

POINT Centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

ScriptedUser::ScriptedUser(Desktop& desktop) : m_desktop(desktop) {}

void ScriptedUser::ScheduleAt(std::int64_t due, std::function<void()> action) {
    auto position =
        std::upper_bound(m_actions.begin(), m_actions.end(), due,
                         [](std::int64_t time, const Action& a) { return time < a.due; });
    m_actions.insert(position, {due, std::move(action)});
}

void ScriptedUser::Schedule(std::int64_t afterMs, std::function<void()> action) {
    std::int64_t base = m_desktop.clock().Now();
    if (!m_actions.empty()) {
        base = std::max(base, m_actions.back().due);
    }
    ScheduleAt(base + afterMs, std::move(action));
}

ScriptedUser& ScriptedUser::KeyDown(UINT virtualKey, std::int64_t afterMs) {
    Schedule(afterMs, [this, virtualKey] { m_desktop.keyboard().Key(virtualKey, false); });
    return *this;
}

ScriptedUser& ScriptedUser::KeyUp(UINT virtualKey, std::int64_t afterMs) {
    Schedule(afterMs, [this, virtualKey] { m_desktop.keyboard().Key(virtualKey, true); });
    return *this;
}

ScriptedUser& ScriptedUser::PressKey(UINT virtualKey, std::int64_t afterMs) {
    return PressKeys({virtualKey}, afterMs);
}

ScriptedUser& ScriptedUser::PressKeys(std::initializer_list<UINT> combination,
                                      std::int64_t afterMs) {
    std::vector<UINT> keys(combination);
    Schedule(afterMs, [this, keys] {
        for (UINT key : keys) {
            m_desktop.keyboard().Key(key, false);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            m_desktop.keyboard().Key(*it, true);
        }
    });
    return *this;
}

std::function<void()> ScriptedUser::Typing(std::string text) {
    return [this, text = std::move(text)] {
        Keyboard& keyboard = m_desktop.keyboard();
        const KeyLayout& layout =
            KeyLayout::Named(m_desktop.machine().facts().input.keyboardLayout);
        for (char character : text) {
            for (const KeyLayout::Stroke& stroke : layout.StrokesFor(character)) {
                const UINT modifier = stroke.altGr ? VK_RMENU : stroke.shift ? VK_SHIFT : 0;
                if (modifier != 0) {
                    keyboard.Key(modifier, false);
                }
                keyboard.Key(stroke.virtualKey, false);
                keyboard.Key(stroke.virtualKey, true);
                if (modifier != 0) {
                    keyboard.Key(modifier, true);
                }
            }
        }
    };
}

ScriptedUser& ScriptedUser::TypeText(std::string_view text, std::int64_t afterMs) {
    Schedule(afterMs, Typing(std::string(text)));
    return *this;
}

void ScriptedUser::TypeTextNow(std::string_view text) {
    ScheduleAt(m_desktop.clock().Now(), Typing(std::string(text)));
}

HWND ScriptedUser::Find(const WindowFinder& finder) const {
    WindowTree& tree = m_desktop.tree();
    for (HWND hwnd : tree.TopLevelWindows()) {
        const Window* window = tree.Find(hwnd);
        const bool classMatches = finder.className.empty() ||
                                  (window->windowClass &&
                                   EqualsIgnoringCase(window->windowClass->name, finder.className));
        if (!classMatches || (!finder.title.empty() && window->text != finder.title)) {
            continue;
        }
        if (finder.controlId < 0) {
            return hwnd;
        }
        for (HWND child : tree.Descendants(hwnd)) {
            if (tree.Find(child)->id == finder.controlId) {
                return child;
            }
        }
    }
    return nullptr;
}

ScriptedUser& ScriptedUser::Click(const WindowFinder& finder, std::int64_t afterMs) {
    Schedule(afterMs, [this, finder] {
        const HWND target = Find(finder);
        if (target == nullptr) {
            m_desktop.RecordFailure("a scripted click found no window of class \"" +
                                    finder.className + "\" titled \"" + finder.title + "\"");
            return;
        }
        const std::optional<POINT> point = ClickPoint(target, finder);
        if (!point) {
            m_desktop.RecordFailure(finder.closeButton
                                        ? "a scripted click found no close button on \"" +
                                              finder.title + "\""
                                        : "a scripted click found no toolbar button of command " +
                                              std::to_string(finder.toolbarCommand));
            return;
        }
        m_desktop.keyboard().Click(*point);
    });
    return *this;
}

std::optional<POINT> ScriptedUser::ClickPoint(HWND target, const WindowFinder& finder) const {
    const RECT window = m_desktop.tree().ScreenWindowRect(target);
    if (finder.closeButton) {
        const Window* found = m_desktop.tree().Find(target);
        if ((found->style & (WS_CAPTION | WS_SYSMENU)) != (WS_CAPTION | WS_SYSMENU)) {
            return std::nullopt;
        }
        const SystemMetrics& metrics = m_desktop.metrics();
        const RECT frame =
            metrics.NonClientInsets(found->style & ~WS_CAPTION, found->exStyle, false);
        return POINT{window.right - frame.right - metrics.Get(SM_CXSIZE) / 2,
                     window.top + frame.top + metrics.Get(SM_CYCAPTION) / 2};
    }
    if (finder.toolbarCommand < 0) {
        return Centre(window);
    }
    const Toolbar* toolbar = m_desktop.toolbars().Find(target);
    const int index = toolbar != nullptr ? toolbar->IndexOf(finder.toolbarCommand) : -1;
    if (index < 0) {
        return std::nullopt;
    }
    // A toolbar has no frame: its button rectangles are offsets from its window's corner.
    const RECT button = ToolbarButtonRects(*toolbar)[static_cast<std::size_t>(index)];
    return Centre(RECT{window.left + button.left, window.top + button.top,
                       window.left + button.right, window.top + button.bottom});
}

ScriptedUser& ScriptedUser::Observe(std::function<void()> observe, std::int64_t afterMs) {
    Schedule(afterMs, std::move(observe));
    return *this;
}

ScriptedUser& ScriptedUser::CloseWindow(WindowFinder finder, std::int64_t afterMs) {
    Schedule(afterMs, [this, finder = std::move(finder)] {
        const HWND target = Find(finder);
        if (target == nullptr) {
            m_desktop.RecordFailure("a scripted close found no window of class \"" +
                                    finder.className + "\" titled \"" + finder.title + "\"");
            return;
        }
        DWORD error = 0;
        m_desktop.messages().Post(target, WM_CLOSE, 0, 0, error);
    });
    return *this;
}

ScriptedUser& ScriptedUser::SaveFile(std::string windowsPath, std::string content,
                                     std::int64_t afterMs) {
    Schedule(afterMs, [this, windowsPath = std::move(windowsPath), content = std::move(content)] {
        m_desktop.machine().files().WriteContent(windowsPath, content);
    });
    return *this;
}

ScriptedUser& ScriptedUser::Act(std::function<void()> action, std::int64_t afterMs) {
    Schedule(afterMs, std::move(action));
    return *this;
}

ScriptedUser& ScriptedUser::ClickAt(POINT screen, std::int64_t afterMs) {
    Schedule(afterMs, [this, screen] { m_desktop.keyboard().Click(screen); });
    return *this;
}

ScriptedUser& ScriptedUser::StartApplication(const ProcessFacts& process, ForeignWindowSetup window,
                                             std::int64_t afterMs, bool activate) {
    Schedule(afterMs, [this, process, window = std::move(window), activate] {
        m_desktop.foreignWindows().StartApplication(process, window, activate);
    });
    return *this;
}

void ScriptedUser::ExpectBox(BoxExpectation expectation) {
    m_expectations.push_back(std::move(expectation));
}

void ScriptedUser::PressButton(HWND box, int id) {
    for (HWND child : m_desktop.tree().Children(box)) {
        if (m_desktop.tree().Find(child)->id == id) {
            m_desktop.keyboard().Click(Centre(m_desktop.tree().ScreenWindowRect(child)));
            return;
        }
    }
}

void ScriptedUser::OnBoxShown(HWND box, const std::string& caption, const std::string& text,
                              UINT style, bool dialog, int cancelId) {
    ShownBox shown{m_desktop.clock().Now(), caption, text, style, dialog, false, 0};
    auto matches = [&](const BoxExpectation& expectation) {
        return text.find(expectation.textContains) != std::string::npos &&
               (!expectation.caption || *expectation.caption == caption);
    };
    auto found = std::find_if(m_expectations.begin(), m_expectations.end(), matches);
    const std::int64_t now = m_desktop.clock().Now();
    if (found != m_expectations.end()) {
        const BoxExpectation expectation = *found;
        m_expectations.erase(found);
        shown.expected = true;
        ScheduleAt(now + expectation.delayMs, [this, box, expectation] {
            if (m_desktop.tree().Find(box) == nullptr) {
                return;
            }
            if (expectation.answer.kind == BoxAnswer::Kind::Key) {
                m_desktop.keyboard().Key(expectation.answer.key, false);
                m_desktop.keyboard().Key(expectation.answer.key, true);
            } else if (expectation.answer.kind == BoxAnswer::Kind::Button) {
                PressButton(box, expectation.answer.buttonId);
            } else {
                DWORD error = 0;
                m_desktop.messages().Post(
                    box, WM_COMMAND, MAKEWPARAM(expectation.answer.buttonId, BN_CLICKED), 0, error);
            }
        });
    } else {
        m_desktop.RecordFailure(
            std::string(dialog ? "unexpected dialog: " : "unexpected message box: ") +
            (text.empty() ? caption : text));
        // Answered with its cancel answer, past any hook, so that the run goes on.
        ScheduleAt(now + 300, [this, box, cancelId] {
            if (m_desktop.tree().Find(box) != nullptr) {
                DWORD error = 0;
                m_desktop.messages().Post(box, WM_COMMAND, MAKEWPARAM(cancelId, BN_CLICKED), 0,
                                          error);
            }
        });
    }
    m_openBoxes[box] = m_boxes.size();
    m_boxes.push_back(shown);
}

void ScriptedUser::OnBoxClosed(HWND box, INT_PTR answer) {
    auto open = m_openBoxes.find(box);
    if (open != m_openBoxes.end()) {
        m_boxes[open->second].answer = answer;
        m_openBoxes.erase(open);
    }
}

std::optional<std::int64_t> ScriptedUser::NextDue() const {
    if (m_actions.empty()) {
        return std::nullopt;
    }
    return m_actions.front().due;
}

void ScriptedUser::RunDue(std::int64_t now) {
    while (!m_actions.empty() && m_actions.front().due <= now) {
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        action.run();
    }
}

}  // namespace zr::sim
