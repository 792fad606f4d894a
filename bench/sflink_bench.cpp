// sflink_bench: how long the reading of one "sf:" shortcut (ShortcutToIdList, the code
// both programs run for such a designator) takes on whole, damaged and hostile shortcut
// files.
//
// Build with the mingw preset (target sflink_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target sflink_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/sflink_bench.exe [rounds]
// Files are made anew under %TEMP% on every run: a whole shortcut to a folder; copies whose
// list section claims 2, 64 and all remaining bytes of the file more than the list holds
// (the rest of the file read as the list's); one whose section claims more than the file
// holds; the whole shortcut under a device's name (COM1.lnk, made through the "\\?\" form,
// which takes the name as it stands). Each file is read `rounds` times (default 5); the
// program prints the first time, the median, the slowest and whether a list came back.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchkit.h"
#include "handles.h"
#include "linkfile.h"
#include "shortcut.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool Write(const std::wstring& path, const Bytes& bytes) {
    const UniqueHandle file = FileHandle(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The shortcut with its list section's size raised by extra bytes.
Bytes WithLargerSection(Bytes link, std::size_t extra) {
    const std::size_t size = (link[kLinkListSizeOffset] | (link[kLinkListSizeOffset + 1] << 8)) + extra;
    link[kLinkListSizeOffset] = static_cast<unsigned char>(size);
    link[kLinkListSizeOffset + 1] = static_cast<unsigned char>(size >> 8);
    return link;
}

}  // namespace

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    const std::string root = std::string(temp) + "lk_sflink_bench_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\target").c_str(), nullptr);
    if (!MakeShortcut(root + "\\whole.lnk", root + "\\target")) {
        std::printf("cannot make a shortcut\n");
        return 1;
    }
    const Bytes whole = ReadBytes(root + "\\whole.lnk");
    const std::size_t listEnd =
        kLinkListSizeOffset + 2 + (whole[kLinkListSizeOffset] | (whole[kLinkListSizeOffset + 1] << 8));
    const std::wstring wideRoot(root.begin(), root.end());

    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"whole shortcut", "whole.lnk"},
        {"section 2 bytes larger than its list", "larger2.lnk"},
        {"section 64 bytes larger than its list", "larger64.lnk"},
        {"section up to the file's end", "rest.lnk"},
        {"section beyond the file's end", "beyond.lnk"},
        {"whole shortcut named COM1.lnk", "COM1.lnk"},
    };
    Write(wideRoot + L"\\larger2.lnk", WithLargerSection(whole, 2));
    Write(wideRoot + L"\\larger64.lnk", WithLargerSection(whole, 64));
    Write(wideRoot + L"\\rest.lnk", WithLargerSection(whole, whole.size() - listEnd));
    Write(wideRoot + L"\\beyond.lnk", WithLargerSection(whole, whole.size() - listEnd + 1));
    Write(L"\\\\?\\" + wideRoot + L"\\COM1.lnk", whole);

    std::printf("%d rounds per file; a shortcut of %zu bytes, its list ending at %zu\n", rounds, whole.size(),
                listEnd);
    for (const Case& c : cases) {
        std::vector<double> times;
        bool gotList = false;
        for (int round = 0; round < rounds; ++round) {
            const double start = NowMs();
            const UniqueIdList list(ShortcutToIdList(root + "\\" + c.file));
            times.push_back(NowMs() - start);
            gotList = list != nullptr;
        }
        std::printf("%-40s first %9.3f ms  median %9.3f ms  slowest %9.3f ms  %s\n", c.name, times[0],
                    Median(times), *std::max_element(times.begin(), times.end()), gotList ? "list" : "null");
    }
    CoUninitialize();
    return 0;
}
