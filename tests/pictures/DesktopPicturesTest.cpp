// Pictures of the simulated desktop: one PNG per look and one at the end, showing what was on
// the screen then (read back pixel by pixel).
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/chromium/ChromiumProcess.h"
#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "pictures/Canvas.h"
#include "pictures/DesktopPictures.h"

// The font library keeps its configuration for the life of the process, by design; the leak
// checker is told so, and still sees every other leak.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\n";
}

namespace zr::tools {
namespace {

constexpr COLORREF kTaskbarColour = 0x2B2B2B;

class Png {
public:
    explicit Png(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(m_surface); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }
    // As a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const {
        cairo_surface_flush(m_surface);
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
    }

private:
    cairo_surface_t* m_surface;
};

class DesktopPicturesTest : public ::testing::Test {
protected:
    DesktopPicturesTest()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("zr-pictures-" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(m_folder);
    }
    ~DesktopPicturesTest() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST(PictureFileName, NumbersAndTheLabelInPlainLetters) {
    EXPECT_EQ(PictureFileName(3, "the exam in progress, Alt+Tab swallowed"),
              "03-the-exam-in-progress-alt-tab-swallowed.png");
    EXPECT_EQ(PictureFileName(12, "  -- "), "12-look.png");
    EXPECT_EQ(PictureFileName(1, "Prüfung über Physik"), "01-pr-fung-ber-physik.png");
}

TEST_F(DesktopPicturesTest, TheSessionHidesTheTaskbarThatTheEndShowsAgain) {
    const Scenario scenario = ParseScenario(R"({
      "server": {"launchPath": "/start.htm", "pages": {"/start.htm":
        "<html><body><script>external.SB_Register(); setTimeout(function () { external.SB_CloseAS(); }, 4000);</script><h1>Exam</h1><p>Answer:</p><input id='a' type='text'></body></html>"}},
      "user": {
        "boxes": [{"text": "security processes may close applications", "button": "OK"}],
        "actions": [{"afterMs": 3000, "page": {"type": "42", "into": "a"}},
                    {"afterMs": 300, "observe": "typing the answer"}]
      },
      "timeLimitMs": 60000
    })");
    DesktopPictures pictures(m_folder);
    RunOptions options;
    options.onLook = [&pictures](const ScreenLook& look) { pictures.Take(look); };
    const Transcript transcript = RunScenario(scenario, EngineKind::Sim, options);
    ASSERT_EQ(transcript.exitCode, 0);
    EXPECT_TRUE(pictures.failures().empty());
    ASSERT_EQ(pictures.files().size(), 2u);
    EXPECT_EQ(std::filesystem::path(pictures.files()[0]).filename(), "01-typing-the-answer.png");
    EXPECT_EQ(std::filesystem::path(pictures.files()[1]).filename(), "02-the-end.png");

    const Png during(pictures.files()[0]);
    const Png after(pictures.files()[1]);
    ASSERT_TRUE(during.ok());
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(during.width(), 1920);
    EXPECT_EQ(during.height(), 1080);
    // The taskbar lies along the bottom of the screen: covered by the exam while it runs, back
    // at the end.
    const int bottom = during.height() - 20;
    EXPECT_NE(during.At(960, bottom), kTaskbarColour);
    EXPECT_EQ(after.At(960, bottom), kTaskbarColour);
    // The page is drawn on white paper with its text field; the field's edge is grey.
    EXPECT_EQ(during.At(1000, 300), 0xFFFFFFu);
}

// A PNG of `width` x `height`, its left half red and its right half blue.
std::string HalvesPng(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 0, 0);
    cairo_rectangle(cairo, 0, 0, width / 2.0, height);
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 1);
    cairo_rectangle(cairo, width / 2.0, 0, width / 2.0, height);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

TEST(DrawPng, APictureFillsTheRectangleScaledAndWhatIsNoPictureDrawsNothing) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 60);
    cairo_t* cairo = cairo_create(surface);
    pictures::FillRect(cairo, {0, 0, 100, 60}, 0xFFFFFF);
    // Twice its size: 40 x 20 into 80 x 40.
    EXPECT_TRUE(pictures::DrawPng(cairo, HalvesPng(40, 20), {10, 10, 90, 50}));
    EXPECT_FALSE(pictures::DrawPng(cairo, "not a picture", {0, 0, 100, 60}));
    EXPECT_FALSE(pictures::DrawPng(cairo, HalvesPng(40, 20).substr(0, 60), {0, 0, 100, 60}));
    cairo_destroy(cairo);
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("zr-drawpng-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
          ".png"))
            .string();
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    const Png drawn(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(drawn.At(20, 30), 0x0000FFu);  // red, as a COLORREF
    EXPECT_EQ(drawn.At(80, 30), 0xFF0000u);  // blue
    EXPECT_EQ(drawn.At(5, 5), 0xFFFFFFu);    // outside the rectangle
    EXPECT_EQ(drawn.At(95, 55), 0xFFFFFFu);
}

TEST_F(DesktopPicturesTest, OnChromiumTheControlShowsThePageAsChromiumRenderedIt) {
    if (const std::string missing = engine::chromium::ChromiumMissingReason(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const Scenario scenario = ParseScenario(R"({
      "server": {"launchPath": "/start.htm", "pages": {"/start.htm":
        "<html><body style='margin: 0'><script>external.SB_Register(); setTimeout(function () { external.SB_CloseAS(); }, 4000);</script><div style='height: 600px; background: #3366cc'></div></body></html>"}},
      "user": {
        "boxes": [{"text": "security processes may close applications", "button": "OK"}],
        "actions": [{"afterMs": 3000, "observe": "the page"}]
      },
      "timeLimitMs": 60000
    })");
    const auto pageColourAt = [&](EngineKind kind, const std::string& folder) {
        DesktopPictures pictures(m_folder / folder);
        RunOptions options;
        options.onLook = [&pictures](const ScreenLook& look) { pictures.Take(look); };
        const Transcript transcript = RunScenario(scenario, kind, options);
        EXPECT_EQ(transcript.exitCode, 0);
        EXPECT_TRUE(transcript.failures.empty());
        EXPECT_TRUE(pictures.failures().empty());
        EXPECT_EQ(pictures.files().size(), 2u);
        const Png look(pictures.files().empty() ? "" : pictures.files()[0]);
        return look.ok() ? look.At(300, 300) : COLORREF{1};
    };
    // The block the page paints where Chromium rendered it; the simulated engine's readable
    // layout has no colours, only the page's text and fields on white paper.
    EXPECT_EQ(pageColourAt(EngineKind::Chromium, "chromium"), 0xCC6633u);
    EXPECT_EQ(pageColourAt(EngineKind::Sim, "sim"), 0xFFFFFFu);
}

}  // namespace
}  // namespace zr::tools
