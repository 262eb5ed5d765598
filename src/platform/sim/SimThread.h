// One simulated thread: a real thread of the program, the timer queue's thread, or the thread
// of another process's windows (which has no real thread: its windows' behaviour runs inline).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/sim/MessageQueue.h"

namespace zr::sim {

// What a waiting thread waits for. The scheduler reads it to decide who may run next and how
// far the clock may jump.
struct WaitTerms {
    enum class Kind {
        Messages,         // GetMessageA / WaitMessage: anything to retrieve
        Reply,            // a cross-thread send: the reply
        Sleep,            // Sleep: the deadline
        TimerThreadIdle,  // the timer thread between callbacks
        Condition,        // anything else (a callback to finish)
    };
    Kind kind = Kind::Condition;
    std::optional<std::int64_t> deadline;  // virtual time at which the wait ends anyway
    std::function<bool()> condition;       // ends the wait when it holds
    bool takesSentMessages = false;        // messages sent from other threads wake it
    bool abandoned = false;                // set when the run cannot go on or is stopped
};

struct SimThread {
    enum class Kind { Program, TimerQueue, Foreign };

    DWORD id = 0;
    DWORD processId = 0;
    Kind kind = Kind::Program;
    bool alive = true;
    bool outsideSeam = true;  // a program thread between seam calls

    MessageQueue queue;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;  // SetCursor

    WaitTerms* wait = nullptr;  // while the thread waits
    int seamDepth = 0;
    int defWindowProcDepth = 0;  // message origin for the recorder
    int incomingSendDepth = 0;   // InSendMessage
    DWORD lastMessageTime = 0;
    POINT lastMessagePos{};
    std::int64_t lastRetrievalMs = 0;  // for SMTO_ABORTIFHUNG
    // GetKeyState: the keys as of the last key message this thread took (0x80 down, 0x01
    // toggled); GetAsyncKeyState reads the keyboard itself.
    std::array<BYTE, 256> keyState{};
    char deadKey = 0;  // a dead key's mark waiting for the next character (TranslateMessage)
};

}  // namespace zr::sim
