// The platform-free part of the folder listing: the system-file extension test and the
// quicksort, including comparisons that a well-behaved folder would never give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "listcore.h"

namespace {

// One row gives both expected answers for a path: the extension with its dot, lower-cased, and
// whether that extension makes it a system file.
struct ExtensionCase {
    const char* path;
    const char* extension;
    bool system;
};

// The extension runs from the last dot, provided no backslash or colon follows that dot.
// "setup.dll.lnk" therefore yields ".lnk" and is no system file, and "name." yields a lone ".".
// The match is on the whole extension: ".dllx" and ".dl" both fail although they resemble ".dll".
TEST(PathExtension, Table) {
    const ExtensionCase cases[] = {
        {"C:\\Windows\\Driver.SYS", ".sys", true},
        {"C:\\a\\lib.DLL", ".dll", true},
        {"C:\\a\\x.vxd", ".vxd", true},
        {"C:\\a\\x.386", ".386", true},
        {"C:\\a\\archive.tar.drv", ".drv", true},
        {"C:\\a\\setup.dll.lnk", ".lnk", false},
        {"C:\\a\\README", "", false},
        {"C:\\dir.dll\\README", "", false},  // the dot belongs to a folder name
        {"C:\\dir.x\\file.drv", ".drv", true},
        {"a.sys:stream", "", false},  // the dot stands before the last ":"
        {"C:\\a\\name.", ".", false},
        {"C:\\a\\.dll", ".dll", true},
        {"C:\\a\\x.dllx", ".dllx", false},
        {"C:\\a\\x.dl", ".dl", false},
        {"C:\\a\\X.\xC4LL", ".\xC4ll", false},  // only A to Z are lower-cased
        {"", "", false},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(HasSystemFileExtension(c.path), c.system) << c.path;
    }
}

// Sorts values with the given comparison and checks that no position outside the range
// was touched; returns the values as the sort left them.
template <class Compare>
std::vector<int> SortChecked(std::vector<int> values, int lo, int hi, Compare compare) {
    // values is this function's own copy and the callbacks rearrange it, so a second copy is
    // needed to compare the outside positions afterwards.
    const std::vector<int> before = values;
    HoareSort(
        lo, hi,
        [&](int k) {
            // EXPECT_TRUE records a failure but carries on, so the at() below is what stops an
            // index outside the vector; a negative k becomes a huge size_t and throws. With an
            // empty table the range is 0 to -1, which no k satisfies, so any callback at all fails
            // the test.
            EXPECT_TRUE(k >= lo && k <= hi) << "pivot at " << k;
            // The pivot is handed over as a value, not as a position, so later exchanges may move
            // the entry it came from without changing what the scans compare against.
            return values.at(static_cast<std::size_t>(k));
        },
        [&](int k, int pivot) {
            EXPECT_TRUE(k >= lo && k <= hi) << "compared " << k;
            return compare(values.at(static_cast<std::size_t>(k)), pivot);
        },
        [&](int a, int b) {
            EXPECT_TRUE(a >= lo && a <= hi && b >= lo && b <= hi) << "exchanged " << a << " " << b;
            std::swap(values.at(static_cast<std::size_t>(a)), values.at(static_cast<std::size_t>(b)));
        });
    // The callbacks check the indexes they are given; this loop checks the outcome, that entries
    // before lo and after hi still hold their old values.
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
        if (k < lo || k > hi) {
            EXPECT_EQ(values[static_cast<std::size_t>(k)], before[static_cast<std::size_t>(k)]);
        }
    }
    return values;
}

