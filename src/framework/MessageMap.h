// Message-map entries. A class lists what it handles in one table, one line per entry, with its
// base class's map named explicitly; the first matching entry wins, and the base maps are
// searched only after the class's own:
//
//     static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
//         ON_WM_CREATE<&CMainFrame::OnCreate>(),
//         ON_COMMAND<&CMainFrame::OnBack>(ID_NAVIGATE_BACK),
//         ON_UPDATE_COMMAND_UI<&CMainFrame::OnUpdateBack>(ID_NAVIGATE_BACK),
//         ON_WM_CLOSE<&CMainFrame::OnClose>(),
//     };
//     static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
//     const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
//
// The handler's signature for each kind is listed with the crackers (MessageCrackers.h).
#pragma once

#include "framework/AfxRes.h"
#include "framework/MessageCrackers.h"

namespace zr {

namespace afx {

constexpr AFX_MSGMAP_ENTRY WindowMessage(UINT message, AFX_PMSG cracker) {
    return {message, 0, 0, 0, 0, cracker};
}

constexpr AFX_MSGMAP_ENTRY Routed(UINT message, int code, UINT first, UINT last, AFX_PMSG cracker) {
    return {message, static_cast<UINT>(code), first, last, 0, cracker};
}

}  // namespace afx

// --- Window messages -----------------------------------------------------------------------------
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_CREATE() {
    return afx::WindowMessage(WM_CREATE, &afx::CrackCreate<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_DESTROY() {
    return afx::WindowMessage(WM_DESTROY, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_NCDESTROY() {
    return afx::WindowMessage(WM_NCDESTROY, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_CLOSE() {
    return afx::WindowMessage(WM_CLOSE, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_PAINT() {
    return afx::WindowMessage(WM_PAINT, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_SIZE() {
    return afx::WindowMessage(WM_SIZE, &afx::CrackSize<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_MOVE() {
    return afx::WindowMessage(WM_MOVE, &afx::CrackMove<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_TIMER() {
    return afx::WindowMessage(WM_TIMER, &afx::CrackTimer<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_SHOWWINDOW() {
    return afx::WindowMessage(WM_SHOWWINDOW, &afx::CrackShowWindow<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_CONTEXTMENU() {
    return afx::WindowMessage(WM_CONTEXTMENU, &afx::CrackContextMenu<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_DRAWITEM() {
    return afx::WindowMessage(WM_DRAWITEM, &afx::CrackDrawItem<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_LBUTTONDOWN() {
    return afx::WindowMessage(WM_LBUTTONDOWN, &afx::CrackMouse<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_LBUTTONUP() {
    return afx::WindowMessage(WM_LBUTTONUP, &afx::CrackMouse<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_KEYDOWN() {
    return afx::WindowMessage(WM_KEYDOWN, &afx::CrackKey<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_KEYUP() {
    return afx::WindowMessage(WM_KEYUP, &afx::CrackKey<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_SETFOCUS() {
    return afx::WindowMessage(WM_SETFOCUS, &afx::CrackFocus<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_WM_KILLFOCUS() {
    return afx::WindowMessage(WM_KILLFOCUS, &afx::CrackFocus<Handler>);
}
// Any message, with its raw parameters: LRESULT Handler(WPARAM, LPARAM).
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_MESSAGE(UINT message) {
    return afx::WindowMessage(message, &afx::CrackRaw<Handler>);
}

// --- Commands, routed through OnCmdMsg -----------------------------------------------------------
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_COMMAND(UINT id) {
    return afx::Routed(WM_COMMAND, CN_COMMAND, id, id, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_COMMAND_RANGE(UINT first, UINT last) {
    return afx::Routed(WM_COMMAND, CN_COMMAND, first, last, &afx::CrackCommandRange<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_UPDATE_COMMAND_UI(UINT id) {
    return afx::Routed(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, &afx::CrackUpdate<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_UPDATE_COMMAND_UI_RANGE(UINT first, UINT last) {
    return afx::Routed(WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, &afx::CrackUpdate<Handler>);
}
// A control's WM_COMMAND notification with this code: void Handler().
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_CONTROL(WORD code, UINT id) {
    return afx::Routed(WM_COMMAND, code, id, id, &afx::CrackVoid<Handler>);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_BN_CLICKED(UINT id) {
    return ON_CONTROL<Handler>(BN_CLICKED, id);
}
// A WM_NOTIFY notification with this code from the control with this id.
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_NOTIFY(UINT code, UINT id) {
    return afx::Routed(WM_NOTIFY, static_cast<int>(LOWORD(code)), id, id,
                       &afx::CrackNotify<Handler>);
}
// An event (by its dispatch id) of the hosted control with this id.
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY ON_EVENT(UINT controlId, LONG dispId) {
    return {AFX_EVENT_ENTRY, static_cast<UINT>(CN_EVENT), controlId, controlId,
            dispId,          &afx::CrackEvent<Handler>};
}

}  // namespace zr
