// The pop-up windows and the frame window that page script opens through window.external. They
// are not built yet: until they are, no such window ever exists, and the operations answer as
// they do when there is none.
#pragma once

#include <string>

namespace zr {

struct PopUpOptions;

// Shows the open pop-up for the options' address, or opens a new one.
void OpenPopUp(const PopUpOptions& options);
// Closes every pop-up; false when none was open.
bool CloseAllPopUps();

// Opens the frame window from its option text, or shows the open one.
void OpenFrame(const std::string& options);
// Each false when there is no frame window.
bool CloseFrame();
bool ShowFrame();
bool HideFrame();

}  // namespace zr
