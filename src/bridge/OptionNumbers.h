// The numbers of the pop-up and frame option texts: sizes in pixels, or in percent of the
// screen. Windows keeps them in 32 bits; so do these, holding a number that does not fit at the
// nearest end of the range rather than letting it wrap.
#pragma once

#include <string_view>

namespace zr {

// The runtime's atol on a 32-bit long: blanks, an optional sign, decimal digits; 0 when there
// are none.
long LeadingNumber(std::string_view text);

// `number` percent of `whole` pixels, in whole pixels per percent (whole / 100, truncating).
long PercentOf(long number, int whole);

}  // namespace zr
