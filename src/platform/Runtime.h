// The parts of the C runtime that differ between platforms: the pseudo-random generator, time
// conversion and formatting, the locale, and the processor's identification.
#pragma once

#include <ctime>

#include "platform/Types.h"

namespace zr {

// The Microsoft C runtime's generator (seed 1 until srand, results 0 to 0x7FFF), on every
// platform.
int rand();
void srand(unsigned seed);

// 64-bit seconds since 1970, UTC; the conversions return null when the time cannot be converted.
std::int64_t _time64(std::int64_t* result);
std::tm* _gmtime64(const std::int64_t* time);
std::tm* _localtime64(const std::int64_t* time);
// strftime as the Microsoft C runtime formats in its "C" locale ("%c" is "%m/%d/%y %H:%M:%S").
// Call it as zr::strftime: a std::tm argument also brings std::strftime into an unqualified call.
std::size_t strftime(char* buffer, std::size_t size, const char* format, const std::tm* time);

// setlocale with the Microsoft C runtime's locale names ("English_United States") and category
// numbers. The C library's LC_* macros have other values on Linux, so these have names of their
// own; on Windows they equal LC_ALL ... LC_TIME.
inline constexpr int CRT_LC_ALL = 0;
inline constexpr int CRT_LC_COLLATE = 1;
inline constexpr int CRT_LC_CTYPE = 2;
inline constexpr int CRT_LC_MONETARY = 3;
inline constexpr int CRT_LC_NUMERIC = 4;
inline constexpr int CRT_LC_TIME = 5;
inline constexpr int CRT_LC_MAX = CRT_LC_TIME;
char* setlocale(int category, const char* locale);

// The processor's identification (the cpuid instruction): registers eax, ebx, ecx, edx.
void ReadCpuId(int leaf, int registers[4]);

}  // namespace zr