// Three-way result by comparison instead of a - b, which could overflow for ints far apart.
int Ascending(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The tables cover the shapes that strain a partition: empty, one entry, already sorted, reversed,
// alternating duplicates and all equal. Equal ints cannot be told apart, so nothing here demands
// that equal entries keep their order.
TEST(HoareSort, OrdersTablesAscending) {
    const std::vector<std::vector<int>> tables = {
        {},
        {7},
        {2, 1},
        {1, 2},
        {3, 3},
        {5, 4, 3, 2, 1},
        {1, 2, 3, 4, 5},
        {4, 1, 4, 1, 4, 1},
        {9, 9, 9, 9, 9, 9, 9},
        {2, 8, 5, 1, 9, 3, 7, 4, 6, 0},
    };
    for (const std::vector<int>& table : tables) {
        std::vector<int> expected = table;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SortChecked(table, 0, static_cast<int>(table.size()) - 1, Ascending), expected);
    }
}

TEST(HoareSort, LargeShuffledTable) {
    std::vector<int> values(5000);
    std::iota(values.begin(), values.end(), 0);
    // A fixed seed makes the generator deliver the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(17);
    std::shuffle(values.begin(), values.end(), random);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortChecked(values, 0, static_cast<int>(values.size()) - 1, Ascending), expected);
}

// Both bounds are inclusive: positions 2 to 5 hold 7, 6, 5, 4 and become 4, 5, 6, 7, while 9 and 8
// before them and 3 after them stay, although a full sort would move them.
TEST(HoareSort, SortsOnlyTheGivenRange) {
    const std::vector<int> sorted = SortChecked({9, 8, 7, 6, 5, 4, 3}, 2, 5, Ascending);
    EXPECT_EQ(sorted, (std::vector<int>{9, 8, 4, 5, 6, 7, 3}));
}

// Pins the exact callback traffic for lo == hi. The pivot is 0, the upward and the downward scan
// each compare entry 0 with it and stop on the result 0, and the two positions, not yet crossed,
// are exchanged. A shortcut for ranges of one entry would change these counts.
TEST(HoareSort, SingleEntryIsComparedWithItselfAndExchangedWithItself) {
    int compared = 0;
    int exchanged = 0;
    HoareSort(
        0, 0, [](int k) { return k; },
        [&](int k, int pivot) {
            ++compared;
            return k - pivot;
        },
        [&](int a, int b) {
            EXPECT_EQ(a, 0);
            EXPECT_EQ(b, 0);
            ++exchanged;
        });
    EXPECT_EQ(exchanged, 1);
    EXPECT_EQ(compared, 2);  // once by each scan
}

TEST(HoareSort, EqualEntriesAreAllKept) {
    const std::vector<int> sorted = SortChecked({1, 1, 1, 1}, 0, 3, [](int, int) { return 0; });
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 1, 1}));
}

// Folders whose comparison is inconsistent: the sort stays in its range, ends, and keeps
// every entry (a permutation of the input).
TEST(HoareSort, InconsistentComparisonsStayInRange) {
    // One generator serves both the shuffles and the "random" comparisons, which hold it by
    // reference, so adding or reordering cases changes the numbers that later ones see.
    std::mt19937 random(4711);
    // A scan that relies on the pivot to stop it would run out of the range when the answer is
    // always negative or always positive. The values in a table are distinct, so a == b occurs
    // just for the pivot's own entry, which then fails to stop the upward scan. The large
    // magnitudes check that the sign alone matters.
    const std::vector<std::pair<const char*, std::function<int(int, int)>>> comparisons = {
        {"always negative", [](int, int) { return -1; }},
        {"always positive", [](int, int) { return 1; }},
        {"reversed sign for the pivot itself", [](int a, int b) { return a == b ? -1 : Ascending(a, b); }},
        {"random", [&](int, int) { return static_cast<int>(random() % 3) - 1; }},
        {"large magnitudes", [&](int, int) { return random() % 2 ? -32768 : 32767; }},
    };
    for (const auto& comparison : comparisons) {
        for (int size : {1, 2, 3, 10, 257}) {
            std::vector<int> values(static_cast<std::size_t>(size));
            std::iota(values.begin(), values.end(), 100);
            std::shuffle(values.begin(), values.end(), random);
            // Guard positions around the range must stay untouched.
            std::vector<int> padded = {-1, -2};
            // Two guards in front and one behind put the entries at positions 2 to size + 1. For
            // size 3 the vector has 6 entries and the sort gets 2 to 4.
            padded.insert(padded.end(), values.begin(), values.end());
            padded.push_back(-3);
            std::vector<int> sorted = SortChecked(padded, 2, size + 1, comparison.second);
            std::vector<int> inner(sorted.begin() + 2, sorted.end() - 1);
            // No order can be expected from such comparisons, so both sides are sorted first;
            // equality then means that no entry was lost or doubled.
            std::sort(inner.begin(), inner.end());
            std::sort(values.begin(), values.end());
            EXPECT_EQ(inner, values) << comparison.first << " size " << size;
        }
    }
}

}  // namespace

