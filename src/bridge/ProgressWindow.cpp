#include "bridge/ProgressWindow.h"

#include <cstdarg>
#include <cstdio>

#include "common/FormatText.h"
#include "common/ResourceString.h"
#include "framework/AfxWndClass.h"
#include "framework/CWinApp.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr std::size_t kTextBufferSize = 512;
constexpr WPARAM kEscapeCharacter = 27;

SIZE TextExtent(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// One message through the application's pump (straight to its window without an application);
// false at the quit message.
bool PumpOneMessage() {
    if (CWinThread* thread = AfxGetThread()) {
        return thread->PumpMessage() != FALSE;
    }
    MSG msg{};
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

HBRUSH FaceBrush() {
    return reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
}

}  // namespace

ProgressWindow::ProgressWindow() : m_cancelText(LoadResourceString(resources::IDS_CANCEL)) {}

ProgressWindow::~ProgressWindow() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL ProgressWindow::Create(CWnd* owner, LPCSTR title, BOOL smooth, BOOL topmost) {
    m_title = title != nullptr ? title : "";
    const std::string className =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                            LoadCursorA(nullptr, IDC_APPSTARTING), FaceBrush(), nullptr);
    if (owner == nullptr) {
        owner = AfxGetMainWnd();
    }
    const DWORD exStyle = WS_EX_DLGMODALFRAME | (topmost ? WS_EX_TOPMOST : 0);
    if (!CreateEx(exStyle, className.c_str(), m_title.c_str(), WS_POPUP | WS_CAPTION, 0, 0,
                  kInitialWidth, kInitialHeight, owner != nullptr ? owner->m_hWnd : nullptr,
                  nullptr)) {
        return FALSE;
    }
    if (!CreateControls(smooth)) {
        DestroyWindow();
        return FALSE;
    }
    Layout();
    Place();
    ShowWindow(SW_SHOWNA);
    ::zr::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

BOOL ProgressWindow::CreateControls(BOOL smooth) {
    const auto child = [this](LPCSTR className, LPCSTR text, DWORD style, int id) {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                               m_hWnd, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)),
                               AfxGetInstanceHandle(), nullptr);
    };
    m_text = child("STATIC", "", SS_LEFT | SS_NOPREFIX, kTextId);
    m_progress = child(PROGRESS_CLASSA, "", smooth ? PBS_SMOOTH : 0, kProgressId);
    m_cancel = child("BUTTON", m_cancelText.c_str(), WS_TABSTOP | BS_PUSHBUTTON, kCancelId);
    if (m_text == nullptr || m_progress == nullptr || m_cancel == nullptr) {
        return FALSE;
    }
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        m_font = CreateFontIndirectA(&metrics.lfMessageFont);
    }
    if (m_font != nullptr) {
        SendMessageA(m_text, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
        SendMessageA(m_cancel, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    }
    return TRUE;
}

void ProgressWindow::Layout() {
    const HDC dc = GetDC(m_hWnd);
    const HGDIOBJ previous = m_font != nullptr ? SelectObject(dc, m_font) : nullptr;
    const SIZE line = TextExtent(dc, "A");
    SIZE button = TextExtent(dc, "  " + m_cancelText);
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    ReleaseDC(m_hWnd, dc);
    button.cx += 4 * GetSystemMetrics(SM_CXEDGE);
    button.cy += 3 * GetSystemMetrics(SM_CYEDGE);

    const RECT text{kMargin, kMargin, kMargin + kInitialWidth, kMargin + kTextLines * line.cy};
    const RECT cancel{text.right - button.cx, text.bottom + kMargin, text.right,
                      text.bottom + kMargin + button.cy};
    const int edge = GetSystemMetrics(SM_CYEDGE);
    const RECT bar{text.left, cancel.top + edge, cancel.left - kMargin, cancel.bottom - edge};
    ::zr::MoveWindow(m_text, text.left, text.top, text.right - text.left, text.bottom - text.top,
                     TRUE);
    ::zr::MoveWindow(m_cancel, cancel.left, cancel.top, cancel.right - cancel.left,
                     cancel.bottom - cancel.top, TRUE);
    ::zr::MoveWindow(m_progress, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                     TRUE);

    RECT window{0, 0, text.right + kMargin, cancel.bottom + kMargin};
    AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressWindow::Place() {
    CWinApp* app = AfxGetApp();
    if (m_rememberPosition && app != nullptr) {
        const int x = app->GetProfileInt(kProfileSection, "X", -1);
        const int y = app->GetProfileInt(kProfileSection, "Y", -1);
        if (x >= 0 && x < GetSystemMetrics(SM_CXSCREEN) && y >= 0 &&
            y < GetSystemMetrics(SM_CYSCREEN)) {
            SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    CenterWindow();
}

void ProgressWindow::SavePosition() {
    CWinApp* app = AfxGetApp();
    if (!m_rememberPosition || app == nullptr || m_hWnd == nullptr) {
        return;
    }
    RECT window{};
    GetWindowRect(&window);
    app->WriteProfileInt(kProfileSection, "X", window.left);
    app->WriteProfileInt(kProfileSection, "Y", window.top);
}

BOOL ProgressWindow::DestroyWindow() {
    SavePosition();
    const BOOL destroyed = CWnd::DestroyWindow();
    if (m_font != nullptr) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
    return destroyed;
}

void ProgressWindow::SetRange(int lower, int upper, int step) {
    m_lower = lower;
    m_upper = upper;
    m_step = step;
    SendMessageA(m_progress, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

int ProgressWindow::SetStep(int step) {
    const int previous = m_step;
    m_step = step;
    return previous;
}

void ProgressWindow::StepIt() {
    SetPos(m_position + m_step);
}

void ProgressWindow::SetPos(int position) {
    if (m_hWnd == nullptr) {
        return;
    }
    if (!IsWindowVisible()) {
        ShowWindow(SW_SHOWNA);
    }
    int percentage = 0;
    if (m_upper > m_lower) {
        percentage = static_cast<int>((static_cast<double>(position) - m_lower) * 100.0 /
                                          (static_cast<double>(m_upper) - m_lower) +
                                      0.5);
    }
    if (percentage != m_lastPercentage) {
        m_lastPercentage = percentage;
        SetWindowText(FormatText("%s [%d%%]", m_title.c_str(), percentage).c_str());
    }
    m_position = position;
    SendMessageA(m_progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ProgressWindow::SetText(const char* format, ...) {
    char text[kTextBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    SetWindowTextA(m_text, text);
}

void ProgressWindow::PeekAndPump(BOOL cancelOnEscape) {
    MSG msg{};
    while (!m_cancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (cancelOnEscape && msg.message == WM_CHAR && msg.wParam == kEscapeCharacter) {
            OnCancel();
        }
        if (!PumpOneMessage()) {
            // The quit message stays for the loop that waits for it.
            PostQuitMessage(0);
            return;
        }
    }
}

void ProgressWindow::OnCancel() {
    SavePosition();
    m_cancelled = TRUE;
    ShowWindow(SW_HIDE);
    if (CWnd* main = AfxGetMainWnd()) {
        ::zr::SetForegroundWindow(main->m_hWnd);
    }
}

LRESULT ProgressWindow::OnEraseBkgnd(WPARAM wParam, LPARAM /*lParam*/) {
    RECT client{};
    GetClientRect(&client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, FaceBrush());
    return TRUE;
}

}  // namespace zr
