// What a painted window shows: a picture copied in full, grey text in a font in a rectangle,
// word-wrapped and cut at the rectangle's bottom; the background a window class erases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/BitmapPixels.h"
#include "platform/sim/DrawingRenderer.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/GdiObjects.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "support/DesktopTest.h"
#include "support/PictureDump.h"

namespace zr::test {
namespace {

// The program's own image, which carries the bitmaps.
HINSTANCE Program() {
    return GetModuleHandleA(nullptr);
}
constexpr RECT kBannerRect{13, 223, 263, 322};

std::string g_banner;

// Paints as the splash window does: the picture through a memory context, then the banner in
// grey, in a font of its own that it gives back and deletes.
LRESULT SplashProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd, &paint);
    const HBITMAP picture = LoadBitmapA(Program(), MAKEINTRESOURCEA(resources::IDB_SPLASH));
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previousBitmap = SelectObject(memory, picture);
    BitBlt(dc, 0, 0, 481, 363, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
    DeleteObject(picture);

    SetBkMode(dc, TRANSPARENT);
    const HFONT font = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, "Microsoft Sans Serif");
    const HGDIOBJ previousFont = SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT rect = kBannerRect;
    DrawTextA(dc, g_banner.c_str(), -1, &rect, DT_WORDBREAK);
    SelectObject(dc, previousFont);
    DeleteObject(font);
    EndPaint(hwnd, &paint);
    return 0;
}

class PaintedWindowTest : public DesktopTest {
protected:
    PaintedWindowTest() { RegisterTestClass("Splash", SplashProcedure); }

    HWND ShowSplash(const std::string& banner) {
        g_banner = banner;
        const HWND hwnd = CreateWindowExA(0, "Splash", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 481,
                                          363, nullptr, nullptr, nullptr, nullptr);
        UpdateWindow(hwnd);
        return hwnd;
    }

    std::vector<sim::Drawing> DrawingsOf(HWND hwnd) {
        sim::BatonGuard guard(desktop().baton());
        return desktop().drawings().Of(hwnd);
    }

    static sim::TextDrawing OnlyText(const std::vector<sim::Drawing>& drawings) {
        for (const sim::Drawing& drawing : drawings) {
            if (const auto* text = drawing.As<sim::TextDrawing>()) {
                return *text;
            }
        }
        ADD_FAILURE() << "no text was drawn";
        return {};
    }

    sim::Picture Render(HWND hwnd) {
        sim::BatonGuard guard(desktop().baton());
        return sim::RenderWindow(desktop(), hwnd);
    }
};

// Words of nine characters between blanks: twenty make a banner of 199 characters.
std::string Banner(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        text += (i == 0 ? "" : " ") + std::string("words") + std::to_string(1000 + i);
    }
    return text;
}

TEST_F(PaintedWindowTest, ShowsThePictureCopiedInFullAtTheOrigin) {
    const HWND splash = ShowSplash("");
    const std::vector<sim::Drawing> drawings = DrawingsOf(splash);
    ASSERT_EQ(drawings.size(), 1u);  // an empty banner draws no text
    const auto* copy = drawings[0].As<sim::BitmapDrawing>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->resourceId, resources::IDB_SPLASH);
    EXPECT_EQ(copy->rop, SRCCOPY);
    EXPECT_EQ(copy->destination.left, 0);
    EXPECT_EQ(copy->destination.top, 0);
    EXPECT_EQ(copy->destination.right, 481);
    EXPECT_EQ(copy->destination.bottom, 363);

    // The window shows the resource's pixels, top row first.
    const auto resource = sim::ReadPackedDib(*resources::FindBitmap(resources::IDB_SPLASH));
    ASSERT_TRUE(resource.has_value());
    const sim::Picture shown = Render(splash);
    ASSERT_EQ(shown.width(), 481);
    ASSERT_EQ(shown.height(), 363);
    for (const POINT point : {POINT{0, 0}, POINT{480, 0}, POINT{400, 95}, POINT{20, 230},
                              POINT{0, 362}, POINT{480, 362}}) {
        EXPECT_EQ(shown.At(point.x, point.y), sim::PixelAt(*resource, point.x, point.y))
            << point.x << "," << point.y;
    }
}

