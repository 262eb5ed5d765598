// CWnd's thin wrappers, each one call for this window, and its walks of the window tree.
#include <deque>
#include <vector>

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

namespace zr {

BOOL CWnd::ShowWindow(int command) {
    return ::zr::ShowWindow(m_hWnd, command);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::zr::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y,
                              cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::zr::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::zr::GetClientRect(m_hWnd, rect);
}

void CWnd::GetWindowRect(RECT* rect) const {
    ::zr::GetWindowRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(POINT* point) const {
    ::zr::ClientToScreen(m_hWnd, point);
}

void CWnd::ScreenToClient(POINT* point) const {
    ::zr::ScreenToClient(m_hWnd, point);
}

BOOL CWnd::IsWindowVisible() const {
    return ::zr::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::zr::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::zr::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsIconic() const {
    return ::zr::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::zr::IsZoomed(m_hWnd);
}

BOOL CWnd::CloseWindow() {
    return ::zr::CloseWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR text) {
    SetWindowTextA(m_hWnd, text);
}

std::string CWnd::GetWindowText() const {
    const int length = GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(m_hWnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Changes the style at `index` (GWL_STYLE or GWL_EXSTYLE); with `flags`, the frame is
// recalculated. False when nothing changed.
BOOL ModifyStyleAt(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (style == changed) {
        return FALSE;
    }
    SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
    if (flags != 0) {
        ::zr::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    return ModifyStyleAt(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyStyleAt(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWnd::GetDlgCtrlID() const {
    return ::zr::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::zr::GetDlgItem(m_hWnd, id));
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::zr::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const {
    const HWND owner = GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(owner != nullptr ? owner : ::zr::GetParent(m_hWnd));
}

HMENU CWnd::GetMenu() const {
    return ::zr::GetMenu(m_hWnd);
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    return wnd != nullptr ? ::zr::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::zr::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::zr::KillTimer(m_hWnd, id);
}

void CWnd::UpdateWindow() {
    ::zr::UpdateWindow(m_hWnd);
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(m_hWnd, nullptr, erase);
}

BOOL CWnd::RedrawWindow(const RECT* rect, HRGN region, UINT flags) {
    return ::zr::RedrawWindow(m_hWnd, rect, region, flags);
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::zr::SetFocus(m_hWnd));
}

BOOL CWnd::SetForegroundWindow() {
    return ::zr::SetForegroundWindow(m_hWnd);
}

BOOL CWnd::BringWindowToTop() {
    return ::zr::BringWindowToTop(m_hWnd);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    const std::string title = caption != nullptr ? caption : AfxGetAppName();
    return MessageBoxA(m_hWnd, text, title.c_str(), type);
}

// --- The window tree ----------------------------------------------------------------------------

CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    for (HWND parent = top; parent != nullptr; parent = ::zr::GetParent(parent)) {
        top = parent;
    }
    return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    for (HWND parent = ::zr::GetParent(m_hWnd); parent != nullptr;
         parent = ::zr::GetParent(parent)) {
        CWnd* wnd = FromHandlePermanent(parent);
        if (wnd != nullptr && wnd->IsFrameWnd()) {
            return static_cast<CFrameWnd*>(wnd);
        }
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame =
        IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (frame != nullptr) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (outer == nullptr) {
            break;
        }
        frame = outer;
    }
    return frame;
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
    std::deque<HWND> pending{m_hWnd};
    while (!pending.empty()) {
        const HWND parent = pending.front();
        pending.pop_front();
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (::zr::GetDlgCtrlID(child) == id) {
                return onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
            }
            pending.push_back(child);
        }
    }
    return nullptr;
}

namespace {

void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                       BOOL onlyPermanent) {
    // The list is taken before any message is sent: a child's handler may create or destroy
    // windows.
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    for (const HWND child : children) {
        if (!IsWindow(child)) {
            continue;
        }
        if (!onlyPermanent || CWnd::FromHandlePermanent(child) != nullptr) {
            SendMessageA(child, message, wParam, lParam);
        }
        if (deep && IsWindow(child)) {
            SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
        }
    }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent) const {
    SendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

void CWnd::CenterWindow(CWnd* alternate) {
    RECT window{};
    GetWindowRect(&window);
    HWND centreOn = alternate != nullptr ? alternate->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
    RECT area{};
    if (centreOn != nullptr) {
        ::zr::GetWindowRect(centreOn, &area);
    } else {
        ::zr::GetWindowRect(GetDesktopWindow(), &area);
    }
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zr
