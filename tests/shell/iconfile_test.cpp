// The icon-file directory check: sound files of both kinds pass, every damaged one of
// the table fails, and only an icon file's header counts as one.
#include "iconfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "iconfile_cases.h"
#include "programfile_cases.h"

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

// --- Programs and libraries

namespace {

bool ProgramSound(const Bytes& file) { return ProgramResourcesAreSound(file.data(), file.size()); }

}  // namespace

TEST(ProgramFile, SoundPrograms) {
    const Bytes made = programcases::MadeProgram();
    EXPECT_TRUE(ProgramSound(made));
    EXPECT_TRUE(ProgramSound(programcases::MadeProgram(0x0000E0, true))) << "32-bit headers";
    Bytes overlay = made;
    overlay.resize(overlay.size() + 5000, 0xAA);
    EXPECT_TRUE(ProgramSound(overlay)) << "data after the last section";

    // Without resources the reader finds no icon and reads nothing more.
    const programcases::Layout l = programcases::Locate(made);
    Bytes noTree = made;
    iconcases::Put32(noTree, l.resourceField, 0);
    EXPECT_TRUE(ProgramSound(noTree)) << "resource directory empty";
    Bytes fewDirectories = made;
    iconcases::Put32(fewDirectories, l.resourceField - 2 * 8 - 4, 2);
    EXPECT_TRUE(ProgramSound(fewDirectories)) << "two data directories only";
}

// Every damaged copy fails, and the same damage in the 32-bit form.
TEST(ProgramFile, DamagedTable) {
    for (bool pe32 : {false, true}) {
        for (const programcases::Case& c :
             programcases::DamagedPrograms(programcases::MadeProgram(0xE00000, pe32))) {
            EXPECT_FALSE(ProgramSound(c.bytes)) << c.name << (pe32 ? " (32-bit)" : "");
        }
    }
}

// The check reads only what the file holds, through the reader it is given; a read that
// fails fails the check.
TEST(ProgramFile, ReadsWithinTheFile) {
    const Bytes made = programcases::MadeProgram();
    std::uint64_t furthest = 0;
    const auto reader = [&](std::uint64_t offset, std::size_t size, std::uint8_t* out) {
        EXPECT_LE(offset + size, made.size());
        furthest = std::max<std::uint64_t>(furthest, offset + size);
        std::copy(made.begin() + static_cast<long>(offset), made.begin() + static_cast<long>(offset + size),
                  out);
        return true;
    };
    EXPECT_TRUE(ProgramResourcesAreSound(made.size(), reader));
    EXPECT_EQ(furthest, made.size()) << "the tree's section is read to its end";
    EXPECT_FALSE(ProgramResourcesAreSound(made.size(),
                                          [](std::uint64_t, std::size_t, std::uint8_t*) { return false; }));
    // The size given bounds every read: one byte less and the tree's section no longer fits.
    EXPECT_FALSE(ProgramResourcesAreSound(made.size() - 1, reader));
}

TEST(ProgramFile, StartsLikeProgramFile) {
    EXPECT_TRUE(StartsLikeProgramFile(reinterpret_cast<const std::uint8_t*>("MZ"), 2));
    EXPECT_FALSE(StartsLikeProgramFile(reinterpret_cast<const std::uint8_t*>("ZM"), 2));
    EXPECT_FALSE(StartsLikeProgramFile(reinterpret_cast<const std::uint8_t*>("M"), 1));
    EXPECT_FALSE(StartsLikeProgramFile(nullptr, 0));
}
