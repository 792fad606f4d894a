// The effect of a drop onto a folder for the keys held, the effects the item allows and
// whether both places are on one drive.
#include "dropchoice.h"

#include <gtest/gtest.h>

namespace {

using namespace dropchoice;

struct TCase {
    const char* keys;  // "S" Shift, "C" Ctrl, "A" Alt
    unsigned allowed;
    bool sameDrive;
    unsigned expected;
};

TDropKeys KeysOf(const char* letters) {
    TDropKeys keys;
    for (const char* at = letters; *at != '\0'; ++at) {
        if (*at == 'S') keys.Shift = true;
        if (*at == 'C') keys.Control = true;
        if (*at == 'A') keys.Alt = true;
    }
    return keys;
}

TEST(DropChoice, KeysAllowedEffectsAndDrives) {
    const unsigned all = kCopy | kMove | kLink;
    const TCase cases[] = {
        // No key: move within a drive, copy across drives.
        {"", all, true, kMove},
        {"", all, false, kCopy},
        // The default falls back to what the item allows.
        {"", kCopy | kLink, true, kCopy},
        {"", kMove, false, kMove},
        {"", kLink, true, kLink},
        {"", kNone, true, kNone},
        // The keys decide whatever the drives.
        {"S", all, false, kMove},
        {"C", all, true, kCopy},
        {"A", all, true, kLink},
        {"CS", all, true, kLink},
        {"CA", all, true, kLink},
        // A key asking for an effect the item does not allow drops nothing.
        {"S", kCopy | kLink, true, kNone},
        {"C", kMove, true, kNone},
        {"A", kCopy | kMove, true, kNone},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseDropEffect(KeysOf(c.keys), c.allowed, c.sameDrive), c.expected)
            << "keys \"" << c.keys << "\" allowed " << c.allowed << " same drive " << c.sameDrive;
    }
}

}  // namespace
