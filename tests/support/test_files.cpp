#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>

#include "utf.h"

TempFolder::TempFolder(const std::string& stem) {
    static std::atomic<int> serial{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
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

// The wide form of a path that the file functions take at any length: "\\?\" before a
// drive path (the kit's paths are whole and plain).
std::wstring AnyLengthPath(const std::string& path) {
    const std::wstring wide = Utf8ToWide(path);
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
