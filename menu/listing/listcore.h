#pragma once
// The parts of a folder listing that need no Windows call: the system-file extension
// test on a path and the quicksort that orders entries by the folder's own comparison.
#include <cstddef>
#include <cstdint>
#include <string>

// The extension of a path: from the last "." that stands after the last "\" and the
// last ":" to the end, lower-cased in the ASCII range; empty when there is no such ".".
std::string PathExtension(const std::string& path);

// True when the path's extension is one of ".dll", ".sys", ".vxd", ".386", ".drv":
// system-type files, left out of a listing unless the user shows system files.
bool HasSystemFileExtension(const std::string& path);

// Whether the shell may load a listed shortcut (to find its target's icon), given the
// shortcut file's path and its first bytes (up to kLinkCheckBytes). A file that is a
// shortcut by its ".lnk" extension or by its header is loaded only when its target list
// is whole and fills its section exactly: the loader reads past a damaged list or
// section, which under Wine costs seconds per file.
// Other files that the shell counts as shortcuts are not judged here.
bool ShortcutMayBeLoaded(const std::string& path, const std::uint8_t* head, std::size_t size);

// --- Paths beyond the classic limit

// The classic path limit: the system's path buffers hold this many characters with the
// terminating NUL.
constexpr std::size_t kClassicPathLimit = 260;

// Whether a path of this length that the shell handed back may have been cut to fit its
// classic buffer (Wine cuts to 259 characters without a word). The name that ends it
// is then taken from the item itself.
constexpr bool PathMayBeCut(std::size_t length) { return length >= kClassicPathLimit - 1; }

// Whether a folder with a path of this length is read by the program itself: the shell's
// own enumeration works on the path cut to its classic buffer and gives nothing, or the
// items of another folder whose path is the cut one.
constexpr bool NeedsOwnEnumeration(std::size_t pathLength) { return pathLength >= kClassicPathLimit; }

// The form of a path that the system's file functions take beyond the classic path
// limit: "\\?\" before a drive path, "\\?\UNC\" in place of the two backslashes of a
// network path. Other paths (relative ones, and those already in that form) unchanged.
std::string LongPathForm(const std::string& path);
std::wstring LongPathForm(const std::wstring& path);

// The folder path and a name in it, with one "\" between them.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// The length of a path's root: "C:\" (3) for a drive path, "\\server\share\" for a
// network path (the whole path when nothing follows the share); 0 for any other path.
std::size_t PathRootLength(const std::wstring& path);

// The file attribute that hides an entry from a listing that does not include hidden
// items (FILE_ATTRIBUTE_HIDDEN).
constexpr std::uint32_t kHiddenFileAttribute = 0x2;

// Whether the program's own enumeration of a folder lists an entry found in it, as the
// shell's enumeration does: never "." and "..", a hidden entry only when hidden items
// are included. System files stay: the extension filter judges them after.
bool IsOwnEnumerationEntry(const std::wstring& name, std::uint32_t attributes, bool includeHidden);

// Quicksort with Hoare's partition over the positions lo..hi of some arrays.
//   pivotOf(k)         the pivot taken from position k, once per partition; it must stay
//                      valid while positions are exchanged (a list, not an index)
//   compare(k, pivot)  negative, zero or positive: position k against the pivot
//   exchange(a, b)     swaps positions a and b in every array (a may equal b)
// The comparison comes from outside (a folder) and may be inconsistent: the scans stop
// at the ends of the range, so that no position outside lo..hi is ever compared or
// exchanged (a consistent comparison stops them at the pivot anyway), and every
// partition hands on two strictly smaller ranges, so the sort ends whatever compare
// returns. The smaller range is sorted by recursion and the larger one in the loop,
// which keeps the depth of recursion logarithmic.
template <class PivotOf, class Compare, class Exchange>
void HoareSort(int lo, int hi, PivotOf pivotOf, Compare compare, Exchange exchange) {
    while (lo <= hi) {
        const auto pivot = pivotOf(lo + (hi - lo) / 2);
        int i = lo;
        int j = hi;
        do {
            while (compare(i, pivot) < 0 && i < hi) ++i;
            while (compare(j, pivot) > 0 && j > lo) --j;
            if (i <= j) {
                exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Here j < i, lo <= j + 1 and i - 1 <= hi: lo..j and i..hi are disjoint and both
        // smaller than lo..hi.
        if (j - lo < hi - i) {
            if (lo < j) HoareSort(lo, j, pivotOf, compare, exchange);
            if (!(i < hi)) return;
            lo = i;
        } else {
            if (i < hi) HoareSort(i, hi, pivotOf, compare, exchange);
            if (!(lo < j)) return;
            hi = j;
        }
    }
}
