// The icon-file directory check: sound files of both kinds pass, every damaged one of
// the table fails, and only an icon file's header counts as one.
#include "iconfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "iconfile_cases.h"

namespace {

using iconcases::Bytes;

bool Sound(const Bytes& file) { return IconFileDirectoryIsSound(file.data(), file.size(), file.size()); }

}  // namespace

TEST(IconFile, SoundFiles) {
    const Bytes icon = iconcases::SolidIcon(0x0000E0);
    EXPECT_TRUE(Sound(icon));
    EXPECT_TRUE(Sound(iconcases::SolidIcon(0x00C000, 2))) << "a cursor file";
    Bytes trailing = icon;
    trailing.resize(trailing.size() + 1000, 0x55);
    EXPECT_TRUE(Sound(trailing)) << "bytes after the last image";
    // The images in the other order: offsets need not rise with the entries.
    Bytes swapped = icon;
    std::swap_ranges(swapped.begin() + 6 + 8, swapped.begin() + 6 + 16, swapped.begin() + 6 + 16 + 8);
    EXPECT_TRUE(Sound(swapped));
    // A head shorter than the file is enough when it holds the whole directory.
    EXPECT_TRUE(IconFileDirectoryIsSound(icon.data(), 6 + 2 * 16, icon.size()));
}

TEST(IconFile, DamagedTable) {
    for (const iconcases::Case& c : iconcases::DamagedIcons()) {
        EXPECT_FALSE(Sound(c.bytes)) << c.name;
    }
}

TEST(IconFile, HeadAndFileSizeDisagree) {
    const Bytes icon = iconcases::SolidIcon(0x0000E0);
    // The file is shorter than it looked when its head was read: the images no longer fit.
    EXPECT_FALSE(IconFileDirectoryIsSound(icon.data(), 6 + 2 * 16, 100));
    // A head that does not hold the whole directory.
    EXPECT_FALSE(IconFileDirectoryIsSound(icon.data(), 6 + 16, icon.size()));
    // A head longer than the file's size.
    EXPECT_FALSE(IconFileDirectoryIsSound(icon.data(), icon.size(), 6 + 2 * 16));
}

TEST(IconFile, StartsLikeIconFile) {
    struct Case {
        const char* name;
        Bytes head;
        bool icon;
    };
    const Case cases[] = {
        {"icon", {0, 0, 1, 0, 2, 0}, true},
        {"cursor", {0, 0, 2, 0}, true},
        {"type 3", {0, 0, 3, 0, 1, 0}, false},
        {"reserved word set", {1, 0, 1, 0, 1, 0}, false},
        {"program file", {'M', 'Z', 0x90, 0}, false},
        {"three bytes", {0, 0, 1}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsLikeIconFile(c.head.data(), c.head.size()), c.icon) << c.name;
    }
}
