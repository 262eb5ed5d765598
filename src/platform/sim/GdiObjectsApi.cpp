// Drawing objects on the simulated desktop: stock objects, fonts, brushes, selection into
// device contexts, deletion and descriptions (GetObjectA).
#include <algorithm>
#include <cstring>

#include "platform/Gdi.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/SeamCall.h"

namespace zr {

using sim::SeamCall;

namespace {

constexpr WORD kSinglePlane = 1;

BITMAP DescribeBitmap(const sim::BitmapObject& bitmap) {
    BITMAP description{};
    description.bmWidth = bitmap.width;
    description.bmHeight = bitmap.height;
    description.bmWidthBytes = bitmap.stride;
    description.bmPlanes = kSinglePlane;
    description.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
    // Only a section's bits are the program's to see.
    description.bmBits =
        bitmap.dibSection ? const_cast<std::uint8_t*>(bitmap.bits.data()) : nullptr;
    return description;
}

DIBSECTION DescribeSection(const sim::BitmapObject& bitmap) {
    DIBSECTION section{};
    section.dsBm = DescribeBitmap(bitmap);
    BITMAPINFOHEADER& header = section.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bitmap.width;
    header.biHeight = bitmap.topDown ? -bitmap.height : bitmap.height;
    header.biPlanes = kSinglePlane;
    header.biBitCount = static_cast<WORD>(bitmap.bitsPerPixel);
    header.biSizeImage = static_cast<DWORD>(bitmap.bits.size());
    header.biClrUsed = static_cast<DWORD>(bitmap.colourTable.size());
    return section;
}

// Copies `value` into the caller's buffer: its size when there is no buffer, the bytes copied
// otherwise (as many as the buffer takes).
template <typename Value>
int CopyOut(const Value& value, int size, LPVOID buffer) {
    if (buffer == nullptr) {
        return static_cast<int>(sizeof(Value));
    }
    const int copied = std::min(size, static_cast<int>(sizeof(Value)));
    if (copied <= 0) {
        return 0;
    }
    std::memcpy(buffer, &value, static_cast<std::size_t>(copied));
    return copied;
}

HFONT AddFont(sim::Desktop& desktop, const LOGFONTA& font) {
    return static_cast<HFONT>(desktop.gdiObjects().Add(sim::GdiObject{sim::FontObject{font}}));
}

}  // namespace

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    SeamCall call("SelectObject");
    if (call.desktop().deviceContexts().Find(dc) == nullptr ||
        call.desktop().gdiObjects().Find(object) == nullptr) {
        return call.Fail<HGDIOBJ>(ERROR_INVALID_HANDLE, nullptr);
    }
    return call.desktop().deviceContexts().Select(dc, object);
}

BOOL DeleteObject(HGDIOBJ object) {
    SeamCall call("DeleteObject");
    sim::Desktop& desktop = call.desktop();
    DWORD error = ERROR_SUCCESS;
    if (!desktop.gdiObjects().Delete(object, error)) {
        return error != ERROR_SUCCESS ? call.Fail<BOOL>(error, FALSE) : FALSE;
    }
    desktop.drawings().ForgetBitmap(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    SeamCall call("GetStockObject");
    return call.desktop().gdiObjects().Stock(index);
}

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    SeamCall call("GetObjectA");
    const sim::GdiObject* found = call.desktop().gdiObjects().Find(object);
    if (found == nullptr || size < 0) {
        return call.Fail<int>(ERROR_INVALID_HANDLE, 0);
    }
    if (const sim::BitmapObject* bitmap = found->Bitmap()) {
        // A section is described in full when the buffer takes a DIBSECTION.
        if (bitmap->dibSection &&
            (buffer == nullptr || size >= static_cast<int>(sizeof(DIBSECTION)))) {
            return CopyOut(DescribeSection(*bitmap), size, buffer);
        }
        if (buffer != nullptr && size < static_cast<int>(sizeof(BITMAP))) {
            return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
        }
        return CopyOut(DescribeBitmap(*bitmap), size, buffer);
    }
    if (const sim::FontObject* font = found->Font()) {
        return CopyOut(font->logFont, size, buffer);
    }
    // Brushes would be described by LOGBRUSH, which the program does not ask for.
    return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    SeamCall call("CreateFontA");
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr) {
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return AddFont(call.desktop(), font);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    SeamCall call("CreateFontIndirectA");
    if (font == nullptr) {
        return call.Fail<HFONT>(ERROR_INVALID_PARAMETER, nullptr);
    }
    LOGFONTA copy = *font;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return AddFont(call.desktop(), copy);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    SeamCall call("CreateSolidBrush");
    return static_cast<HBRUSH>(
        call.desktop().gdiObjects().Add(sim::GdiObject{sim::BrushObject{color, false}}));
}

}  // namespace zr
