// The splash window: where it appears and what it shows (the picture, the banner in grey in its
// rectangle, wrapped and cut), how it goes (the two-second timer, the first key or click, which
// it swallows), and that a missing picture means no splash and no error.
#include <gtest/gtest.h>

#include "ApplicationFixture.h"
#include "app/Splash.h"
#include "app/SplashWindow.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "common/ProcessWide.h"
#include "framework/AfxState.h"
#include "framework/AfxWndClass.h"
#include "platform/Gdi.h"
#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/Keyboard.h"
#include "resources/ResourceIds.h"
#include "support/PictureDump.h"

namespace zr::test {
namespace {

constexpr const char* kBanner = "Final examination - Mathematics, paper 2";

class SplashTest : public ApplicationFixture {
protected:
    void SetUp() override {
        RegisterTestClass("TestWindow");
        owner.Attach(CreateOverlapped("main"));
        ShowWindow(owner.m_hWnd, SW_SHOWMAXIMIZED);
    }
    void TearDown() override {
        if (CSplashWindow* splash = ProcessWide().splash.splashWindow) {
            splash->DestroyWindow();
        }
        DestroyWindow(owner.Detach());
    }

    HWND Splash() const {
        const CSplashWindow* splash = ProcessWide().splash.splashWindow;
        return splash != nullptr ? splash->m_hWnd : nullptr;
    }
    // The banner as the splash window drew it.
    std::vector<sim::TextDrawing> Texts(HWND hwnd) {
        sim::BatonGuard guard(desktop().baton());
        std::vector<sim::TextDrawing> texts;
        for (const sim::Drawing& drawing : desktop().drawings().Of(hwnd)) {
            if (const auto* text = drawing.As<sim::TextDrawing>()) {
                texts.push_back(*text);
            }
        }
        return texts;
    }
    std::vector<sim::BitmapDrawing> Bitmaps(HWND hwnd) {
        sim::BatonGuard guard(desktop().baton());
        std::vector<sim::BitmapDrawing> bitmaps;
        for (const sim::Drawing& drawing : desktop().drawings().Of(hwnd)) {
            if (const auto* bitmap = drawing.As<sim::BitmapDrawing>()) {
                bitmaps.push_back(*bitmap);
            }
        }
        return bitmaps;
    }
    void Show(const std::string& text) {
        EnableSplash(1, text);
        ShowSplash(&owner);
    }

    CWnd owner;
};

TEST_F(SplashTest, APopUpOfThePicturesSizeCentredOnTheScreenAndOwnedByTheMainWindow) {
    Show(kBanner);
    const HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(splash, GWL_STYLE)) &
                  ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(splash, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetWindow(splash, GW_OWNER), owner.m_hWnd);
    RECT rect{};
    GetWindowRect(splash, &rect);
    EXPECT_EQ(rect.right - rect.left, 481);
    EXPECT_EQ(rect.bottom - rect.top, 363);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(rect.left, (screenWidth - 481) / 2);
    EXPECT_EQ(rect.top, (screenHeight - 363) / 2);
    char title[16] = "x";
    GetWindowTextA(splash, title, sizeof(title));
    EXPECT_STREQ(title, "");

    // Its class: no style, the arrow cursor, no background brush, no icon.
    char className[128] = {};
    GetClassNameA(splash, className, sizeof(className));
    WNDCLASSEXA splashClass{};
    splashClass.cbSize = sizeof(splashClass);
    ASSERT_TRUE(GetClassInfoExA(AfxGetInstanceHandle(), className, &splashClass));
    EXPECT_EQ(splashClass.style, 0u);
    EXPECT_EQ(splashClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(splashClass.hbrBackground, nullptr);
    EXPECT_EQ(splashClass.hIcon, nullptr);

    // Shown once: a second call while it exists changes nothing.
    ShowSplash(&owner);
    EXPECT_EQ(Splash(), splash);
}

TEST_F(SplashTest, ThePictureCarriesTheBannerInGreyInsideItsRectangle) {
    Show(kBanner);
    const HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    DumpWindowPicture(desktop(), splash, "splash");

    const std::vector<sim::BitmapDrawing> bitmaps = Bitmaps(splash);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].resourceId, resources::IDB_SPLASH);
    EXPECT_EQ(bitmaps[0].rop, SRCCOPY);
    EXPECT_EQ(bitmaps[0].destination.left, 0);
    EXPECT_EQ(bitmaps[0].destination.top, 0);
    EXPECT_EQ(bitmaps[0].destination.right, 481);
    EXPECT_EQ(bitmaps[0].destination.bottom, 363);

