/*
 * Makes and removes real files for tests, and reaches through Wine to host programs for what the
 * Windows calls can't make. Paths come in as UTF-8; AnyLengthPath widens them for file calls, and
 * HostPath turns them into host paths for StartHostProgram. Host programs run unwaited, so the
 * FIFO, link and mode helpers poll with WaitFor until the effect shows on the Windows side.
 * FifoHolder talks to its script through sign files in a folder of its own.
 */
#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "utf.h"

TempFolder::TempFolder(const std::string& stem) {
    static std::atomic<int> serial{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    // Each turn takes a new serial, so a folder left by an earlier process with the same id is
    // stepped over; any other error ends the loop with a test failure.
    for (;;) {
        path_ = WideToUtf8(temp) + "lk_" + stem + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++serial);
        if (CreateDirectoryW(Utf8ToWide(path_).c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot make the folder " << path_;
            return;
        }
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

namespace {

// The wide form of a path (UTF-8) that the file functions take at any length: "\\?\"
// before a drive path (the kit's paths are whole and plain).
std::wstring AnyLengthPath(const std::string& path) {
    // C:\a becomes \\?\C:\a, while a path that does not start with a drive passes unchanged. The
    // prefix turns off path clean-up, so separators must be backslashes and no part may be "." or
    // "..".
    const std::wstring wide = Utf8ToWide(path);
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    return drive ? L"\\\\?\\" + wide : wide;
}

// Works depth first, because RemoveDirectoryW takes only empty folders. Attributes are reset
// before each removal, since a read-only file or folder would refuse to go.
void RemoveWideTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following either of these would recurse into the same folder again or climb out of
            // it.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveWideTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        // An open search would keep the folder itself from being removed.
        FindClose(search);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveTree(const std::string& folder) { RemoveWideTree(AnyLengthPath(folder)); }

std::string WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(AnyLengthPath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    // Starting from 0 makes a failed write show up in the comparison below; with no bytes to
    // write, 0 equals 0 and the file is left empty.
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(written, bytes.size()) << path;
    return path;
}

std::string WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

void MakeFile(const std::string& path, DWORD attributes) {
    WriteFileBytes(path, std::string("x"));
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        EXPECT_TRUE(SetFileAttributesW(AnyLengthPath(path).c_str(), attributes)) << path;
    }
}

void MakeFolder(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(CreateDirectoryW(AnyLengthPath(path).c_str(), nullptr)) << path;
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        EXPECT_TRUE(SetFileAttributesW(AnyLengthPath(path).c_str(), attributes)) << path;
    }
}

namespace {

// Waits up to five seconds for what shows once a host program has done its part.
bool WaitFor(const std::function<bool()>& condition) {
    // 200 waits of 25 ms make the five seconds; the check after the loop covers the last wait.
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        Sleep(25);
    }
    return condition();
}

// Whether the folder lists a file of that path (a FIFO has no attributes of its own).
bool Listed(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(AnyLengthPath(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

std::string HostPath(const std::string& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return std::string();
    char* host = unixName(AnyLengthPath(path).c_str());
    if (host == nullptr) return std::string();
    // The name lies on the process heap and is the caller's to free, so it is copied first.
    const std::string result = host;
    HeapFree(GetProcessHeap(), 0, host);
    return result;
}

// True means only that the process started, not that it succeeded, so callers must look for its
// effect. Each word is quoted so that spaces survive, and must hold no double quote itself.
bool StartHostProgram(const std::string& hostProgram, const std::vector<std::string>& arguments) {
    std::string command = "\"" + hostProgram + "\"";
    for (const std::string& argument : arguments) command += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool MakeHostFifo(const std::string& path) {
    // Splits at the last backslash, so C:\t\pipe gives the host path of C:\t plus "/pipe": the
    // folder exists already, the FIFO does not yet.
    const std::string folder = HostPath(path.substr(0, path.rfind('\\')));
    if (folder.empty()) return false;
    const std::string host = folder + "/" + path.substr(path.rfind('\\') + 1);
    return StartHostProgram("/usr/bin/mkfifo", {host}) && WaitFor([&] { return Listed(path); });
}

bool MakeHostLink(const std::string& path, const std::string& hostTarget) {
    const std::string folder = HostPath(path.substr(0, path.rfind('\\')));
    if (folder.empty()) return false;
    const std::string host = folder + "/" + path.substr(path.rfind('\\') + 1);
    return StartHostProgram("/bin/ln", {"-s", hostTarget, host}) && WaitFor([&] { return Listed(path); });
}

FifoHolder::FifoHolder(const std::string& path) {
    const std::string host = HostPath(path);
    if (host.empty()) return;
    // The script opens the FIFO both ways (which does not wait for a partner), says so
    // with a file beside itself, and keeps it open until told to stop or a minute has
    // passed. Its files lie in a folder of their own, away from the FIFO's.
    const std::string script = side_.Path() + "\\hold.sh";
    // In the script $1 is the FIFO and $2 the side folder. The "open" sign is written only after
    // descriptor 3 holds the FIFO, and 600 rounds of 0.1 s give the minute.
    WriteFileBytes(
        script, std::string("exec </dev/null >/dev/null 2>&1 3<>\"$1\"\n"
                            ": > \"$2/open\"\n"
                            "i=0\n"
                            "while [ $i -lt 600 ] && [ ! -e \"$2/stop\" ]; do sleep 0.1; i=$((i+1)); done\n"
                            "rm -f \"$2/open\"\n"));
    held_ = StartHostProgram("/bin/sh", {HostPath(script), host, HostPath(side_.Path())}) &&
            WaitFor([&] { return Listed(side_.Path() + "\\open"); });
}

FifoHolder::~FifoHolder() {
    if (!held_) return;
    WriteFileBytes(side_.Path() + "\\stop", std::string());
    // Once the "open" sign is gone the script is done with the side folder, which side_ removes
    // after this body.
    WaitFor([&] { return !Listed(side_.Path() + "\\open"); });
}

void SetHostMode(const std::string& path, const char* mode) {
    const std::string host = HostPath(path);
    ASSERT_FALSE(host.empty()) << "runs under Wine only";
    ASSERT_TRUE(StartHostProgram("/bin/chmod", {mode, host}));
    const bool wantReadOnly = std::strcmp(mode, "555") == 0;
    EXPECT_TRUE(WaitFor([&] {
        const DWORD attributes = GetFileAttributesW(AnyLengthPath(path).c_str());
        // The failure value has every bit set and would pass for read-only, so it is ruled out
        // first.
        return attributes != INVALID_FILE_ATTRIBUTES &&
               ((attributes & FILE_ATTRIBUTE_READONLY) != 0) == wantReadOnly;
    })) << "mode of "
        << path << " not changed";
}
