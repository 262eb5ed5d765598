// The C runtime's generator, time conversion and formatting, the locale (msvcrt), and the
// processor's identification.
#include "platform/Runtime.h"

#include <cpuid.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "platform/win32/Conversions.h"

namespace zr {

// msvcrt's own generator is the one the seam promises (seed 1, results 0 to 0x7FFF).
int rand() {
    return ::rand();
}

void srand(unsigned seed) {
    ::srand(seed);
}

static_assert(std::is_same_v<std::int64_t, ::__time64_t>, "64-bit time is the same type");

std::int64_t _time64(std::int64_t* result) {
    return ::_time64(result);
}

std::tm* _gmtime64(const std::int64_t* time) {
    return ::_gmtime64(time);
}

std::tm* _localtime64(const std::int64_t* time) {
    return ::_localtime64(time);
}

std::size_t strftime(char* buffer, std::size_t size, const char* format, const std::tm* time) {
    return ::strftime(buffer, size, format, time);
}

char* setlocale(int category, const char* locale) {
    return ::setlocale(category, locale);
}

void ReadCpuId(int leaf, int registers[4]) {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid_count(static_cast<unsigned>(leaf), 0, eax, ebx, ecx, edx);
    registers[0] = static_cast<int>(eax);
    registers[1] = static_cast<int>(ebx);
    registers[2] = static_cast<int>(ecx);
    registers[3] = static_cast<int>(edx);
}

}  // namespace zr
