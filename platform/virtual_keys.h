#pragma once

// Windows virtual-key codes: the indices of the key table.
namespace vk {
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;  // '0' to '9' are 48 to 57
constexpr int LetterA = 65; // 'A' to 'Z' are 65 to 90
constexpr int NumpadPlus = 107;
constexpr int NumpadMinus = 109;
constexpr int F1 = 112;

constexpr int letter(char upper) { return upper; }
constexpr int digit(int d) { return Digit0 + d; }
} // namespace vk
