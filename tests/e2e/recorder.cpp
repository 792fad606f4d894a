// A witness for what the programs launch: appends one line per start to
// "<own folder>\<own file name>.log" holding the raw command line, then one line per
// argument as the C runtime split it ("arg[i]=..."), then "end". Copied under other
// names (larkspin.exe, app.exe) it records how it was started.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char self[MAX_PATH * 4] = {};
    GetModuleFileNameA(nullptr, self, sizeof(self));
    const std::string log = std::string(self) + ".log";
    FILE* out = std::fopen(log.c_str(), "ab");
    if (out == nullptr) return 1;
    std::fprintf(out, "cmdline=%s\n", GetCommandLineA());
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg[%d]=%s\n", i, argv[i]);
    char cwd[MAX_PATH * 4] = {};
    GetCurrentDirectoryA(sizeof(cwd), cwd);
    std::fprintf(out, "cwd=%s\nend\n", cwd);
    std::fclose(out);
    return 0;
}
