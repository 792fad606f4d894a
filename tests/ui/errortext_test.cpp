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
    {"", ""},                                  // nothing to look at
    {" ", " "},
};

TEST(ErrorBoxText, DotRule) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: " << c.message;
    }
}

}  // namespace
