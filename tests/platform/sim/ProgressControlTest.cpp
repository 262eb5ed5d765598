// The progress bar control (its range and a position always inside it), the thread's cursor and
// the system's message font.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

class ProgressControlTest : public DesktopTest {
protected:
    HWND CreateBar(HWND parent) {
        return CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0,
                               200, 20, parent, nullptr, nullptr, nullptr);
    }
    static PBRANGE Range(HWND bar) {
        PBRANGE range{};
        SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        return range;
    }
};

TEST_F(ProgressControlTest, KeepsItsPositionInsideItsRange) {
    const HWND bar = CreateBar(CreateOverlapped());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Range(bar).iLow, 0);
    EXPECT_EQ(Range(bar).iHigh, 100);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 150, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);

    // The previous range comes back in two 16-bit halves; the position is clamped to the new one.
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE32, 10, 307200),
              static_cast<LRESULT>(MAKELONG(0, 100)));
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 10);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 307200);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 5, 0), 100);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
    SendMessageA(bar, PBM_SETPOS, 307199, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 307199);

    // An empty range holds only its lower end.
    SendMessageA(bar, PBM_SETRANGE32, 0, 0);
    SendMessageA(bar, PBM_SETPOS, 4096, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(ProgressControlTest, TheCursorIsTheThreadsAndTheMessageFontTheSystems) {
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    const HCURSOR starting = LoadCursorA(nullptr, IDC_APPSTARTING);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(starting, nullptr);
    EXPECT_NE(wait, starting);
    const HCURSOR before = SetCursor(wait);
    EXPECT_EQ(SetCursor(before), wait);

    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "Segoe UI");
    EXPECT_LT(metrics.lfMessageFont.lfHeight, 0);
    const HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
}

}  // namespace
}  // namespace zr::test
