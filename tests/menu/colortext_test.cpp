/*
 * Checks how a colour setting's text becomes a colour value, and which colour then fills the
 * margin. The tests are tables walked in a loop, with the input added to the failure message, so
 * one bad row does not hide the others. Accepted texts are compared by their 32-bit value,
 * rejected ones by the full text of the AppError they must raise. The tests share no state and can
 * run in any order.
 */
#include "colortext.h"

#include <gtest/gtest.h>

#include "apperror.h"

TEST(StringToColor, NamesInAnyCase) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Plain colours hold red in the lowest byte and blue in the third, so clMaroon is 0x000080 and
    // clNavy 0x800000. System colours have the top bit set and the Windows colour index in the low
    // byte: clBtnFace is 0x80000000 + 15, the index COLOR_BTNFACE.
    const Case cases[] = {
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clScrollBar", 0x80000000},
        {"clBackground", 0x80000001},
        {"clActiveCaption", 0x80000002},
        {"clInactiveCaption", 0x80000003},
        {"clMenu", 0x80000004},
        {"clWindow", 0x80000005},
        {"clWindowFrame", 0x80000006},
        {"clMenuText", 0x80000007},
        {"clWindowText", 0x80000008},
        {"clCaptionText", 0x80000009},
        {"clActiveBorder", 0x8000000A},
        {"clInactiveBorder", 0x8000000B},
        {"clAppWorkSpace", 0x8000000C},
        {"clHighlight", 0x8000000D},
        {"clHighlightText", 0x8000000E},
        {"clBtnFace", 0x8000000F},
        {"clBtnShadow", 0x80000010},
        {"clGrayText", 0x80000011},
        {"clBtnText", 0x80000012},
        {"clInactiveCaptionText", 0x80000013},
        {"clBtnHighlight", 0x80000014},
        {"cl3DDkShadow", 0x80000015},
        {"cl3DLight", 0x80000016},
        {"clInfoText", 0x80000017},
        {"clInfoBk", 0x80000018},
        {"clNone", 0x1FFFFFFF},
        // Letter case does not matter.
        {"clbtnface", 0x8000000F},
        {"CLBTNFACE", 0x8000000F},
        {"ClBtNfAcE", 0x8000000F},
        {"CLNONE", 0x1FFFFFFF},
        {"clred", 0x0000FF},
        {"CL3dDKSHADOW", 0x80000015},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(c.text)), c.value) << c.text;
    }
}

TEST(StringToColor, Numbers) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Decimal texts cover the signed 32-bit range, hexadecimal ones the full unsigned range. A
    // negative number stands for its two's complement bits: -2147483633 is 4294967296 - 2147483633
    // = 2147483663, which is 0x8000000F. Blanks and tabs may come before a number.
    const Case cases[] = {
        {"0", 0},
        {"255", 0x0000FF},  // red is the lowest byte
        {"+255", 0x0000FF},
        {"-1", 0xFFFFFFFF},
        {"16711680", 0xFF0000},  // pure blue
        {"2147483647", 0x7FFFFFFF},
        {"-2147483648", 0x80000000},
        {"-2147483633", 0x8000000F},  // clBtnFace as a decimal number
        {"0012", 12},
        {"$FF", 0x0000FF},
        {"$ff0000", 0xFF0000},
        {"xFF", 0xFF},
        {"XfF", 0xFF},
        {"0xFF0000", 0xFF0000},
        {"0XC0C0C0", 0xC0C0C0},
        {"$80000010", 0x80000010},
        {"0xFFFFFFFF", 0xFFFFFFFF},
        {"$00000000FF", 0xFF},  // leading zeros do not count against 32 bits
        {"  42", 42},
        {"\t$10", 16},
        {"   0x1FFFFFFF", 0x1FFFFFFF},
    };
    for (const Case& c : cases) {
        // The cast compares bit patterns, so -1 matches 0xFFFFFFFF whatever the sign of the colour
        // type.
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(c.text)), c.value) << c.text;
    }
}

TEST(StringToColor, BadTextsName) {
    // Near misses of the accepted forms. Blanks before a number are allowed, but not before a
    // name, nor after either. A sign goes with decimal digits only. 2147483648 is one too many for
    // a decimal although the same bits are fine in hexadecimal, and $100000000 needs 33 bits. The
    // last text is a digit outside ASCII.
    const char* const cases[] = {
        "",     " ",    "clRedd",     "cl Red",      " clRed",     "clRed ",      "red",
        "12 ",  "1 2",  "12a",        "+",           "-",          "+-1",         "--1",
        "$",    "x",    "0x",         "$G",          "0xFG",       "-$FF",        "+0x10",
        "$ FF", "0x 1", "$100000000", "0x1FFFFFFFF", "2147483648", "-2147483649", "99999999999999999999",
        "1e3",  "1.5",  "#FF0000",    "0b101",       "٣",
    };
    for (const char* text : cases) {
        try {
            StringToColor(text);
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << "accepted: '" << text << "'";
        } catch (const AppError& e) {
            // The text is quoted exactly as given, blanks included; the empty text gives two
            // quotes with nothing between.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// The error text quotes at most the first 64 characters of a long text, and "..." after
// them, so that the message box fits the screen; up to 64 it quotes the text whole.
TEST(StringToColor, LongTextsQuotedBounded) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The first two rows sit on either side of the limit: 64 characters stay whole, 65 lose one
    // and gain the dots. In the last row the 5 letters and 59 of the blanks make up the 64, so
    // blanks count and are not trimmed.
    const Case cases[] = {
        {std::string(64, 'z'), std::string(64, 'z')},
        {std::string(65, 'z'), std::string(64, 'z') + "..."},
        {std::string(100000, 'a'), std::string(64, 'a') + "..."},
        {"clRed" + std::string(1000000, ' '), "clRed" + std::string(59, ' ') + "..."},
    };
    for (const Case& c : cases) {
        try {
            StringToColor(c.text);
            ADD_FAILURE() << "accepted a text of " << c.text.size();
        } catch (const AppError& e) {
            // Only the length is printed, since the text itself may be a million characters long.
            EXPECT_EQ(std::string(e.what()), "'" + c.quoted + "' is not a valid integer value")
                << c.text.size();
        }
    }
}

// Under high contrast the margin above the built-in picture takes the menu's system
// colour; a picture of the user's own keeps its colour, and the other themes keep the
// settings' colour whatever it is.
TEST(BannerFillColor, HighContrastFillsWithTheMenuColourUnlessAPictureIsSet) {
    struct Case {
        TColor color;
        bool userPicture;
        TMenuTheme theme;
        TColor expected;
    };
    const TColor red = 0x0000FF;
    // Only the third row changes the colour. The last one shows that a system colour chosen along
    // with the user's picture is kept too, not replaced by the menu's.
    const Case cases[] = {
        {clWhite, false, TMenuTheme::Light, clWhite},
        {clWhite, false, TMenuTheme::Dark, clWhite},
        {clWhite, false, TMenuTheme::HighContrast, clMenu},
        {red, true, TMenuTheme::Light, red},
        {red, true, TMenuTheme::Dark, red},
        {red, true, TMenuTheme::HighContrast, red},
        {clBtnShadow, true, TMenuTheme::HighContrast, clBtnShadow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BannerFillColor(c.color, c.userPicture, c.theme), c.expected)
            << std::hex << c.color << " " << c.userPicture << " " << static_cast<int>(c.theme);
    }
    // Ties the constant to the value that the name "clMenu" gives in the table of names: the top
    // bit plus index 4, COLOR_MENU.
    EXPECT_EQ(clMenu, static_cast<TColor>(0x80000004u));
}
