// The text of the error message box: a "." only after characters that come after "."
// in character order.
#include "errortext.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* message;
    const char* shown;
};

const Case kCases[] = {
    {"Cannot open file C:\\x.bmp", "Cannot open file C:\\x.bmp."},       // letter
    {"Invalid data type for 'Color'", "Invalid data type for 'Color'"},  // closing quote
    {"'x' is not a valid integer value", "'x' is not a valid integer value."},
    {"Failed!", "Failed!"},                    // "!" comes before "."
    {"Ends with a dot.", "Ends with a dot."},  // "." itself: not after
    {"Code 42", "Code 42."},                   // digit
    {"(bracket)", "(bracket)"},                // ")" comes before "."
    {"slash/", "slash/."},                     // "/" comes right after "."
    {"comma,", "comma,"},                      // "," comes before "."
    {"dash-", "dash-"},                        // "-" comes before "."
    {"Gr\xFC\xDF", "Gr\xFC\xDF."},             // upper half of the code page counts as after
    // UTF-8: every character outside ASCII counts as after, in any script.
    {"Gr\u00fc\u00df", "Gr\u00fc\u00df."},
    {"'\u6771\u4eac'", "'\u6771\u4eac'"},  // the quote decides
    {"\u041f\u0440\u0438\u0432\u0435\u0442", "\u041f\u0440\u0438\u0432\u0435\u0442."},
    {"\u05e9\u05dc\u05d5\u05dd", "\u05e9\u05dc\u05d5\u05dd."},  // right-to-left
    {"smile \U0001F600", "smile \U0001F600."},                  // beyond U+FFFF
    {"wait\u2026", "wait\u2026."},                              // punctuation outside ASCII too, as 0x85 was
    {"", ""},                                                   // nothing to look at
    {" ", " "},
};

TEST(ErrorBoxText, DotRule) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: " << c.message;
    }
}

}  // namespace
