#include "platform/sim/SystemMetrics.h"

#include "platform/sim/Desktop.h"

#include <algorithm>
#include <array>

namespace zr::sim {
namespace {

// The classic metrics of a Windows 10 desktop at 96 dots per inch.
constexpr int kCaption = 23;
// The width of a caption button (close, maximise, minimise).
constexpr int kCaptionButton = 36;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kPaddedBorder = 4;
constexpr int kEdge = 2;
constexpr int kMenu = 19;
constexpr int kSmallCaption = 17;

// The standard default colours, by COLOR_ index, as 0xRRGGBB.
constexpr std::array<DWORD, 31> kDefaultColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

long Overlap(const RECT& a, const RECT& b) {
    const long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Stock cursors (IDC_*) run 32512-32651, stock icons (IDI_*) 32512-32518.
bool IsStockId(LPCSTR name, WORD first, WORD last) {
    if (!IS_INTRESOURCE(name)) {
        return false;
    }
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    return id >= first && id <= last;
}

}  // namespace

SystemMetrics::SystemMetrics(const DesktopOptions& options) : m_monitors(options.monitors) {
    if (m_monitors.empty()) {
        m_monitors.push_back({{0, 0, 1920, 1080}, true});
    }
}

void SystemMetrics::SetMonitors(std::vector<Monitor> monitors) {
    if (!monitors.empty()) {
        m_monitors = std::move(monitors);
    }
}

const Monitor& SystemMetrics::Primary() const {
    for (const Monitor& monitor : m_monitors) {
        if (monitor.primary) {
            return monitor;
        }
    }
    return m_monitors.front();
}

const Monitor& SystemMetrics::MonitorFor(const RECT& rect) const {
    const Monitor* best = &Primary();
    long bestOverlap = 0;
    for (const Monitor& monitor : m_monitors) {
        const long overlap = Overlap(rect, monitor.area);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &monitor;
        }
    }
    return *best;
}

RECT SystemMetrics::WorkArea(const Monitor& monitor) const {
    RECT work = monitor.area;
    work.bottom -= kTaskbarHeight;
    return work;
}

RECT SystemMetrics::VirtualScreen() const {
    RECT all = m_monitors.front().area;
    for (const Monitor& monitor : m_monitors) {
        all.left = std::min(all.left, monitor.area.left);
        all.top = std::min(all.top, monitor.area.top);
        all.right = std::max(all.right, monitor.area.right);
        all.bottom = std::max(all.bottom, monitor.area.bottom);
    }
    return all;
}

int SystemMetrics::Get(int index) const {
    const RECT primary = Primary().area;
    const RECT work = WorkArea(Primary());
    const RECT virtualScreen = VirtualScreen();
    switch (index) {
        case SM_CXSCREEN:
            return primary.right - primary.left;
        case SM_CYSCREEN:
            return primary.bottom - primary.top;
        case SM_CYCAPTION:
            return kCaption;
        case SM_CXSIZE:
            return kCaptionButton;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return kBorder;
        case SM_CXFIXEDFRAME:
        case SM_CYFIXEDFRAME:
            return kFixedFrame;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXFULLSCREEN:
            return work.right - work.left;
        case SM_CYFULLSCREEN:
            return work.bottom - work.top - kCaption;
        case SM_CYMENU:
            return kMenu;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kSizingFrame;
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMINTRACK:
            return 39;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kEdge;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return kSmallCaption;
        case SM_CXMINIMIZED:
            return 160;
        case SM_CYMINIMIZED:
            return 28;
        case SM_CXMAXTRACK:
            return virtualScreen.right - virtualScreen.left + 2 * (kSizingFrame + kPaddedBorder);
        case SM_CYMAXTRACK:
            return virtualScreen.bottom - virtualScreen.top + 2 * (kSizingFrame + kPaddedBorder);
        case SM_XVIRTUALSCREEN:
            return virtualScreen.left;
        case SM_YVIRTUALSCREEN:
            return virtualScreen.top;
        case SM_CXVIRTUALSCREEN:
            return virtualScreen.right - virtualScreen.left;
        case SM_CYVIRTUALSCREEN:
            return virtualScreen.bottom - virtualScreen.top;
        case SM_CMONITORS:
            return static_cast<int>(m_monitors.size());
        case SM_CXPADDEDBORDER:
            return kPaddedBorder;
        case SM_REMOTESESSION:
            // The session is a machine fact (the sessions functions read it too).
            return Desktop::Current().machine().facts().session.remote ? 1 : 0;
        default:
            return 0;
    }
}

DWORD SystemMetrics::Colour(int index) const {
    if (index < 0 || index >= static_cast<int>(kDefaultColours.size())) {
        return 0;
    }
    const DWORD rgb = kDefaultColours[static_cast<std::size_t>(index)];
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

RECT SystemMetrics::NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu) const {
    int frame = 0;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)) == WS_DLGFRAME) {
        frame = kFixedFrame;
    } else if (style & WS_THICKFRAME) {
        frame = kSizingFrame + kPaddedBorder;
    } else if (style & WS_BORDER) {
        frame = kBorder;
    }
    RECT insets{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
    }
    if (hasMenu) {
        insets.top += kMenu;
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        insets.left += kEdge;
        insets.top += kEdge;
        insets.right += kEdge;
        insets.bottom += kEdge;
    }
    return insets;
}

HCURSOR SystemMetrics::StockCursor(LPCSTR name) const {
    if (!IsStockId(name, 32512, 32651)) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(0x10000 + reinterpret_cast<ULONG_PTR>(name));
}

HICON SystemMetrics::StockIcon(LPCSTR name) const {
    if (!IsStockId(name, 32512, 32518)) {
        return nullptr;
    }
    return reinterpret_cast<HICON>(0x20000 + reinterpret_cast<ULONG_PTR>(name));
}

}  // namespace zr::sim
