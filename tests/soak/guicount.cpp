// Prints what a running program holds, for the soak runs: its USER and GDI object counts
// (GetGuiResources), its windows and its kernel handles. The program is given by its
// process id or by the name of its program file (the first process of that name).
//   guicount <pid | name.exe>
// One line: "pid=<decimal> user=<n> gdi=<n> windows=<n> handles=<n>". Under Wine,
// GetGuiResources answers nothing (it fails with ERROR_CALL_NOT_IMPLEMENTED): user and
// gdi then read "n/a", and the soak script counts GDI objects from Wine's own trace.
// Handles are counted with GetProcessHandleCount, or, where that answers nothing, by
// duplicating every possible handle value of the process.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>  // after windows.h, which it needs
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

DWORD FindProcess(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

struct WindowCount {
    DWORD pid;
    int count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM data) {
    auto* c = reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == c->pid) ++c->count;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND window, LPARAM data) {
    CountChild(window, data);
    EnumChildWindows(window, CountChild, data);
    return TRUE;
}

// Handle values are multiples of 4; a process of ours holds a few hundred at most.
DWORD ProbeHandles(HANDLE process) {
    DWORD count = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        HANDLE copy = nullptr;
        if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                            DUPLICATE_SAME_ACCESS)) {
            ++count;
            CloseHandle(copy);
        }
    }
    return count;
}

std::string Count(DWORD value, bool known) { return known ? std::to_string(value) : std::string("n/a"); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: guicount <pid | name.exe>\n");
        return 2;
    }
    char* end = nullptr;
    DWORD pid = std::strtoul(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') pid = FindProcess(argv[1]);
    if (pid == 0) {
        std::fprintf(stderr, "guicount: no process %s\n", argv[1]);
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_DUP_HANDLE, FALSE, pid);
    if (process == nullptr) {
        std::fprintf(stderr, "guicount: can't open process %lu\n", pid);
        return 1;
    }
    SetLastError(0);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const bool guiKnown = !(user == 0 && gdi == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED);
    DWORD handles = 0;
    if (!GetProcessHandleCount(process, &handles) || handles == 0) handles = ProbeHandles(process);
    WindowCount windows{pid, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&windows));
    CloseHandle(process);
    std::printf("pid=%lu user=%s gdi=%s windows=%d handles=%lu\n", pid, Count(user, guiKnown).c_str(),
                Count(gdi, guiKnown).c_str(), windows.count, handles);
    return 0;
}
