#pragma once
// Real files and folders for tests under Wine: a fresh folder under the temporary
// folder that goes with everything in it when the test is done, and files and folders
// made in it. Paths are UTF-8, as the programs hold text: any name can be made.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A new, empty folder under the temporary folder, unique to this object:
// "<temp>lk_<stem>_<process>_<serial>". It is removed, with all it holds, when the
// object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& stem);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing "\".
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The files and folders may lie at any depth: paths beyond the classic limit are fine.

// Removes the folder and everything below it, read-only files included.
void RemoveTree(const std::string& folder);

// Writes the bytes as the whole of the file, made anew; returns the path.
std::string WriteFileBytes(const std::string& path, const std::string& bytes);
std::string WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A file holding one byte, or an empty folder, with these attributes.
void MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
void MakeFolder(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
