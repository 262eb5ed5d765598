// Painting, device contexts, drawing objects and text (gdi32, and user32's painting calls).
#include "platform/Gdi.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::FromWindows;
using win32::ToWindows;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    return FromWindows<HDC>(::BeginPaint(ToWindows(hwnd), ToWindows(paint)));
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    return ::EndPaint(ToWindows(hwnd), ToWindows(paint));
}

HDC GetDC(HWND hwnd) {
    return FromWindows<HDC>(::GetDC(ToWindows(hwnd)));
}

int ReleaseDC(HWND hwnd, HDC dc) {
    return ::ReleaseDC(ToWindows(hwnd), ToWindows(dc));
}

HDC CreateCompatibleDC(HDC dc) {
    return FromWindows<HDC>(::CreateCompatibleDC(ToWindows(dc)));
}

BOOL DeleteDC(HDC dc) {
    return ::DeleteDC(ToWindows(dc));
}

// HGDIOBJ is an untyped pointer on both sides.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return ::SelectObject(ToWindows(dc), object);
}

BOOL DeleteObject(HGDIOBJ object) {
    return ::DeleteObject(object);
}

HGDIOBJ GetStockObject(int index) {
    return ::GetStockObject(index);
}

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    return ::GetObjectA(object, size, buffer);
}

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop) {
    return ::BitBlt(ToWindows(dest), x, y, cx, cy, ToWindows(source), x1, y1, rop);
}

int SetBkMode(HDC dc, int mode) {
    return ::SetBkMode(ToWindows(dc), mode);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    return ::SetTextColor(ToWindows(dc), color);
}

UINT SetTextAlign(HDC dc, UINT align) {
    return ::SetTextAlign(ToWindows(dc), align);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    return FromWindows<HFONT>(::CreateFontA(height, width, escapement, orientation, weight, italic,
                                            underline, strikeOut, charSet, outPrecision,
                                            clipPrecision, quality, pitchAndFamily, faceName));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    return FromWindows<HFONT>(::CreateFontIndirectA(ToWindows(font)));
}

int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
    return ::DrawTextA(ToWindows(dc), text, length, ToWindows(rect), format);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    return ::GetTextExtentPoint32A(ToWindows(dc), text, length, ToWindows(size));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return FromWindows<HBRUSH>(::CreateSolidBrush(color));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return ::FillRect(ToWindows(dc), ToWindows(rect), ToWindows(brush));
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    return ::DrawEdge(ToWindows(dc), ToWindows(rect), edge, flags);
}

int SetGraphicsMode(HDC dc, int mode) {
    return ::SetGraphicsMode(ToWindows(dc), mode);
}

BOOL SetWorldTransform(HDC dc, const XFORM* transform) {
    return ::SetWorldTransform(ToWindows(dc), ToWindows(transform));
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    return ::DPtoLP(ToWindows(dc), ToWindows(points), count);
}

}  // namespace zr
