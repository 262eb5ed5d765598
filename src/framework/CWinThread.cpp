#include "framework/CWinThread.h"

#include <vector>

#include "framework/AfxState.h"
#include "framework/CException.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

// The timer message Windows uses for carets and the like; it does not restart idle work.
constexpr UINT WM_SYSTIMER = 0x0118;

// The top-level windows of this thread that have their own objects, other than `main`, in
// z-order: frames and modeless dialogs, which update their commands on idle too.
std::vector<HWND> OtherTopLevelWindows(HWND main) {
    struct Search {
        HWND main;
        DWORD thread;
        std::vector<HWND> found;
    } search{main, GetCurrentThreadId(), {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            if (hwnd != s.main && CWnd::FromHandlePermanent(hwnd) != nullptr &&
                GetWindowThreadProcessId(hwnd, nullptr) == s.thread) {
                s.found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void UpdateCommandsOf(CWnd& wnd) {
    wnd.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    if (wnd.m_hWnd != nullptr) {
        wnd.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

}  // namespace

int CWinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        // Idle work while nothing waits in the queue.
        while (idle && !PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) {
                idle = false;
            }
        }
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    if (GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) {
        return FALSE;
    }
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd == nullptr) {
        return FALSE;  // a thread message: no window to offer it to
    }
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main != nullptr ? main->m_hWnd : nullptr, msg)) {
        return TRUE;
    }
    // A message for another top-level window (a modeless dialog) still meets the main
    // window's accelerators.
    if (main != nullptr && main->m_hWnd != nullptr) {
        const CWnd* wnd = CWnd::FromHandle(msg->hwnd);
        if (wnd->GetTopLevelParent() != main) {
            return main->PreTranslateMessage(msg);
        }
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count <= 0) {
        CWnd* main = m_pMainWnd;
        const HWND mainHwnd = main != nullptr ? main->m_hWnd : nullptr;
        if (mainHwnd != nullptr && main->IsWindowVisible()) {
            UpdateCommandsOf(*main);
        }
        for (const HWND hwnd : OtherTopLevelWindows(mainHwnd)) {
            if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
                wnd != nullptr && IsWindowVisible(hwnd)) {
                UpdateCommandsOf(*wnd);
            }
        }
        return TRUE;
    }
    if (count == 1) {
        CWnd::DeleteTempMap();
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(const MSG* msg) {
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        const bool same = m_lastMouseMove.message == msg->message &&
                          m_lastMouseMove.pt.x == msg->pt.x && m_lastMouseMove.pt.y == msg->pt.y;
        m_lastMouseMove = *msg;
        return same ? FALSE : TRUE;
    }
    return msg->message != WM_PAINT && msg->message != WM_SYSTIMER ? TRUE : FALSE;
}

int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

LRESULT CWinThread::ProcessWndProcException(CException& exception, const MSG* msg) {
    if (msg->message == WM_CREATE) {
        return -1;  // the creation fails
    }
    if (msg->message == WM_PAINT) {
        // Leave nothing invalid behind, or the failing paint would come back at once.
        RedrawWindow(msg->hwnd, nullptr, nullptr, RDW_VALIDATE);
        return 0;
    }
    if (!exception.IsKindOf(RUNTIME_CLASS<CUserException>())) {
        exception.ReportError(MB_ICONEXCLAMATION);
    }
    return 0;
}

CWinThread* AfxGetThread() {
    return AfxGetApp();
}

CWnd* AfxGetMainWnd() {
    const CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->m_pMainWnd : nullptr;
}

LRESULT AfxProcessWndProcException(CException& exception, const MSG& msg) {
    if (CWinThread* thread = AfxGetThread()) {
        return thread->ProcessWndProcException(exception, &msg);
    }
    // No application: the same answers, reported the same way.
    CWinThread fallback;
    return fallback.ProcessWndProcException(exception, &msg);
}

}  // namespace zr
