// Conversion between code pages and UTF-16 (kernel32).
#include "platform/Text.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wideLength) {
    return ::MultiByteToWideChar(codePage, flags, text, length, ToWindows(wide), wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR text,
                        int length, LPCSTR defaultChar, BOOL* usedDefaultChar) {
    return ::WideCharToMultiByte(codePage, flags, ToWindows(wide), wideLength, text, length,
                                 defaultChar, usedDefaultChar);
}

}  // namespace zr
