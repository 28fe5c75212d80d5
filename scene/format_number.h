#pragma once

// Writes value with four significant digits, the way the status rows show
// numbers: fixed form from 0.1 to below 10000 ("0.25", "16.67", "100.",
// "1235"), exponent form with a signed three-digit exponent otherwise
// ("5.e-002", "1.235e+004"). Zeros at the end of the digits after a point are
// dropped; the point stays. The digits are the exact value rounded half up to
// 17 significant digits, and those rounded half up to four.
//
// buffer holds at least 12 chars: the text is at most 11 plus the terminating
// zero. Negative zero is written "0.". Meant for finite values; infinities and
// NaN come out as std::to_chars spells them ("inf", "-inf", "nan"). Allocates
// nothing, so it can run every frame.
void formatNumber4(double value, char* buffer);
