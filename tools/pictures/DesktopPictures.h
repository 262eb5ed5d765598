// Pictures of the simulated desktop as PNG files, one per look at the screen, numbered in order
// and named after the look ("03-alt-tab-swallowed.png").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lib/ScenarioRunner.h"

namespace zr::tools {

class DesktopPictures {
public:
    // The folder is made when it does not exist.
    explicit DesktopPictures(std::filesystem::path folder);

    // Paints the look and writes it; a failure is kept, not thrown (the run goes on).
    void Take(const ScreenLook& look);

    // The files written, in order.
    const std::vector<std::string>& files() const { return m_files; }
    const std::vector<std::string>& failures() const { return m_failures; }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_files;
    std::vector<std::string> m_failures;
};

// "03-alt-tab-swallowed.png": the number and the label in lower-case letters and digits.
std::string PictureFileName(std::size_t number, const std::string& label);

}  // namespace zr::tools
