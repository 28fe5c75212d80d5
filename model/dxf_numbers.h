#pragma once

#include <cstdint>
#include <string_view>

// Numbers of a DXF line, read the same whatever the user's locale. Leading
// white space is skipped and reading stops at the first character that does
// not fit; a line without a number reads as 0.

// Optional sign and decimal digits; values beyond 32 bits saturate.
int32_t parseDxfInteger(std::string_view text);

// Optional sign, digits, optional point and fraction, optional exponent,
// rounded to the nearest float; too large reads as infinity, too small as 0.
float parseDxfReal(std::string_view text);
