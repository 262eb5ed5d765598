// Hook chains (SetWindowsHookExA): the newest hook is called first and passes on with
// CallNextHookEx. Unhooking during a call only marks the entry, so a chain being walked never
// loses its place; marked entries go when no chain is being walked. A low-level hook that does
// not answer within the machine's LowLevelHooksTimeout is passed over, and after too many
// time-outs the system removes it without telling the program.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Input.h"
#include "platform/sim/HandleTable.h"

namespace zr::sim {

class Desktop;

struct HookEntry {
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC procedure = nullptr;
    DWORD threadId = 0;  // the installing thread, on which the hook is called
    bool removed = false;
    int timeouts = 0;  // how often the system gave up waiting for it
};

class Hooks {
public:
    explicit Hooks(Desktop& desktop);

    HHOOK Install(int kind, HOOKPROC procedure, DWORD threadId, DWORD& error);
    bool Remove(HHOOK hook, DWORD& error);
    // The next live hook of the same chain after `hook`, called on its own thread; 0 at the
    // end of the chain.
    LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

    // The first hook of a chain (the newest live one), or null.
    HookEntry* First(int kind);
    // A live hook by handle, or null.
    HookEntry* FindLive(HHOOK hook);
    // The next live hook of the same chain after `hook`, or null.
    HookEntry* NextAfter(HHOOK hook);
    // The system gave up waiting for the hook: it counts, and past the machine's allowance the
    // hook is removed without a word to the program.
    void NoteTimeout(HookEntry& entry);
    // How long the system waits for a low-level hook (the machine's LowLevelHooksTimeout).
    std::int64_t LowLevelTimeoutMs() const;
    // Calls one hook on the calling thread (which must be the hook's).
    LRESULT Call(HookEntry& entry, int code, WPARAM wParam, LPARAM lParam);

    int InstalledCount(int kind) const;

private:
    void Purge();

    Desktop& m_desktop;
    HandleTable<HookEntry, HHOOK> m_entries{0x6000};
    std::vector<HHOOK> m_chain;  // newest first
    int m_callDepth = 0;
};

}  // namespace zr::sim
