#include "app/SplashWindow.h"

#include "common/ProcessWide.h"
#include "framework/AfxWndClass.h"
#include "framework/CWinThread.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr DWORD kSplashStyle = WS_POPUP | WS_VISIBLE;
constexpr int kBannerFontHeight = -10;  // a character height of 10 logical units
constexpr char kBannerFontName[] = "Microsoft Sans Serif";

}  // namespace

CSplashWindow::~CSplashWindow() {
    SplashState& splash = ProcessWide().splash;
    if (splash.splashWindow == this) {
        splash.splashWindow = nullptr;
    }
    if (m_bitmap != nullptr) {
        DeleteObject(m_bitmap);
    }
}

BOOL CSplashWindow::Create(CWnd* owner) {
    m_bitmap = LoadBitmapA(AfxGetResourceHandle(),
                           MAKEINTRESOURCEA(static_cast<WORD>(resources::IDB_SPLASH)));
    BITMAP description{};
    if (m_bitmap == nullptr || GetObjectA(m_bitmap, sizeof(description), &description) == 0) {
        return FALSE;
    }
    m_size = SIZE{description.bmWidth, description.bmHeight};
    const std::string className = AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW));
    if (!CreateEx(0, className.c_str(), nullptr, kSplashStyle, 0, 0, m_size.cx, m_size.cy,
                  owner != nullptr ? owner->m_hWnd : nullptr, nullptr)) {
        return FALSE;
    }
    CenterWindow(CWnd::FromHandle(GetDesktopWindow()));
    return TRUE;
}

void CSplashWindow::HideSplashScreen() {
    DestroyWindow();  // deletes this object
    if (CWnd* main = AfxGetMainWnd()) {
        main->UpdateWindow();
    }
}

int CSplashWindow::OnCreate(CREATESTRUCTA* cs) {
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    SetTimer(kTimerId, kShowMilliseconds);
    return 0;
}

void CSplashWindow::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (const HDC memory = CreateCompatibleDC(dc)) {
        const HGDIOBJ previous = SelectObject(memory, m_bitmap);
        BitBlt(dc, 0, 0, m_size.cx, m_size.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DrawBanner(dc);
    EndPaint(m_hWnd, &paint);
}

void CSplashWindow::DrawBanner(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    const HFONT font = CreateFontA(kBannerFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kBannerFontName);
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string& text = ProcessWide().splash.splashText;
    RECT rect = kTextRect;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_WORDBREAK);
    SelectObject(dc, previous);
    DeleteObject(font);
}

void CSplashWindow::OnTimer(UINT_PTR /*id*/) {
    HideSplashScreen();
}

void CSplashWindow::PostNcDestroy() {
    delete this;
}

}  // namespace zr
