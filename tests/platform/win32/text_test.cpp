#include "platform/win32/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1250, TheSlovakLettersBeyondAsciiBecomeTheirCodePageBytes)
{
    EXPECT_EQ(toWindows1250("Nejde nájst PixelFormat."), "Nejde n\xE1jst PixelFormat.");
    EXPECT_EQ(toWindows1250("Chyba načítania obrázka."), "Chyba na\xE8\xEDtania obr\xE1zka.");
    EXPECT_EQ(toWindows1250("Chyba pri tvorbe okna."), "Chyba pri tvorbe okna.");
    EXPECT_EQ(toWindows1250(""), "");
    // A letter the code page lacks, and bytes that are no UTF-8.
    EXPECT_EQ(toWindows1250("\xE6\x97\xA5"), "?");
    EXPECT_EQ(toWindows1250("data/\xFF.BMP"), "data/?.BMP");
}

} // namespace
