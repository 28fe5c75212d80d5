#pragma once

#include <string>

// The program's texts are UTF-8; the ANSI calls of Windows take the
// central European code page, Windows-1250. Letters it lacks become '?'.
std::string toWindows1250(const char* utf8);
