/*
 * Turns each look at the screen into a numbered PNG. Take makes the folder, sizes an RGB24 cairo
 * surface to the desktop's virtual screen, has the desktop painter fill it, names the file from
 * the look's label and writes it. Written paths and failure messages collect in two lists that the
 * caller reads once the run is over.
 */
#include "pictures/DesktopPictures.h"

#include <cairo.h>

#include <cctype>
#include <cstdio>
#include <system_error>

#include "pictures/DesktopPainter.h"

namespace zr::tools {

DesktopPictures::DesktopPictures(std::filesystem::path folder) : m_folder(std::move(folder)) {}

// Example: number 3 and label "Alt+Tab swallowed" give "03-alt-tab-swallowed.png". Each run of
// other characters becomes one dash, no dash leads the name, and trailing ones are trimmed. %02zu
// pads to two digits but allows more, so 100 gives "100-".
std::string PictureFileName(std::size_t number, const std::string& label) {
    constexpr std::size_t kLongestName = 48;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02zu-", number);
    std::string name;
    for (const char character : label) {
        const auto byte = static_cast<unsigned char>(character);
        // Bytes of 0x80 and above are kept out whatever the locale says, so non-ASCII letters
        // become dashes.
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            name += static_cast<char>(std::tolower(byte));
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
        if (name.size() >= kLongestName) {
            break;
        }
    }
    while (!name.empty() && name.back() == '-') {
        name.pop_back();
    }
    // A label that is empty or has no letters or digits falls back to "look".
    return prefix + (name.empty() ? std::string("look") : name) + ".png";
}

void DesktopPictures::Take(const ScreenLook& look) {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) {
        m_failures.push_back("cannot make the folder " + m_folder.string() + ": " +
                             error.message());
        return;
    }
    const RECT area = pictures::PictureArea(look.desktop);
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, area.right - area.left, area.bottom - area.top);
    cairo_t* cairo = cairo_create(surface);
    pictures::PaintDesktop(cairo, look);
    // The number comes from the files already written, so a failed look leaves no gap: the next
    // picture takes its number.
    const std::string path = (m_folder / PictureFileName(m_files.size() + 1, look.label)).string();
    // A painting error is read before the context is destroyed, and it is reported instead of
    // writing a PNG.
    const cairo_status_t painted = cairo_status(cairo);
    cairo_destroy(cairo);
    const cairo_status_t written = painted == CAIRO_STATUS_SUCCESS
                                       ? cairo_surface_write_to_png(surface, path.c_str())
                                       : painted;
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) {
        m_failures.push_back("cannot draw " + path + ": " + cairo_status_to_string(written));
        return;
    }
    m_files.push_back(path);
}

}  // namespace zr::tools
