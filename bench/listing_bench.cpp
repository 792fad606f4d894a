// listing_bench: how long the program's folder listing takes on large folders, against a
// bare loop over the same folder.
//
// Build with the mingw preset (target listing_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target listing_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/listing_bench.exe [sizes...]
// Sizes default to 100 1000 10000 files. The folders are generated under %TEMP% on the
// first run (lk_bench_<size>) and reused later. Each way runs several times per size,
// interleaved; the program prints the median milliseconds of each way and its ratio to
// the bare loop:
//   listing     what the menu does when a folder opens: BindListedFolder and ListFolder;
//   with icons  that and every entry's icon as it is looked up when the entry is first
//               drawn (LookUpIcon), as if all of them were shown;
//   bare loop   the enumeration plus three folder calls per item (display name, all
//               attributes, system image index), with no filter and no sort.
// Timings under Wine vary between runs (by up to a few times on a loaded machine);
// compare the ratios, which come from one process and interleaved rounds.
// The listing hides system files and hidden items, as the shell's defaults do.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchkit.h"
#include "benchlisting.h"
#include "handles.h"
#include "listing.h"

namespace {

// A folder of `count` small files with a spread of extensions (one in five a ".dll",
// which the listing's system-file filter drops).
std::string MakeBenchFolder(int count) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "lk_bench_" + std::to_string(count);
    CreateDirectoryA(folder.c_str(), nullptr);
    static const char* const extensions[] = {".txt", ".doc", ".ini", ".log", ".dll"};
    for (int k = 0; k < count; ++k) {
        char name[64];
        std::snprintf(name, sizeof(name), "\\file%05d%s", (k * 7919) % count, extensions[k % 5]);
        const std::string path = folder + name;
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        // Made empty and closed at once.
        FileHandle(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return folder;
}

// Enumeration plus the three folder calls per item; returns the number of items.
int BareLoop(IShellFolder* desktop, PCIDLIST_ABSOLUTE folderList) {
    ComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(folderList, nullptr, IID_PPV_ARGS(&folder)))) return -1;
    ComPtr<IEnumIDList> items;
    int count = 0;
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK) {
        UniqueChildList item;
        while (items->Next(1, PidlOut(item), nullptr) == S_OK) {
            const PCUITEMID_CHILD child = item.get();
            std::string caption;
            SFGAOF attributes = kAllAttributes;
            if (GetDisplayCaption(folder.Get(), child, caption) &&
                SUCCEEDED(folder->GetAttributesOf(1, &child, &attributes)) &&
                SHMapPIDLToSystemImageListIndex(folder.Get(), child, nullptr) >= 0) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
    if (sizes.empty()) sizes = {100, 1000, 10000};
    if (FAILED(CoInitialize(nullptr))) return 1;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 1;

    std::printf("%7s %7s | %10s | %10s %6s | %13s %6s\n", "files", "listed", "bare ms", "listing ms", "ratio",
                "with icons ms", "ratio");
    for (int size : sizes) {
        const std::string path = MakeBenchFolder(size);
        const UniqueAbsoluteList folderList =
            ParsePath(desktop.Get(), std::wstring(path.begin(), path.end()));
        if (!folderList) {
            std::printf("%7d: can't parse %s\n", size, path.c_str());
            continue;
        }
        // Warm the shell's caches for this folder once, untimed.
        BareLoop(desktop.Get(), folderList.get());
        const int runs = size >= 10000 ? 5 : (size >= 1000 ? 7 : 9);
        std::vector<double> bare, listing, withIcons;
        int listed = 0;
        // The three take turns at going first, so that none always runs in the caches
        // that another left behind.
        for (int run = 0; run < runs; ++run) {
            for (int turn = 0; turn < 3; ++turn) {
                const double start = NowMs();
                switch ((run + turn) % 3) {
                    case 0:
                        BareLoop(desktop.Get(), folderList.get());
                        bare.push_back(NowMs() - start);
                        break;
                    case 1:
                        listed = ListAsTheMenu(desktop.Get(), folderList.get(), false);
                        listing.push_back(NowMs() - start);
                        break;
                    default:
                        ListAsTheMenu(desktop.Get(), folderList.get(), true);
                        withIcons.push_back(NowMs() - start);
                        break;
                }
            }
        }
        const double bareMs = Median(bare);
        const double listingMs = Median(listing);
        const double iconsMs = Median(withIcons);
        std::printf("%7d %7d | %10.1f | %10.1f %6.2f | %13.1f %6.2f\n", size, listed, bareMs, listingMs,
                    listingMs / bareMs, iconsMs, iconsMs / bareMs);
        std::fflush(stdout);
    }
    desktop.Reset();
    CoUninitialize();
    return 0;
}