// Together the rows show that the contents are judged when either the name or the bytes claim a
// shortcut: plain text fails as ".lnk", and a damaged shortcut fails even as ".dat". Text named
// ".url" or ".pif" passes, since neither holds.
TEST(ShortcutMayBeLoaded, Table) {
    // Header size 0x4C and the shell link class, flags with a target list, then a list
    // of one 4-byte item and its terminator.
    std::vector<std::uint8_t> whole = {0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x01};
    // Zero-fills the rest of the header to 76 bytes (0x4C), so the list appended next starts at
    // offset 76 and its item count lies at offset 78, the byte changed below.
    whole.resize(76, 0);
    const std::uint8_t list[] = {0x06, 0x00, 0x04, 0x00, 0xAB, 0xCD, 0x00, 0x00};
    whole.insert(whole.end(), std::begin(list), std::end(list));
    // Keeps 80 of the 84 bytes, so the list announces 6 bytes after its size field but just 2 are
    // left.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 80);
    std::vector<std::uint8_t> flipped = whole;
    flipped[78] = 0xFF;  // an item count past the list's end
    std::vector<std::uint8_t> larger = whole;
    larger[76] = 0x0A;  // a section 2 bytes larger than its list
    larger.insert(larger.end(), {0x11, 0x22});
    const std::vector<std::uint8_t> text(200, 'a');
    struct Case {
        const char* name;
        const char* path;
        const std::vector<std::uint8_t>* head;
        bool loaded;
    };
    // The rows point at the vectors above, which must be complete and stay alive until the loop
    // ends.
    const Case cases[] = {
        {"whole shortcut", "C:\\a\\good.lnk", &whole, true},
        {"whole shortcut, capital extension", "C:\\a\\GOOD.LNK", &whole, true},
        {"cut shortcut", "C:\\a\\cut.lnk", &cut, false},
        {"flipped count", "C:\\a\\flip.lnk", &flipped, false},
        {"section larger than its list", "C:\\a\\larger.lnk", &larger, false},
        {"text under a shortcut's name", "C:\\a\\text.lnk", &text, false},
        {"damaged shortcut under another name", "C:\\a\\flip.dat", &flipped, false},
        {"another kind of shortcut file", "C:\\a\\site.url", &text, true},
        {"a program shortcut", "C:\\a\\tool.pif", &text, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortcutMayBeLoaded(c.path, c.head->data(), c.head->size()), c.loaded) << c.name;
    }
}

// Only a full path gains the prefix: a drive letter, colon and backslash, or a leading double
// backslash, which "UNC\" then replaces. "C:relative" depends on the drive's current folder, so it
// stays as it is, and a prefixed path is not prefixed twice.
TEST(LongPathForm, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\b", "\\\\?\\C:\\a\\b"},
        {"z:\\deep", "\\\\?\\z:\\deep"},
        {"\\\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
        {"\\\\?\\C:\\already", "\\\\?\\C:\\already"},
        {"relative\\path", "relative\\path"},
        {"C:relative", "C:relative"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LongPathForm(c.first), c.second) << c.first;
}

TEST(LongPathForm, WideTable) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\a\\b", L"\\\\?\\C:\\a\\b"},
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
        {L"relative", L"relative"},
        {L"", L""},
    };
    // The explicit std::wstring selects the wide form of the function.
    for (const auto& c : cases) EXPECT_EQ(LongPathForm(std::wstring(c.first)), c.second);
}

