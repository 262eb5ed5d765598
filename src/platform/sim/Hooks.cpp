#include "platform/sim/Hooks.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Threads.h"

namespace zr::sim {
namespace {

std::string DescribeHook(const HookEntry& entry) {
    char text[80];
    std::snprintf(text, sizeof text, "%s hook 0x%llx",
                  entry.kind == WH_KEYBOARD_LL ? "WH_KEYBOARD_LL" : "hook",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(entry.handle)));
    return text;
}

}  // namespace

Hooks::Hooks(Desktop& desktop) : m_desktop(desktop) {}

HHOOK Hooks::Install(int kind, HOOKPROC procedure, DWORD threadId, DWORD& error) {
    if (procedure == nullptr) {
        error = ERROR_INVALID_FILTER_PROC;
        return nullptr;
    }
    if (kind != WH_KEYBOARD_LL) {
        error = ERROR_INVALID_PARAMETER;  // only the low-level keyboard chain is modelled
        return nullptr;
    }
    if (threadId != 0) {
        error = ERROR_GLOBAL_ONLY_HOOK;
        return nullptr;
    }
    auto entry = std::make_unique<HookEntry>();
    entry->kind = kind;
    entry->procedure = procedure;
    entry->threadId = m_desktop.threads().Current().id;
    HookEntry* record = entry.get();
    record->handle = m_entries.Add(std::move(entry));
    m_chain.insert(m_chain.begin(), record->handle);
    m_desktop.JournalChange(DescribeHook(*record), "", "installed");
    return record->handle;
}

bool Hooks::Remove(HHOOK hook, DWORD& error) {
    HookEntry* entry = m_entries.Find(hook);
    if (entry == nullptr || entry->removed) {
        error = ERROR_INVALID_HOOK_HANDLE;
        return false;
    }
    entry->removed = true;
    m_desktop.JournalChange(DescribeHook(*entry), "installed", "removed");
    Purge();
    return true;
}

void Hooks::Purge() {
    if (m_callDepth > 0) {
        return;
    }
    for (auto it = m_chain.begin(); it != m_chain.end();) {
        if (m_entries.Find(*it)->removed) {
            m_entries.Remove(*it);
            it = m_chain.erase(it);
        } else {
            ++it;
        }
    }
}

HookEntry* Hooks::First(int kind) {
    for (HHOOK handle : m_chain) {
        HookEntry* entry = m_entries.Find(handle);
        if (entry->kind == kind && !entry->removed) {
            return entry;
        }
    }
    return nullptr;
}

int Hooks::InstalledCount(int kind) const {
    return static_cast<int>(std::count_if(m_chain.begin(), m_chain.end(), [&](HHOOK handle) {
        const HookEntry* entry = m_entries.Find(handle);
        return entry->kind == kind && !entry->removed;
    }));
}

LRESULT Hooks::Call(HookEntry& entry, int code, WPARAM wParam, LPARAM lParam) {
    if (entry.kind == WH_KEYBOARD_LL && lParam != 0) {
        const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        m_desktop.recorder().RecordKeyboardHook(wParam, record->vkCode, record->flags);
    }
    const HOOKPROC procedure = entry.procedure;
    ++m_callDepth;
    const LRESULT result = procedure(code, wParam, lParam);
    --m_callDepth;
    Purge();
    return result;
}

HookEntry* Hooks::FindLive(HHOOK hook) {
    if (std::find(m_chain.begin(), m_chain.end(), hook) == m_chain.end()) {
        return nullptr;
    }
    HookEntry* entry = m_entries.Find(hook);
    return entry != nullptr && !entry->removed ? entry : nullptr;
}

HookEntry* Hooks::NextAfter(HHOOK hook) {
    auto position = std::find(m_chain.begin(), m_chain.end(), hook);
    const HookEntry* current = position == m_chain.end() ? nullptr : m_entries.Find(hook);
    if (current == nullptr) {
        return nullptr;
    }
    for (auto it = position + 1; it != m_chain.end(); ++it) {
        HookEntry* next = m_entries.Find(*it);
        if (next->kind == current->kind && !next->removed) {
            return next;
        }
    }
    return nullptr;
}

std::int64_t Hooks::LowLevelTimeoutMs() const {
    constexpr DWORD kLongestTimeoutMs = 1000;  // Windows 10 1709 and later take no more
    return std::min(m_desktop.machine().facts().input.lowLevelHooksTimeoutMs, kLongestTimeoutMs);
}

void Hooks::NoteTimeout(HookEntry& entry) {
    ++entry.timeouts;
    const int allowance = m_desktop.machine().facts().input.hookTimeoutsBeforeRemoval;
    if (allowance <= 0 || entry.timeouts <= allowance || entry.removed) {
        return;
    }
    entry.removed = true;
    m_desktop.machine().RecordChange("LowLevelHooksTimeout", DescribeHook(entry), "installed",
                                     "removed by the system");
    Purge();
}

LRESULT Hooks::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const HookEntry* current = FindLive(hook);
    if (current == nullptr) {
        current = m_entries.Find(hook);  // a hook unhooked during its own call passes on too
    }
    if (current == nullptr) {
        return 0;
    }
    HHOOK cursor = hook;
    while (HookEntry* next = NextAfter(cursor)) {
        const HHOOK nextHandle = next->handle;
        cursor = nextHandle;
        SimThread* owner = m_desktop.threads().Find(next->threadId);
        if (owner == nullptr || !owner->alive) {
            continue;
        }
        auto call = [this, nextHandle, code, wParam, lParam] {
            HookEntry* entry = m_entries.Find(nextHandle);
            return entry ? Call(*entry, code, wParam, lParam) : LRESULT{0};
        };
        if (current->kind != WH_KEYBOARD_LL) {
            return m_desktop.messages().RunOnThread(*owner, call);
        }
        // The system waits for each low-level hook only so long; then it asks the next.
        const std::optional<LRESULT> result =
            m_desktop.messages().RunOnThreadWithin(*owner, call, LowLevelTimeoutMs());
        if (result) {
            return *result;
        }
        if (HookEntry* late = m_entries.Find(nextHandle)) {
            NoteTimeout(*late);
        }
    }
    return 0;
}

}  // namespace zr::sim
