#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>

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

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
}

std::string WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
        EXPECT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    }
}

void MakeFolder(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
        EXPECT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    }
}