TEST_F(PaintedWindowTest, WritesTheBannerInGreyInItsOwnFontAndGivesTheFontBack) {
    const std::size_t objectsBefore = [&] {
        sim::BatonGuard guard(desktop().baton());
        return desktop().gdiObjects().CreatedCount();
    }();
    const HWND splash = ShowSplash("Mathematics paper 2");
    const sim::TextDrawing text = OnlyText(DrawingsOf(splash));
    EXPECT_EQ(std::string(text.font.lfFaceName), "Microsoft Sans Serif");
    EXPECT_EQ(text.font.lfHeight, -10);
    EXPECT_EQ(text.font.lfWeight, FW_NORMAL);
    EXPECT_EQ(text.font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(text.colour, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(text.backgroundMode, TRANSPARENT);
    EXPECT_EQ(text.format, DT_WORDBREAK);
    EXPECT_EQ(text.rect.left, kBannerRect.left);
    EXPECT_EQ(text.rect.bottom, kBannerRect.bottom);
    EXPECT_EQ(text.VisibleLines(), (std::vector<std::string>{"Mathematics paper 2"}));
    // The font and the bitmap were deleted once used.
    sim::BatonGuard guard(desktop().baton());
    EXPECT_EQ(desktop().gdiObjects().CreatedCount(), objectsBefore);
}

TEST_F(PaintedWindowTest, ABannerOfTwoHundredCharactersWrapsInsideTheRectangle) {
    const std::string banner = Banner(20);
    ASSERT_EQ(banner.size(), 199u);
    const sim::TextDrawing text = OnlyText(DrawingsOf(ShowSplash(banner)));
    // 250 pixels take 50 characters of 5 pixels: five words and their blanks per line.
    ASSERT_EQ(text.lines.size(), 4u);
    std::string joined;
    for (const sim::TextLine& line : text.lines) {
        EXPECT_EQ(line.visibility, sim::LineVisibility::Whole) << line.text;
        EXPECT_LE(line.text.size(), 50u);
        EXPECT_GE(line.bounds.left, kBannerRect.left);
        EXPECT_LE(line.bounds.right, kBannerRect.right);
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, banner);
    EXPECT_EQ(text.lines[1].bounds.top, kBannerRect.top + 12);
}

TEST_F(PaintedWindowTest, TextThatDoesNotFitIsCutAtTheRectanglesBottom) {
    const std::string banner = Banner(60);  // twelve lines' worth
    const HWND splash = ShowSplash(banner);
    const sim::TextDrawing text = OnlyText(DrawingsOf(splash));
    ASSERT_EQ(text.lines.size(), 12u);
    // 99 pixels: eight whole lines of 12, the ninth cut after 3 pixels, the rest hidden.
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const sim::LineVisibility expected = i < 8    ? sim::LineVisibility::Whole
                                             : i == 8 ? sim::LineVisibility::Clipped
                                                      : sim::LineVisibility::Hidden;
        EXPECT_EQ(text.lines[i].visibility, expected) << "line " << i;
    }
    EXPECT_EQ(text.VisibleLines().size(), 9u);
    DumpWindowPicture(desktop(), splash, "splash-with-long-banner");

    // The picture shows grey inside the rectangle and none below it.
    const sim::Picture shown = Render(splash);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    int greyInside = 0;
    int greyBelow = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = kBannerRect.left; x < kBannerRect.right; ++x) {
            if (shown.At(x, y) == grey) {
                (y < kBannerRect.bottom ? greyInside : greyBelow) += 1;
            }
        }
    }
    EXPECT_GT(greyInside, 1000);
    EXPECT_EQ(greyBelow, 0);
}

TEST_F(PaintedWindowTest, ARepaintReplacesWhatItCoversAndTheRecordDiesWithTheWindow) {
    const HWND splash = ShowSplash("first");
    g_banner = "second";
    InvalidateRect(splash, nullptr, TRUE);
    UpdateWindow(splash);
    const std::vector<sim::Drawing> drawings = DrawingsOf(splash);
    EXPECT_EQ(drawings.size(), 2u);
    EXPECT_EQ(OnlyText(drawings).text, "second");

    // A repaint of part of the window leaves what lies outside that part.
    const RECT top{0, 0, 481, 100};
    InvalidateRect(splash, &top, FALSE);
    UpdateWindow(splash);
    EXPECT_EQ(DrawingsOf(splash).size(), 4u);  // the full copy and the banner were outside

    DestroyWindow(splash);
    EXPECT_TRUE(DrawingsOf(splash).empty());
}

TEST_F(PaintedWindowTest, TheClassBackgroundIsErasedWhenTheWindowDoesNotPaint) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Plain";
    wc.hbrBackground = CreateSolidBrush(RGB(10, 20, 30));
    RegisterClassExA(&wc);
    const HWND plain = CreateWindowExA(0, "Plain", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 30,
                                       nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(plain);
    const std::vector<sim::Drawing> drawings = DrawingsOf(plain);
    ASSERT_EQ(drawings.size(), 1u);
    const auto* fill = drawings[0].As<sim::FillDrawing>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->colour, RGB(10, 20, 30));
    EXPECT_EQ(fill->rect.right, 40);
    EXPECT_EQ(fill->rect.bottom, 30);
    EXPECT_EQ(Render(plain).At(39, 29), RGB(10, 20, 30));
}

TEST_F(PaintedWindowTest, CalcRectMeasuresWithoutDrawing) {
    const HWND window = CreatePopup("measure", WS_POPUP | WS_VISIBLE);
    UpdateWindow(window);
    const std::size_t before = DrawingsOf(window).size();
    const HDC dc = GetDC(window);
    const HFONT font = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                   "Microsoft Sans Serif");
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT rect{0, 0, 30, 0};
    EXPECT_EQ(DrawTextA(dc, "one two three", -1, &rect, DT_WORDBREAK | DT_CALCRECT), 36);
    EXPECT_EQ(rect.right, 25);  // the widest line, "three"
    EXPECT_EQ(rect.bottom, 36);
    RECT single{5, 5, 5, 5};
    EXPECT_EQ(DrawTextA(dc, "abc", 3, &single, DT_SINGLELINE | DT_CALCRECT), 12);
    EXPECT_EQ(single.right, 20);
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "abcd", 4, &extent));
    EXPECT_EQ(extent.cx, 20);
    EXPECT_EQ(extent.cy, 12);
    SelectObject(dc, previous);
    DeleteObject(font);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(DrawingsOf(window).size(), before);
}

}  // namespace
}  // namespace zr::test
