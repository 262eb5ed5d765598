// Names of windows in the transcript: what each window is to the candidate, and the handle read
// back out of a journal target.
#include <gtest/gtest.h>

#include "lib/WindowNames.h"

namespace zr::tools {
namespace {

WindowFacts ProgramWindow(const std::string& className, const std::string& title = "") {
    WindowFacts facts;
    facts.className = className;
    facts.title = title;
    facts.program = true;
    return facts;
}

TEST(ReadableName, TheProgramsWindowsAreNamedByWhatTheyAreNotByTheirClass) {
    WindowFacts splash = ProgramWindow("Afx:0x140000000:0:0x17f00:(nil):(nil)");
    splash.splash = true;
    EXPECT_EQ(ReadableName(splash), "splash");

    WindowFacts cover = ProgramWindow("PresenterClass");
    cover.cover = true;
    EXPECT_EQ(ReadableName(cover), "cover window");

    EXPECT_EQ(ReadableName(ProgramWindow("AfxFrameOrView")), "main frame");
    EXPECT_EQ(ReadableName(ProgramWindow("ToolbarWindow32")), "toolbar");

    WindowFacts warning = ProgramWindow("#32770", "Ardentis Zeruru");
    warning.warning = true;
    EXPECT_EQ(ReadableName(warning), "warning box");
    EXPECT_EQ(ReadableName(ProgramWindow("#32770", "Ardentis Zeruru")), "box \"Ardentis Zeruru\"");

    WindowFacts popUp = ProgramWindow("#32770", "Formula sheet");
    popUp.secondaryRole = "pop-up \"https://reference.example/formulae.htm\"";
    EXPECT_EQ(ReadableName(popUp), "pop-up \"https://reference.example/formulae.htm\"");
    WindowFacts frame = ProgramWindow("#32770", "Notes");
    frame.secondaryRole = "frame";
    EXPECT_EQ(ReadableName(frame), "frame window");
}

TEST(ReadableName, WhatThePageOpenedWinsOverTheClassItShares) {
    // A pop-up is a dialog like the warning box, and a frame a main-frame-like window: the role
    // the browser gave it decides.
    WindowFacts popUp = ProgramWindow("AfxFrameOrView", "Tables");
    popUp.secondaryRole = "pop-up \"tables.htm\"";
    EXPECT_EQ(ReadableName(popUp), "pop-up \"tables.htm\"");
    // A child window of the frame's class is the view inside it.
    WindowFacts child = ProgramWindow("AfxFrameOrView");
    child.topLevel = false;
    EXPECT_EQ(ReadableName(child), "main view");
    EXPECT_EQ(ReadableName(ProgramWindow("ZrSimBrowser")), "HTML control");
    // The cover window is known by its class while it is made, before the program holds it.
    EXPECT_EQ(ReadableName(ProgramWindow("PresenterClass")), "cover window");
}

TEST(ReadableName, OtherProgramsGoByTheirTitlesAndTheTaskbarsByWhatTheyAre) {
    WindowFacts taskbar;
    taskbar.className = "Shell_TrayWnd";
    EXPECT_EQ(ReadableName(taskbar), "taskbar");
    taskbar.className = "Shell_SecondaryTrayWnd";
    EXPECT_EQ(ReadableName(taskbar), "second taskbar");

    WindowFacts editor;
    editor.className = "TextEditor";
    editor.title = "notes.txt - Text Editor";
    EXPECT_EQ(ReadableName(editor), "\"notes.txt - Text Editor\"");
    // Nothing better than the class to say: the caller keeps the class.
    editor.title.clear();
    EXPECT_EQ(ReadableName(editor), "");
    // Another program's window of the browser's own class is not the browser's main frame.
    WindowFacts impostor;
    impostor.className = "AfxFrameOrView";
    EXPECT_EQ(ReadableName(impostor), "");
}

TEST(HandleInTarget, ReadsTheHandleAtTheEndOfAJournalTarget) {
    EXPECT_EQ(HandleInTarget("Shell_TrayWnd \"\" (0x10004)"), reinterpret_cast<HWND>(0x10004));
    // A title may itself hold parentheses; the handle is the last group.
    EXPECT_EQ(HandleInTarget("TextEditor \"a (0x1) b\" (0x2a0010)"),
              reinterpret_cast<HWND>(0x2a0010));
    EXPECT_EQ(HandleInTarget("HKLM\\SOFTWARE\\Policies HideFastUserSwitching"), nullptr);
    EXPECT_EQ(HandleInTarget("(no window) (0x0)"), nullptr);
    EXPECT_EQ(HandleInTarget("Thing \"\" (0x12zz)"), nullptr);
    EXPECT_EQ(HandleInTarget("Thing \"\" (0x12"), nullptr);
}

}  // namespace
}  // namespace zr::tools
