// listing_bench: how long a folder listing takes on large folders, the fast way and
// with one file-information call per item, against a bare loop over the same folder.
//
// Build with the mingw preset (target listing_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target listing_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/listing_bench.exe [sizes...]
// Sizes default to 100 1000 10000 files. The folders are generated under %TEMP% on the
// first run (lk_bench_<size>) and reused later. Each way runs several times per size,
// interleaved; the program prints the median milliseconds of each way and its ratio to
// the bare loop. The bare loop is the enumeration plus the three folder calls per item
// (display name, all attributes, system image index), with no filter and no sort.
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
#include "cpidl.h"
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
            TItemFacts facts;
            if (GetFolderFacts(folder.Get(), item.get(), facts)) ++count;
        }
    }
    return count;
}

// The listing as the shell's defaults have it: system files and hidden items left out.
int Listing(IShellFolder* desktop, PCIDLIST_ABSOLUTE folderList, TFactSource source) {
    TObjectList list;
    ReadFolderInto(list, folderList, desktop, nullptr, false, false, source);
    FreeObjectLists(list);
    return static_cast<int>(list.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
    if (sizes.empty()) sizes = {100, 1000, 10000};
    if (FAILED(CoInitialize(nullptr))) return 1;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 1;

    std::printf("%7s %7s | %10s | %10s %6s | %10s %6s\n", "files", "listed", "bare ms", "fast ms", "ratio",
                "per-item ms", "ratio");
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
        const int slowRuns = size >= 10000 ? 1 : (size >= 1000 ? 3 : 5);
        std::vector<double> bare, fast, slow;
        int listed = 0;
        // The bare loop and the fast listing take turns at going first, so that neither
        // always runs in the caches the other (or the per-item way) left behind.
        for (int run = 0; run < runs; ++run) {
            for (int turn = 0; turn < 2; ++turn) {
                const double start = NowMs();
                if ((run + turn) % 2 == 0) {
                    BareLoop(desktop.Get(), folderList.get());
                    bare.push_back(NowMs() - start);
                } else {
                    listed = Listing(desktop.Get(), folderList.get(), TFactSource::ListedFolder);
                    fast.push_back(NowMs() - start);
                }
            }
            if (run < slowRuns) {
                const double start = NowMs();
                Listing(desktop.Get(), folderList.get(), TFactSource::FileInformation);
                slow.push_back(NowMs() - start);
            }
        }
        const double bareMs = Median(bare);
        const double fastMs = Median(fast);
        const double slowMs = Median(slow);
        std::printf("%7d %7d | %10.1f | %10.1f %6.2f | %10.1f %6.2f\n", size, listed, bareMs, fastMs,
                    fastMs / bareMs, slowMs, slowMs / bareMs);
        std::fflush(stdout);
    }
    desktop.Reset();
    CoUninitialize();
    return 0;
}
