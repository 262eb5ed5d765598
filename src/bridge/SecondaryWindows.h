// The pop-up windows and the frame window that page script opens through window.external, and
// their end when the program ends.
#pragma once

namespace zr {

struct FrameOptions;
struct PopUpOptions;

// Shows the open pop-up for the options' address (neither moved, resized nor navigated), or
// opens a new one and registers it.
void OpenPopUp(const PopUpOptions& options);
// Asks every registered pop-up to close (a posted WM_CLOSE) and empties the registry at once;
// false when none was open.
bool CloseAllPopUps();

// Shows the frame and hides its tab when a frame exists (the options are then ignored), or opens
// the frame from the options with its tab.
void OpenFrame(const FrameOptions& options);
// With a frame: marks it closing, asks it to close (a posted WM_CLOSE, which takes the tab too)
// and empties the frame slot at once. False without a frame.
bool CloseFrame();
// With a frame: hides the tab and shows the frame. False without one.
bool ShowFrame();
// With a frame: hides the frame and shows the tab. False without one.
bool HideFrame();

// The end of the program: destroys every pop-up and the frame with its tab, so that none is
// left on the desktop when it is given back.
void DestroySecondaryWindows();

}  // namespace zr
