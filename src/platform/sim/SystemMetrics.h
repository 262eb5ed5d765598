// The machine's screen: monitors with their work areas, GetSystemMetrics, the frame sizes that
// follow from a window's styles, the default system colours and the stock cursors and icons.
#pragma once

#include <vector>

#include "platform/User.h"
#include "platform/sim/Desktop.h"

namespace zr::sim {

class SystemMetrics {
public:
    explicit SystemMetrics(const DesktopOptions& options);

    const std::vector<Monitor>& Monitors() const { return m_monitors; }
    void SetMonitors(std::vector<Monitor> monitors);
    const Monitor& Primary() const;
    // The monitor a rectangle overlaps most (the primary when none).
    const Monitor& MonitorFor(const RECT& rect) const;
    // The monitor's area less its taskbar (40 pixels at the bottom).
    RECT WorkArea(const Monitor& monitor) const;
    RECT VirtualScreen() const;

    int Get(int index) const;
    DWORD Colour(int index) const;

    // How far the non-client area reaches in from the window rectangle on each side.
    RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu) const;


    // The system's stock cursors and icons (LoadCursorA / LoadIconA with no module).
    HCURSOR StockCursor(LPCSTR name) const;
    HICON StockIcon(LPCSTR name) const;

    static constexpr int kTaskbarHeight = 40;

private:
    std::vector<Monitor> m_monitors;
};

}  // namespace zr::sim
