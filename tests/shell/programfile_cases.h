#pragma once
// Program files for the resource check: a small sound one made here (one red icon, its
// icon group and a named resource), and damaged copies of any sound program, this one or
// a real one. Shared by the native check test and the tests under Wine, which write them
// to files and read real programs.
#include <cstdint>
#include <string>
#include <vector>

#include "iconfile_cases.h"

namespace programcases {

using iconcases::Bytes;
using iconcases::Get32;
using iconcases::Put16;
using iconcases::Put32;

inline std::uint32_t Get16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

constexpr std::uint32_t kDirectoryBit = 0x80000000u;
constexpr std::uint32_t kTreeAddress = 0x1000;  // where the made program's tree lies
constexpr std::size_t kTreeFileOffset = 0x200;

// A program of one section holding the resource tree: a named type "NAMES" with one
// resource of 4 bytes, an icon (type 3, number 1: the 16 x 16 image of a solid icon of
// colour rgb) and an icon group (type 14, number 1) naming it. 64-bit headers unless
// pe32 is set.
inline Bytes MadeProgram(std::uint32_t rgb = 0xE00000, bool pe32 = false) {
    // The icon's image: the first image of an icon file.
    const Bytes iconFile = iconcases::SolidIcon(rgb);
    const Bytes image(iconFile.begin() + Get32(iconFile, 6 + 12),
                      iconFile.begin() + Get32(iconFile, 6 + 12) + Get32(iconFile, 6 + 8));

    // The tree, offsets from its root: directories, data entries, the name, then the data.
    Bytes tree(232, 0);
    const auto directory = [&tree](std::size_t at, std::uint32_t named, std::uint32_t numbered) {
        Put16(tree, at + 12, named);
        Put16(tree, at + 14, numbered);
    };
    const auto entry = [&tree](std::size_t at, std::uint32_t name, std::uint32_t target) {
        Put32(tree, at, name);
        Put32(tree, at + 4, target);
    };
    directory(0, 1, 2);  // root: "NAMES", 3, 14
    entry(16, kDirectoryBit | 232, kDirectoryBit | 40);
    entry(24, 3, kDirectoryBit | 88);
    entry(32, 14, kDirectoryBit | 136);
    const std::size_t names[3] = {40, 88, 136};       // name level of each type
    const std::size_t languages[3] = {64, 112, 160};  // their language level
    const std::size_t data[3] = {184, 200, 216};      // their data entries
    for (int i = 0; i < 3; ++i) {
        directory(names[i], 0, 1);
        entry(names[i] + 16, 1, kDirectoryBit | static_cast<std::uint32_t>(languages[i]));
        directory(languages[i], 0, 1);
        entry(languages[i] + 16, 0x409, static_cast<std::uint32_t>(data[i]));
    }
    // The name "NAMES" as a counted UTF-16 string.
    const std::string name = "NAMES";
    tree.push_back(static_cast<std::uint8_t>(name.size()));
    tree.push_back(0);
    for (char c : name) {
        tree.push_back(static_cast<std::uint8_t>(c));
        tree.push_back(0);
    }
    tree.resize((tree.size() + 7) & ~std::size_t{7}, 0);
    const auto append = [&tree](std::size_t dataEntry, const Bytes& bytes) {
        Put32(tree, dataEntry, kTreeAddress + static_cast<std::uint32_t>(tree.size()));
        Put32(tree, dataEntry + 4, static_cast<std::uint32_t>(bytes.size()));
        tree.insert(tree.end(), bytes.begin(), bytes.end());
        tree.resize((tree.size() + 7) & ~std::size_t{7}, 0);
    };
    append(data[0], Bytes{'a', 'b', 'c', 'd'});
    append(data[1], image);
    Bytes group(6 + 14, 0);
    Put16(group, 2, 1);  // icons
    Put16(group, 4, 1);
    group[6] = 16;
    group[7] = 16;
    Put16(group, 6 + 4, 1);   // planes
    Put16(group, 6 + 6, 32);  // bits per pixel
    Put32(group, 6 + 8, static_cast<std::uint32_t>(image.size()));
    Put16(group, 6 + 12, 1);  // the icon's number
    append(data[2], group);
    const std::size_t treeSize = tree.size();
    tree.resize((tree.size() + 0x1FF) & ~std::size_t{0x1FF}, 0);

    // The headers: DOS header, "PE", file header, optional header, one section.
    const std::size_t pe = 0x40;
    const std::size_t optionalSize = pe32 ? 96 + 16 * 8 : 112 + 16 * 8;
    Bytes file(kTreeFileOffset, 0);
    file[0] = 'M';
    file[1] = 'Z';
    Put32(file, 0x3C, pe);
    file[pe] = 'P';
    file[pe + 1] = 'E';
    Put16(file, pe + 4, pe32 ? 0x14C : 0x8664);  // machine
    Put16(file, pe + 6, 1);                      // sections
    Put16(file, pe + 20, static_cast<std::uint32_t>(optionalSize));
    Put16(file, pe + 22, 0x2022);  // a library
    const std::size_t optional = pe + 24;
    Put16(file, optional, pe32 ? 0x10B : 0x20B);
    Put32(file, optional + 32, 0x1000);  // section alignment
    Put32(file, optional + 36, 0x200);   // file alignment
    Put32(file, optional + 56,
          kTreeAddress + static_cast<std::uint32_t>((treeSize + 0xFFF) & ~std::size_t{0xFFF}));
    Put32(file, optional + 60, kTreeFileOffset);  // size of the headers
    const std::size_t countField = optional + (pe32 ? 92 : 108);
    Put32(file, countField, 16);
    Put32(file, countField + 4 + 2 * 8, kTreeAddress);
    Put32(file, countField + 4 + 2 * 8 + 4, static_cast<std::uint32_t>(treeSize));
    const std::size_t section = optional + optionalSize;
    const char sectionName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i) file[section + i] = static_cast<std::uint8_t>(sectionName[i]);
    Put32(file, section + 8, static_cast<std::uint32_t>(treeSize));
    Put32(file, section + 12, kTreeAddress);
    Put32(file, section + 16, static_cast<std::uint32_t>(tree.size()));
    Put32(file, section + 20, kTreeFileOffset);
    Put32(file, section + 36, 0x40000040);  // initialised data, readable
    file.insert(file.end(), tree.begin(), tree.end());
    return file;
}

