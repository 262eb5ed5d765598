#include "bridge/FrameButton.h"

#include <cmath>

#include "app/ASBApp.h"
#include "bridge/FrameDialog.h"
#include "browser/ASBView.h"

namespace zr {
namespace {

constexpr DWORD kTabStyle = WS_CHILD | BS_OWNERDRAW;
constexpr RECT kFirstRect{10, 10, 20, 20};
constexpr COLORREF kBlack = 0x000000;
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Where the tab sits against its edge of `area`, and how large it is: the caption's width
// (cx) padded on both ends along the edge, its height (cy) and one pad across it.
RECT TabRect(FramePosition position, const RECT& area, SIZE text, int pad) {
    const LONG along = text.cx + 2 * pad;
    const LONG across = text.cy + pad;
    switch (position) {
        case FramePosition::Right: {
            const LONG top = (area.bottom - along) / 2;
            return {area.right - across, top, area.right, top + along};
        }
        case FramePosition::Bottom: {
            const LONG left = (area.right - along) / 2;
            return {left, area.bottom - across, left + along, area.bottom};
        }
        case FramePosition::Left: {
            const LONG top = (area.bottom - along) / 2;
            return {0, top, across, top + along};
        }
        case FramePosition::Top:
            break;
    }
    const LONG left = (area.right - along) / 2;
    return {left, 0, left + along, across};
}

struct TabLook {
    UINT sides;
    double angle;
};

// The sides edged (all but the one against the screen edge) and the caption's angle.
TabLook LookOf(FramePosition position) {
    switch (position) {
        case FramePosition::Top:
            return {BF_LEFT | BF_RIGHT | BF_BOTTOM, 0.0};
        case FramePosition::Right:
            return {BF_LEFT | BF_TOP | BF_BOTTOM, CFrameButton::kSidewaysAngle};
        case FramePosition::Bottom:
            return {BF_LEFT | BF_TOP | BF_RIGHT, 0.0};
        case FramePosition::Left:
            return {BF_TOP | BF_RIGHT | BF_BOTTOM, -CFrameButton::kSidewaysAngle};
    }
    return {BF_RECT, 0.0};
}

}  // namespace

CFrameButton::CFrameButton(const FrameOptions& options, CFrameDialog* frame)
    : m_position(options.position), m_caption(options.title), m_frame(frame) {
    RECT area{};
    ::zr::GetClientRect(MainBrowserWindow(), &area);
    const CASBApp* app = CASBApp::Current();
    CWnd* mainView = app != nullptr ? app->mainView : nullptr;
    // Every field 0 but the weight: the system's default face and size, in bold.
    LOGFONTA description{};
    description.lfWeight = FW_BOLD;
    m_font = CreateFontIndirectA(&description);
    if (!Create(m_caption.c_str(), kTabStyle, kFirstRect, mainView, kTabId)) {
        return;  // no main view to sit on: the frame has no tab
    }
    SIZE text{};
    if (const HDC dc = GetDC(m_hWnd)) {
        const HGDIOBJ previous = SelectObject(dc, m_font);
        GetTextExtentPoint32A(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &text);
        SelectObject(dc, previous);
        ReleaseDC(m_hWnd, dc);
    }
    // Half the text height, truncated.
    const int pad = static_cast<int>(text.cy * 0.01 * 50.0);
    const RECT rect = TabRect(m_position, area, text, pad);
    ::zr::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, SWP_SHOWWINDOW);
}

CFrameButton::~CFrameButton() {
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
}

void CFrameButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (item == nullptr) {
        return;
    }
    const HDC dc = item->hDC;
    RECT rect = item->rcItem;
    const TabLook look = LookOf(m_position);
    DrawEdge(dc, &rect, EDGE_RAISED, look.sides);
    SetTextColor(dc, kBlack);
    SetGraphicsMode(dc, GM_ADVANCED);
    SelectObject(dc, m_font);
    SetTextAlign(dc, 0);
    const auto cosine = static_cast<float>(std::cos(look.angle));
    const auto sine = static_cast<float>(std::sin(look.angle));
    const XFORM turn{cosine, sine, -sine, cosine, 0.0F, 0.0F};
    SetWorldTransform(dc, &turn);
    // The item's corners in the turned coordinates, so that the caption still covers the tab.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    DPtoLP(dc, corners, 2);
    RECT logical{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    DrawTextA(dc, m_caption.c_str(), -1, &logical, kCaptionFormat);
}

void CFrameButton::OnLButtonDown(UINT /*flags*/, POINT /*point*/) {
    ShowWindow(SW_HIDE);
    if (m_frame != nullptr) {
        m_frame->ShowWindow(SW_SHOW);
    }
}

}  // namespace zr
