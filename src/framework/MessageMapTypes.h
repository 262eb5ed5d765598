// The shapes of message maps: one table of entries per class, each entry naming a message (or a
// command, notification or control event) and the cracker that calls its typed handler.
#pragma once

#include <span>

#include "platform/User.h"

namespace zr {

class CCmdTarget;
class CCmdUI;
struct AFX_EVENT;

// One delivery as a cracker sees it: the message with its parameters, the command id and the
// routing's extra data (the CCmdUI of an update request, the event of a control, ...). The
// cracker leaves the handler's answer in `result`.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    void* pExtra = nullptr;
    LRESULT result = 0;
};

// A cracker: decodes the delivery and calls the handler on `target`, which is of the handler's
// class.
using AFX_PMSG = void (*)(CCmdTarget& target, AFX_MSGCALL& call);

// What an entry is for, beside plain window messages.
inline constexpr UINT AFX_EVENT_ENTRY = 0;  // nMessage of a control-event entry

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // the window message; WM_COMMAND or WM_NOTIFY for routed commands
    UINT nCode;     // routed entries: the command code, update code or notification code
    UINT nID;       // routed entries: the first command or control id
    UINT nLastID;   // routed entries: the last id of the range (nID for a single id)
    LONG nDispID;   // control-event entries: the event's dispatch id
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* pBaseMap;  // the base class's map, searched after this one
    std::span<const AFX_MSGMAP_ENTRY> entries;
};

// Filled instead of calling the handler, when a caller only asks whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    AFX_PMSG pmf = nullptr;
};

// The extra data of a routed WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

}  // namespace zr
