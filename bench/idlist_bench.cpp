// idlist_bench: how long the validity test of an identifier list takes, for lists the
// shell can't name (many unknown items, random items up to the command line's limit) and
// for long lists it can (a folder many levels deep; named items of folders that don't
// exist, hundreds of levels).
//
// Build with the mingw preset (target idlist_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target idlist_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/idlist_bench.exe
// Prints one line per list: its items, its text's length, the answer and the median
// milliseconds of five tests. Naming a list of unknown items as a whole, as the test
// once did, took twice as long with each item (18 items 42 s); the walk from the top
// stops at the first of them.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "benchkit.h"
#include "cpidl.h"

namespace {

std::string Repeat(const std::string& part, int count, const std::string& first = std::string()) {
    std::string text = first;
    for (int i = 0; i < count; ++i) text += (text.empty() ? "" : "/") + part;
    return text;
}

std::string RandomItems(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (;;) {
        std::string part;
        const int bytes = 2 + static_cast<int>(random() % 7);
        for (int i = 0; i < bytes; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned>(random() & 0xFF));
            part += hex;
        }
        if (text.size() + part.size() + 1 > length) break;
        text += (text.empty() ? "" : "/") + part;
    }
    return text;
}

std::string DeepFolderText(int levels) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "lk_bench_deep";
    CreateDirectoryA(path.c_str(), nullptr);
    for (int i = 0; i < levels; ++i) {
        path += "\\d";
        CreateDirectoryA(path.c_str(), nullptr);
    }
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return std::string();
    std::wstring wide(path.begin(), path.end());
    UniqueRelativeList list;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, PidlOut(list), nullptr))) {
        return std::string();
    }
    return IdListToText(reinterpret_cast<LPCITEMIDLIST>(list.get()));
}

void Measure(const char* what, const std::string& text) {
    const UniqueIdList list(TextToIdList(text));
    int items = 0;
    for (LPCITEMIDLIST item = list.get(); item != nullptr && item->mkid.cb != 0; item = NextItemId(item))
        ++items;
    std::vector<double> times;
    bool valid = false;
    for (int round = 0; round < 5; ++round) {
        const double start = NowMs();
        valid = IsValidIdList(list.get());
        times.push_back(NowMs() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s %5d items %6zu chars  %-7s %9.2f ms\n", what, items, text.size(),
                valid ? "valid" : "refused", times[2]);
    std::fflush(stdout);
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    const std::string computer = "1F50E04FD020EA3A6910A2D808002B30309D";
    const std::string drive = "23433A5C00000000000000000000000000000000000000";
    // A folder item the shell names ("a"), though no such folder exists.
    const std::string named =
        "310000000000915DD38A100061001A00000000000000915DD38A915DD38A00000000610000001000";
    for (int count : {14, 18, 24, 690}) {
        Measure(("unknown items (0102) x " + std::to_string(count)).c_str(), Repeat("0102", count));
    }
    Measure("random items, 774 characters", RandomItems(774, 1));
    Measure("random items, 32,700 characters", RandomItems(32700, 2));
    Measure("My Computer, then 40 unknown items", Repeat("0102", 40, computer));
    Measure("a folder 24 levels below the temporary one", DeepFolderText(24));
    for (int count : {100, 300, 400}) {
        Measure(("named items of no folder x " + std::to_string(count)).c_str(),
                Repeat(named, count, computer + "/" + drive));
    }
    CoUninitialize();
    return 0;
}
