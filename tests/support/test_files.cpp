#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

TempFolder::TempFolder(const std::string& stem) {
    static std::atomic<int> serial{0};
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    for (;;) {
        path_ = std::string(temp) + "lk_" + stem + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++serial);
        if (CreateDirectoryA(path_.c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot make the folder " << path_;
            return;
        }
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

namespace {

// The wide form of a path that the file functions take at any length: "\\?\" before a
// drive path (the kit's paths are whole and plain).
std::wstring AnyLengthPath(const std::string& path) {
    const int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 1u, L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size);
    wide.resize(wide.size() - 1);
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    return drive ? L"\\\\?\\" + wide : wide;
}

void RemoveWideTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveWideTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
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

void SetHostMode(const std::string& path, const char* mode) {
    using UnixNameFn = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    ASSERT_NE(unixName, nullptr) << "runs under Wine only";
    char* name = unixName(std::wstring(path.begin(), path.end()).c_str());
    ASSERT_NE(name, nullptr);
    std::string command = std::string("start.exe /unix /bin/chmod ") + mode + " \"" + name + "\"";
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const bool wantReadOnly = std::strcmp(mode, "555") == 0;
    for (int i = 0; i < 100; ++i) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (((attributes & FILE_ATTRIBUTE_READONLY) != 0) == wantReadOnly) return;
        Sleep(50);
    }
    FAIL() << "mode of " << path << " not changed";
}