    const std::vector<sim::TextDrawing> texts = Texts(splash);
    ASSERT_EQ(texts.size(), 1u);
    const sim::TextDrawing& text = texts[0];
    EXPECT_EQ(text.text, kBanner);
    EXPECT_EQ(text.rect.left, 13);
    EXPECT_EQ(text.rect.top, 223);
    EXPECT_EQ(text.rect.right, 263);
    EXPECT_EQ(text.rect.bottom, 322);
    EXPECT_EQ(text.format, DT_WORDBREAK);
    EXPECT_EQ(text.colour, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(text.backgroundMode, TRANSPARENT);
    EXPECT_STREQ(text.font.lfFaceName, "Microsoft Sans Serif");
    EXPECT_EQ(text.font.lfHeight, -10);
    EXPECT_EQ(text.font.lfWeight, FW_NORMAL);
    EXPECT_EQ(text.font.lfItalic + text.font.lfUnderline + text.font.lfStrikeOut, 0);
    EXPECT_EQ(text.VisibleLines(), std::vector<std::string>{kBanner});
}

TEST_F(SplashTest, ALongBannerWrapsInTheRectangleAndWhatDoesNotFitIsCut) {
    // 200 characters in words: 50 characters fit a line of the rectangle's 250 pixels.
    std::string banner;
    while (banner.size() < 200) {
        banner += "assessment ";
    }
    banner.resize(200);
    Show(banner);
    std::vector<sim::TextDrawing> texts = Texts(Splash());
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(texts[0].lines.size(), 5u);
    for (const sim::TextLine& line : texts[0].lines) {
        EXPECT_EQ(line.visibility, sim::LineVisibility::Whole) << line.text;
        EXPECT_LE(line.bounds.right, 263);
    }
    ProcessWide().splash.splashWindow->DestroyWindow();

    // Text of more lines than the 99 pixels hold (12 pixels a line) is cut at the bottom.
    std::string lines;
    for (int line = 1; line <= 12; ++line) {
        lines += "line " + std::to_string(line) + "\r\n";
    }
    Show(lines);
    texts = Texts(Splash());
    ASSERT_EQ(texts.size(), 1u);
    const std::vector<std::string> visible = texts[0].VisibleLines();
    ASSERT_EQ(visible.size(), 9u);
    EXPECT_EQ(visible.front(), "line 1");
    EXPECT_EQ(texts[0].lines[8].visibility, sim::LineVisibility::Clipped);
    EXPECT_EQ(texts[0].lines[9].visibility, sim::LineVisibility::Hidden);
}

TEST_F(SplashTest, AnEmptyBannerShowsThePictureWithoutText) {
    Show("");
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Bitmaps(Splash()).size(), 1u);
    for (const sim::TextDrawing& text : Texts(Splash())) {
        EXPECT_TRUE(text.VisibleLines().empty());
    }
}

TEST_F(SplashTest, ItGoesAfterTwoSecondsAndTheMainWindowIsRepainted) {
    Show(kBanner);
    const HWND splash = Splash();
    RunFor(1900);
    EXPECT_TRUE(IsWindow(splash));
    InvalidateRect(owner.m_hWnd, nullptr, TRUE);
    RunFor(200);
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(ProcessWide().splash.splashWindow, nullptr);
}

TEST_F(SplashTest, TheFirstKeyOrClickRemovesItAndIsSwallowed) {
    const UINT dismissing[] = {WM_KEYDOWN,       WM_SYSKEYDOWN,   WM_LBUTTONDOWN,
                               WM_RBUTTONDOWN,   WM_MBUTTONDOWN,  WM_NCLBUTTONDOWN,
                               WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    for (const UINT message : dismissing) {
        Show(kBanner);
        const HWND splash = Splash();
        ASSERT_NE(splash, nullptr);
        // Other input passes.
        MSG other{owner.m_hWnd, WM_KEYUP, VK_SPACE, 0, 0, {}};
        EXPECT_FALSE(PreTranslateSplashMessage(other));
        MSG msg{owner.m_hWnd, message, 0, 0, 0, {}};
        EXPECT_TRUE(PreTranslateSplashMessage(msg)) << message;
        EXPECT_FALSE(IsWindow(splash));
        // Without a splash window every message passes.
        EXPECT_FALSE(PreTranslateSplashMessage(msg)) << message;
    }
}

TEST_F(SplashTest, NothingShowsUnlessEnabledOrWithoutThePicture) {
    EnableSplash(0, kBanner);
    ShowSplash(&owner);
    EXPECT_EQ(ProcessWide().splash.splashWindow, nullptr);

    desktop().machine().facts().program.missingBitmaps.insert(resources::IDB_SPLASH);
    EnableSplash(1, kBanner);
    ShowSplash(&owner);
    EXPECT_EQ(ProcessWide().splash.splashWindow, nullptr);
    EXPECT_TRUE(desktop().Failures().empty());
}

// In a session: start-up shows it over the main window, and a click during its two seconds
// removes it without reaching any window.
TEST_F(SplashTest, StartUpShowsItAndTheApplicationLetsItTakeTheFirstClick) {
    Answer("Part of Ardentis Zeruru's security processes");
    CASBApp app;
    ASSERT_TRUE(StartSession(app, "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en"));
    const HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(GetWindow(splash, GW_OWNER), app.m_pMainWnd->m_hWnd);
    EXPECT_EQ(ProcessWide().splash.splashText, app.bannerText);

    RunSessionFor(app, 500);
    const HWND view = app.mainView->m_hWnd;
    Watch(view);
    ClearRecording();
    // A click on the main window, beside the splash window.
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().keyboard().Click(POINT{5, 5});
    }
    RunSessionFor(app, 100);
    EXPECT_FALSE(IsWindow(splash));
    std::vector<sim::RecordedMessage> recorded;
    {
        sim::BatonGuard guard(desktop().baton());
        recorded = desktop().recorder().Recorded();
    }
    for (const sim::RecordedMessage& message : recorded) {
        EXPECT_NE(message.message, static_cast<UINT>(WM_LBUTTONDOWN));
    }
    // The page ends the session.
    app.external->SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_EQ(FinishSession(app), 0);
}

}  // namespace
}  // namespace zr::test
