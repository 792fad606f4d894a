// A witness for what the programs launch: appends one line per start to
// "<own folder>\<own file name>.log" holding the raw command line, then one line per
// argument as the C runtime split it ("arg[i]=..."), then "end". The texts are the
// wide ones the program really got, written in UTF-8, so names in any script are
// recorded as they are. Copied under other names (larkspin.exe, app.exe) it records how
// it was started.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size) - 1);
    return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::wstring log = std::wstring(self) + L".log";
    FILE* out = _wfopen(log.c_str(), L"ab");
    if (out == nullptr) return 1;
    std::fprintf(out, "cmdline=%s\n", Utf8(GetCommandLineW()).c_str());
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg[%d]=%s\n", i, Utf8(argv[i]).c_str());
    wchar_t cwd[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, cwd);
    std::fprintf(out, "cwd=%s\nend\n", Utf8(cwd).c_str());
    std::fclose(out);
    return 0;
}
