#include <gtest/gtest.h>

#include "cstring.h"
#include "designator.h"

TEST(SplitText, Table) {
    struct Case { const char* text; TStringArray fields; };
    const Case cases[] = {
        {"", {}}, {"ab", {"ab"}}, {"ab/cd", {"ab", "cd"}}, {"ab/", {"ab"}}, {"/ab", {"", "ab"}},
        {"ab//cd", {"ab", "", "cd"}}, {"/", {""}}, {"//", {"", ""}}, {"ab/cd/", {"ab", "cd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitText(c.text, '/'), c.fields) << "text: " << c.text;
}