// Where the parts of a sound program lie, found the way the system's reader finds them.
struct Layout {
    std::size_t pe = 0;
    std::size_t optional = 0;
    std::size_t resourceField = 0;  // the resource data directory (address, size)
    std::size_t sections = 0;       // the section table
    std::size_t treeSection = 0;    // the entry of the section that holds the tree
    std::size_t tree = 0;           // the tree's root, as a file offset
    std::uint32_t treeAddress = 0;
    std::size_t treeRoom = 0;  // bytes from the root to the section's end
};

inline Layout Locate(const Bytes& file) {
    Layout l;
    l.pe = Get32(file, 0x3C);
    l.optional = l.pe + 24;
    const bool pe32 = Get16(file, l.optional) == 0x10B;
    l.resourceField = l.optional + (pe32 ? 96 : 112) + 2 * 8;
    l.sections = l.optional + Get16(file, l.pe + 20);
    l.treeAddress = Get32(file, l.resourceField);
    for (std::size_t i = 0; i < Get16(file, l.pe + 6); ++i) {
        const std::size_t s = l.sections + 40 * i;
        const std::uint32_t address = Get32(file, s + 12);
        if (address <= l.treeAddress && l.treeAddress - address < Get32(file, s + 16)) {
            l.treeSection = s;
            l.tree = Get32(file, s + 20) + (l.treeAddress - address);
            l.treeRoom = Get32(file, s + 16) - (l.treeAddress - address);
            break;
        }
    }
    return l;
}

// The file offset of the directory that entry k of the directory at `directory` (a file
// offset) leads to.
inline std::size_t Below(const Bytes& file, const Layout& l, std::size_t directory, std::size_t k = 0) {
    return l.tree + (Get32(file, directory + 16 + 8 * k + 4) & ~kDirectoryBit);
}

// The file offset of the root's entry numbered type, or 0 when there is none.
inline std::size_t TypeEntry(const Bytes& file, const Layout& l, std::uint32_t type) {
    if (l.tree == 0) return 0;  // no resources
    const std::size_t count = Get16(file, l.tree + 12) + Get16(file, l.tree + 14);
    for (std::size_t k = 0; k < count; ++k) {
        if (Get32(file, l.tree + 16 + 8 * k) == type) return l.tree + 16 + 8 * k;
    }
    return 0;
}

struct Case {
    std::string name;
    Bytes bytes;
};

