// longpath_bench: what reading a folder beyond the classic path limit costs, next to the
// same folder at a short path, and what the path query costs that every listing of a
// file-system folder now makes first.
//
// Build with the mingw preset (target longpath_bench) and run it under Wine by hand:
//   cmake --build build/mingw --target longpath_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/longpath_bench.exe [sizes...]
// Sizes default to 100 1000 files. Two folders per size are made under %TEMP% on the
// first run and reused: lk_bench_short_<size>, and the same files below
// lk_bench_long_<size> three folders of 100 characters deep (over 300 characters), which
// the shell lists as empty and the listing reads from the file system. The long one is
// reached as the menu reaches it, through the lists of the levels above. Each folder is
// read as the menu reads it, and every entry's icon looked up as when it is first drawn
// (ListAsTheMenu); each runs several times, interleaved; the program prints the medians
// in milliseconds.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchkit.h"
#include "benchlisting.h"
#include "cpidl.h"
#include "handles.h"
#include "listing.h"
#include "longfolder.h"

namespace {

std::wstring TempPath() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// count empty files in folder (made at any depth through the long-path form).
void FillFolder(const std::wstring& folder, int count) {
    CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    for (int k = 0; k < count; ++k) {
        const std::wstring path = L"\\\\?\\" + folder + L"\\file" + std::to_wstring(k) + L".txt";
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        FileHandle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
}

// The whole list of the entry named caption in the folder's listing, as the menu makes
// it when the entry is opened; null when absent.
UniqueAbsoluteList EntryList(IShellFolder* desktop, PCIDLIST_ABSOLUTE folder, const std::string& caption) {
    const ComPtr<IShellFolder> listed = BindListedFolder(folder, desktop);
    TObjectList list;
    ListFolder(list, listed.Get(), folder, nullptr, false, false);
    UniqueAbsoluteList found;
    for (const TObjectItem& entry : list) {
        if (entry.Caption == caption && !found)
            found.reset(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder, entry.IdList)));
    }
    FreeObjectLists(list);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
    if (sizes.empty()) sizes = {100, 1000};
    if (FAILED(CoInitialize(nullptr))) return 1;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 1;

    const std::string level(100, 'd');
    std::printf("%7s | %8s %9s | %8s %9s %6s | %13s\n", "files", "short n", "short ms", "long n", "long ms",
                "ratio", "path query ms");
    for (int size : sizes) {
        const std::wstring shortPath = TempPath() + L"lk_bench_short_" + std::to_wstring(size);
        const std::wstring longTop = TempPath() + L"lk_bench_long_" + std::to_wstring(size);
        const std::wstring wideLevel(level.begin(), level.end());
        FillFolder(shortPath, size);
        CreateDirectoryW(longTop.c_str(), nullptr);
        CreateDirectoryW((L"\\\\?\\" + longTop + L"\\" + wideLevel).c_str(), nullptr);
        CreateDirectoryW((L"\\\\?\\" + longTop + L"\\" + wideLevel + L"\\" + wideLevel).c_str(), nullptr);
        FillFolder(longTop + L"\\" + wideLevel + L"\\" + wideLevel + L"\\" + wideLevel, size);

        const UniqueAbsoluteList shortList = ParsePath(desktop.Get(), shortPath);
        UniqueAbsoluteList longList = ParsePath(desktop.Get(), longTop);
        for (int depth = 0; depth < 3 && longList; ++depth) {
            longList = EntryList(desktop.Get(), longList.get(), level);
        }
        if (!shortList || !longList) {
            std::printf("%7d: can't reach the folders\n", size);
            continue;
        }
        ListAsTheMenu(desktop.Get(), shortList.get(), true);  // warm the shell's caches, untimed
        std::vector<double> shortMs, longMs;
        int shortCount = 0;
        int longCount = 0;
        for (int run = 0; run < 7; ++run) {
            for (int turn = 0; turn < 2; ++turn) {
                const double start = NowMs();
                if ((run + turn) % 2 == 0) {
                    shortCount = ListAsTheMenu(desktop.Get(), shortList.get(), true);
                    shortMs.push_back(NowMs() - start);
                } else {
                    longCount = ListAsTheMenu(desktop.Get(), longList.get(), true);
                    longMs.push_back(NowMs() - start);
                }
            }
        }
        const int queries = 1000;
        std::wstring path;
        const double start = NowMs();
        for (int k = 0; k < queries; ++k) GetLongFolderPath(shortList.get(), path);
        const double queryMs = (NowMs() - start) / queries;
        std::printf("%7d | %8d %9.1f | %8d %9.1f %6.2f | %13.3f\n", size, shortCount, Median(shortMs),
                    longCount, Median(longMs), Median(longMs) / Median(shortMs), queryMs);
        std::fflush(stdout);
    }
    desktop.Reset();
    CoUninitialize();
    return 0;
}