// The two limits differ by one: at 259 characters a returned path is already doubtful, yet a
// folder of that length can still be listed by the shell.
TEST(PathLimit, CutAndOwnEnumerationBounds) {
    // The shell's classic buffers hold 259 characters: a path handed back that long may
    // have been cut; a folder path of 260 or more is beyond the shell's enumeration.
    EXPECT_FALSE(PathMayBeCut(0));
    EXPECT_FALSE(PathMayBeCut(258));
    EXPECT_TRUE(PathMayBeCut(259));
    EXPECT_TRUE(PathMayBeCut(4000));
    EXPECT_FALSE(NeedsOwnEnumeration(3));
    EXPECT_FALSE(NeedsOwnEnumeration(259));
    EXPECT_TRUE(NeedsOwnEnumeration(260));
    EXPECT_TRUE(NeedsOwnEnumeration(32767));
}

// A separator is added just when the folder does not end in one. An empty folder gives the bare
// name, because "\a" would mean the root of the current drive.
TEST(JoinPath, OneSeparator) {
    EXPECT_EQ(JoinPath(L"C:\\", L"a"), L"C:\\a");
    EXPECT_EQ(JoinPath(L"C:\\x", L"a"), L"C:\\x\\a");
    EXPECT_EQ(JoinPath(L"\\\\s\\share\\", L"a b"), L"\\\\s\\share\\a b");
    EXPECT_EQ(JoinPath(L"", L"a"), L"a");
}

// The root includes the separator after it when there is one: "\\server\share\" counts 2 + 6 + 1 +
// 5 + 1 = 15, and 14 without the last. Zero means no root was recognised, which includes paths
// starting with "\\?\" or "\\.\".
TEST(PathRootLength, Table) {
    const std::pair<const wchar_t*, std::size_t> cases[] = {
        {L"C:\\", 3},
        {L"c:\\users\\deep", 3},
        {L"\\\\server\\share\\a\\b", 15},
        {L"\\\\server\\share", 14},
        {L"\\\\server", 0},
        {L"\\\\\\share\\a", 0},   // no server name
        {L"\\\\server\\\\a", 0},  // no share name
        {L"\\\\?\\C:\\a", 0},
        {L"\\\\.\\pipe\\x", 0},
        {L"C:relative", 0},
        {L"relative\\a", 0},
        {L"1:\\a", 0},
        {L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathRootLength(c.first), c.second) << std::string(c.first, c.first + std::wcslen(c.first));
}

// The hidden bit is 0x02, so 0x22, 0x26 and 0x12 depend on the flag while 0x04 alone does not. The
// names ".", ".." and the empty one are refused whatever the flag says.
TEST(IsOwnEnumerationEntry, HiddenDotsAndSystem) {
    struct Case {
        const wchar_t* name;
        std::uint32_t attributes;
        bool withoutHidden;
        bool withHidden;
    };
    const Case cases[] = {
        {L"plain.txt", 0x20, true, true},
        {L"folder", 0x10, true, true},
        {L"system.txt", 0x04, true, true},  // the extension filter judges it later
        {L"hidden.txt", 0x22, false, true},
        {L"hidden and system", 0x26, false, true},
        {L"hidden folder", 0x12, false, true},
        {L"read-only", 0x01, true, true},
        {L".", 0x10, false, false},
        {L"..", 0x10, false, false},
        {L"...", 0x10, true, true},  // a name, not the parent
        {L"", 0x20, false, false},
    };
    for (const Case& c : cases) {
        const std::string name(c.name, c.name + std::wcslen(c.name));
        EXPECT_EQ(IsOwnEnumerationEntry(c.name, c.attributes, false), c.withoutHidden) << name;
        EXPECT_EQ(IsOwnEnumerationEntry(c.name, c.attributes, true), c.withHidden) << name;
    }
}