// Damaged copies of a sound program that holds an icon group: each breaks one rule of
// the check in a way the system's reader would follow. Every copy must fail it.
inline std::vector<Case> DamagedPrograms(const Bytes& good) {
    const Layout l = Locate(good);
    std::vector<Case> cases;
    const auto damaged = [&](const std::string& name, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({name, b});
    };
    const std::size_t groupEntry = TypeEntry(good, l, 14);
    const std::size_t groupNames = l.tree + (Get32(good, groupEntry + 4) & ~kDirectoryBit);
    const std::size_t groupLanguages = Below(good, l, groupNames);
    const std::size_t groupData = l.tree + Get32(good, groupLanguages + 16 + 4);
    std::size_t groupFile = 0;  // the icon group's own bytes
    {
        const std::uint32_t address = Get32(good, groupData);
        groupFile = Get32(good, l.treeSection + 20) + (address - Get32(good, l.treeSection + 12));
    }

    damaged("root counting 0xFFFF numbered entries", [&](Bytes& b) { Put16(b, l.tree + 14, 0xFFFF); });
    damaged("root counting 0xFFFF named entries", [&](Bytes& b) { Put16(b, l.tree + 12, 0xFFFF); });
    damaged("names of the icon groups counting 0xFFFF", [&](Bytes& b) { Put16(b, groupNames + 14, 0xFFFF); });
    damaged("icon group type's directory at 0x7FFFFFF0",
            [&](Bytes& b) { Put32(b, groupEntry + 4, kDirectoryBit | 0x7FFFFFF0); });
    damaged("icon group's data entry at 0x7FFFFFF0",
            [&](Bytes& b) { Put32(b, groupLanguages + 16 + 4, 0x7FFFFFF0); });
    damaged("icon group's data at address 0x7FFFFFF0", [&](Bytes& b) { Put32(b, groupData, 0x7FFFFFF0); });
    damaged("icon group's data of 0x7FFFFFF0 bytes", [&](Bytes& b) { Put32(b, groupData + 4, 0x7FFFFFF0); });
    damaged("icon group counting 0xFFFF icons", [&](Bytes& b) { Put16(b, groupFile + 4, 0xFFFF); });
    damaged("icon group's data at the section's end", [&](Bytes& b) {
        Put32(b, groupData, l.treeAddress + static_cast<std::uint32_t>(l.treeRoom) - 2);
    });
    damaged("directory at the section's end", [&](Bytes& b) {
        Put32(b, groupEntry + 4, kDirectoryBit | static_cast<std::uint32_t>(l.treeRoom - 8));
    });
    damaged("a type's directory is the root (a loop)",
            [&](Bytes& b) { Put32(b, groupEntry + 4, kDirectoryBit); });
    damaged("a language directory leads back to its type's (a loop)", [&](Bytes& b) {
        Put32(b, groupLanguages + 16 + 4, kDirectoryBit | static_cast<std::uint32_t>(groupNames - l.tree));
    });
    damaged("two types share one directory", [&](Bytes& b) {
        const std::size_t first = l.tree + 16 + 8 * Get16(good, l.tree + 12);  // the first numbered type
        const std::size_t other = first == groupEntry ? first + 8 : first;
        Put32(b, other + 4, Get32(good, groupEntry + 4));
    });
    damaged("a data entry where a type's directory belongs",
            [&](Bytes& b) { Put32(b, groupEntry + 4, Get32(good, groupLanguages + 16 + 4)); });
    damaged("a name far past the section",
            [&](Bytes& b) { Put32(b, groupNames + 16, kDirectoryBit | 0x7FFFFFF0); });
    damaged("a name running past the section's end", [&](Bytes& b) {
        Put32(b, groupNames + 16, kDirectoryBit | static_cast<std::uint32_t>(l.treeRoom - 2));
        Put16(b, l.tree + l.treeRoom - 2, 0x40);
    });
    damaged("resource tree at address 0x7FFFFFF0", [&](Bytes& b) { Put32(b, l.resourceField, 0x7FFFFFF0); });
    damaged("resource tree of 0x7FFFFFF0 bytes",
            [&](Bytes& b) { Put32(b, l.resourceField + 4, 0x7FFFFFF0); });
    damaged("resource tree at its section's end", [&](Bytes& b) {
        Put32(b, l.resourceField, l.treeAddress + static_cast<std::uint32_t>(l.treeRoom));
    });
    damaged("tree section's data of 0x7FFFFFF0 bytes",
            [&](Bytes& b) { Put32(b, l.treeSection + 16, 0x7FFFFFF0); });
    damaged("tree section's data at 0x7FFFFFF0", [&](Bytes& b) { Put32(b, l.treeSection + 20, 0x7FFFFFF0); });
    damaged("0xFFFF sections", [&](Bytes& b) { Put16(b, l.pe + 6, 0xFFFF); });
    damaged("optional header of 0xFFFF bytes", [&](Bytes& b) { Put16(b, l.pe + 20, 0xFFFF); });
    damaged("optional header too short for the resource directory",
            [&](Bytes& b) { Put16(b, l.pe + 20, static_cast<std::uint32_t>(l.resourceField - l.optional)); });
    damaged("unknown optional header", [&](Bytes& b) { Put16(b, l.optional, 0x107); });
    damaged("PE headers at 0x7FFFFFF0", [&](Bytes& b) { Put32(b, 0x3C, 0x7FFFFFF0); });
    damaged("PE headers at the end of the file",
            [&](Bytes& b) { Put32(b, 0x3C, static_cast<std::uint32_t>(good.size())); });
    damaged("no PE signature", [&](Bytes& b) { b[l.pe] = 'N'; });
    cases.push_back({"cut after the DOS header", Bytes(good.begin(), good.begin() + 64)});
    cases.push_back({"cut in the PE headers", Bytes(good.begin(), good.begin() + l.pe + 12)});
    cases.push_back({"cut in the section table", Bytes(good.begin(), good.begin() + l.sections + 20)});
    cases.push_back({"cut in the resource tree", Bytes(good.begin(), good.begin() + l.tree + 20)});
    cases.push_back({"cut one byte before the tree section's end",
                     Bytes(good.begin(), good.begin() + Get32(good, l.treeSection + 20) +
                                             Get32(good, l.treeSection + 16) - 1)});
    cases.push_back({"empty file", Bytes()});
    Bytes dosOnly(64, 0);
    dosOnly[0] = 'M';
    dosOnly[1] = 'Z';
    cases.push_back({"64 bytes: a DOS header alone", dosOnly});
    return cases;
}

}  // namespace programcases
