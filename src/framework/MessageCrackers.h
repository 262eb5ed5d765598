// The crackers: each decodes one kind of delivery once and calls its handler with typed
// arguments, so that no handler unpacks bits. How each message's parameters are decoded:
//
//   message            handler                                   decoding
//   WM_CREATE          int  OnCreate(CREATESTRUCTA* cs)          cs = lParam; 0 goes on, -1 fails
//   WM_DESTROY         void OnDestroy()
//   WM_NCDESTROY       void OnNcDestroy()
//   WM_CLOSE           void OnClose()
//   WM_PAINT           void OnPaint()
//   WM_SIZE            void OnSize(UINT type, int cx, int cy)    type = wParam (SIZE_*),
//                                                                cx = LOWORD(lParam),
//                                                                cy = HIWORD(lParam)
//   WM_MOVE            void OnMove(int x, int y)                 x, y = signed LOWORD, HIWORD of
//                                                                lParam (client-area origin)
//   WM_TIMER           void OnTimer(UINT_PTR id)                 id = wParam
//   WM_SHOWWINDOW      void OnShowWindow(BOOL show, UINT status) show = wParam, status = lParam
//   WM_CONTEXTMENU     void OnContextMenu(CWnd* or HWND, POINT)  window = wParam; point = signed
//                                                                LOWORD, HIWORD of lParam, in
//                                                                screen coordinates ((-1, -1)
//                                                                when the keyboard asked)
//   WM_DRAWITEM        void OnDrawItem(int id, DRAWITEMSTRUCT*)  id = wParam (0: a menu),
//                                                                item = lParam; answers TRUE
//   WM_LBUTTONDOWN/UP  void On...(UINT flags, POINT point)       flags = wParam (MK_*); point =
//                                                                signed LOWORD, HIWORD of lParam,
//                                                                client coordinates
//   WM_KEYDOWN/UP      void On...(UINT key, UINT repeat,         key = wParam, repeat =
//                                 UINT flags)                    LOWORD(lParam), flags =
//                                                                HIWORD(lParam) (scan code,
//                                                                extended, previous, transition)
//   WM_SETFOCUS        void OnSetFocus(CWnd* previous)           previous = wParam
//   WM_KILLFOCUS       void OnKillFocus(CWnd* next)              next = wParam
//   any message        LRESULT Handler(WPARAM, LPARAM)           as delivered
//
//   routed to command targets (OnCmdMsg):
//   command            void OnCommand()
//   command range      void OnCommandRange(UINT id)              id = the command's id
//   update request     void OnUpdate(CCmdUI* cmdUI)              cmdUI = the routing's extra data
//   WM_NOTIFY          void OnNotify(NMHDR* header, LRESULT* result)
//   control event      void OnEvent(AFX_EVENT& event)
#pragma once

#include <type_traits>

#include "framework/MessageMapTypes.h"

namespace zr {

class CWnd;

// The window object of a handle (a temporary one for a window without its own object).
CWnd* AfxWndFromHandle(HWND hwnd);

namespace afx {

template <class Member>
struct HandlerTraits;
template <class Class, class Result, class... Arguments>
struct HandlerTraits<Result (Class::*)(Arguments...)> {
    using ClassType = Class;
};

// The target as the handler's class; the map that names the handler belongs to that class or
// one derived from it, so the target is one.
template <auto Handler>
auto& Target(CCmdTarget& target) {
    return static_cast<typename HandlerTraits<decltype(Handler)>::ClassType&>(target);
}

inline POINT PointOf(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

template <auto Handler>
void CrackCreate(CCmdTarget& target, AFX_MSGCALL& call) {
    call.result = (Target<Handler>(target).*Handler)(reinterpret_cast<CREATESTRUCTA*>(call.lParam));
}

template <auto Handler>
void CrackVoid(CCmdTarget& target, AFX_MSGCALL& /*call*/) {
    (Target<Handler>(target).*Handler)();
}

template <auto Handler>
void CrackSize(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<UINT>(call.wParam), LOWORD(call.lParam),
                                       HIWORD(call.lParam));
}

template <auto Handler>
void CrackMove(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam));
}

template <auto Handler>
void CrackTimer(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<UINT_PTR>(call.wParam));
}

template <auto Handler>
void CrackShowWindow(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<BOOL>(call.wParam),
                                       static_cast<UINT>(call.lParam));
}

// The other window of a message, as the handler takes it: a handle or a window object.
template <class Parameter>
Parameter WindowArgument(WPARAM value) {
    const HWND hwnd = reinterpret_cast<HWND>(value);
    if constexpr (std::is_same_v<Parameter, HWND>) {
        return hwnd;
    } else {
        return hwnd != nullptr ? AfxWndFromHandle(hwnd) : nullptr;
    }
}

template <class Member>
struct FirstParameter;
template <class Class, class Result, class First, class... Rest>
struct FirstParameter<Result (Class::*)(First, Rest...)> {
    using Type = First;
};

template <auto Handler>
void CrackContextMenu(CCmdTarget& target, AFX_MSGCALL& call) {
    using Window = typename FirstParameter<decltype(Handler)>::Type;
    (Target<Handler>(target).*Handler)(WindowArgument<Window>(call.wParam), PointOf(call.lParam));
}

template <auto Handler>
void CrackFocus(CCmdTarget& target, AFX_MSGCALL& call) {
    using Window = typename FirstParameter<decltype(Handler)>::Type;
    (Target<Handler>(target).*Handler)(WindowArgument<Window>(call.wParam));
}

template <auto Handler>
void CrackDrawItem(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<int>(call.wParam),
                                       reinterpret_cast<DRAWITEMSTRUCT*>(call.lParam));
    call.result = TRUE;
}

template <auto Handler>
void CrackMouse(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<UINT>(call.wParam), PointOf(call.lParam));
}

template <auto Handler>
void CrackKey(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<UINT>(call.wParam), LOWORD(call.lParam),
                                       HIWORD(call.lParam));
}

template <auto Handler>
void CrackRaw(CCmdTarget& target, AFX_MSGCALL& call) {
    call.result = (Target<Handler>(target).*Handler)(call.wParam, call.lParam);
}

template <auto Handler>
void CrackCommandRange(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(call.nID);
}

template <auto Handler>
void CrackUpdate(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(static_cast<CCmdUI*>(call.pExtra));
}

template <auto Handler>
void CrackNotify(CCmdTarget& target, AFX_MSGCALL& call) {
    auto* notify = static_cast<AFX_NOTIFY*>(call.pExtra);
    (Target<Handler>(target).*Handler)(notify->pNMHDR, notify->pResult);
}

template <auto Handler>
void CrackEvent(CCmdTarget& target, AFX_MSGCALL& call) {
    (Target<Handler>(target).*Handler)(*static_cast<AFX_EVENT*>(call.pExtra));
}

}  // namespace afx
}  // namespace zr
