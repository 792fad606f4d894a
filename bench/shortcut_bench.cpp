// shortcut_bench: how long a folder listing takes on a folder of damaged shortcut files,
// against one of plain files and one of whole shortcuts of the same count.
//
// Build with the mingw preset (target shortcut_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target shortcut_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/shortcut_bench.exe [count]
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/shortcut_bench.exe FOLDER...
// The count defaults to 30; given folders are listed once each, as they are. Folders are made anew under
// %TEMP% on every run: plain files; whole shortcuts to one of them; copies of that shortcut with one byte
// flipped, at positions spread over the target list; copies cut at spread lengths. Each folder is read
// three times as the menu reads it, every entry's icon looked up as when it is first drawn (the icon is where
// a shortcut is loaded), and the program prints the first time and the median in seconds (the shell caches
// what it found out about a file between listings).
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "benchkit.h"
#include "benchlisting.h"
#include "handles.h"
#include "linkfile.h"

namespace {

ComPtr<IShellFolder> gDesktop;

using Bytes = std::vector<unsigned char>;

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Seconds for one listing of the folder, and the number of entries it gave.
double ListOnce(const std::string& path, std::size_t* entries) {
    const UniqueAbsoluteList folder = ParsePath(gDesktop.Get(), std::wstring(path.begin(), path.end()));
    const double start = NowMs();
    *entries = static_cast<std::size_t>(ListAsTheMenu(gDesktop.Get(), folder.get(), true));
    return (NowMs() - start) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    SHGetDesktopFolder(&gDesktop);
    if (argc > 1 && (argv[1][0] < '0' || argv[1][0] > '9')) {
        // Folders given by path: each listed once.
        for (int i = 1; i < argc; ++i) {
            std::size_t entries = 0;
            const double seconds = ListOnce(argv[i], &entries);
            std::printf("%3zu entries  %.3f s  %s\n", entries, seconds, argv[i]);
        }
        return 0;
    }
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    const std::string root = std::string(temp) + "lk_shortcut_bench_" + std::to_string(GetCurrentProcessId());
    const std::string kinds[] = {"plain", "whole", "flipped", "cut"};
    CreateDirectoryA(root.c_str(), nullptr);
    for (const std::string& kind : kinds) CreateDirectoryA((root + "\\" + kind).c_str(), nullptr);

    const std::string target = root + "\\plain\\file00.txt";
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "file%02d.txt", i);
        Write(root + "\\plain\\" + name, Bytes{'x'});
    }
    if (!MakeShortcut(root + "\\good.lnk", target)) {
        std::printf("cannot make a shortcut\n");
        return 1;
    }
    const Bytes good = ReadBytes(root + "\\good.lnk");
    const std::size_t listEnd =
        kLinkListSizeOffset + 2 + (good[kLinkListSizeOffset] | (good[kLinkListSizeOffset + 1] << 8));
    int unsound = 0;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "link%02d.lnk", i);
        Write(root + "\\whole\\" + name, good);
        Bytes flipped = good;
        flipped[kLinkListSizeOffset +
                (listEnd - kLinkListSizeOffset) * static_cast<std::size_t>(i) / count] ^= 0xFF;
        if (!LinkFileListFillsSection(flipped.data(), flipped.size())) ++unsound;
        Write(root + "\\flipped\\" + name, flipped);
        Write(root + "\\cut\\" + name,
              Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * i / count)));
    }
    std::printf("%d items per folder; %d of the flipped copies fail the shortcut check\n", count, unsound);
    for (const std::string& kind : kinds) {
        std::vector<double> times;
        std::size_t entries = 0;
        for (int round = 0; round < 3; ++round) times.push_back(ListOnce(root + "\\" + kind, &entries));
        const double first = times[0];
        std::sort(times.begin(), times.end());
        std::printf("%-8s %3zu entries  first %.3f s  median %.3f s\n", kind.c_str(), entries, first,
                    times[1]);
    }
    gDesktop.Reset();
    CoUninitialize();
    return 0;
}
