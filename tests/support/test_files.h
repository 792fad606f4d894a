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

// Paths are UTF-8, and the files and folders may lie at any depth: paths beyond the
// classic limit are fine.

// Removes the folder and everything below it, read-only files included.
void RemoveTree(const std::string& folder);

// Writes the bytes as the whole of the file, made anew; returns the path.
std::string WriteFileBytes(const std::string& path, const std::string& bytes);
std::string WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A file holding one byte, or an empty folder, with these attributes.
void MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
void MakeFolder(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// Wine ignores the read-only attribute when it is set on a folder, but reports it for a
// folder that nobody may write to: sets the mode of the folder's host file ("555" makes
// it read-only, "755" writable again) and waits until Wine reports the change.
void SetHostMode(const std::string& path, const char* mode);

// --- The host that Wine runs on: its paths, its programs and its FIFOs (which Windows
// can't make). Each returns false, or empty, when not under Wine.

// The host's path of a file or folder.
std::string HostPath(const std::string& path);

// Starts the host program at hostProgram with the arguments (host paths or plain words),
// its input and output the null device; it is not waited for.
bool StartHostProgram(const std::string& hostProgram, const std::vector<std::string>& arguments);

// Makes a FIFO at path (mkfifo on the host) and waits until the folder lists it.
bool MakeHostFifo(const std::string& path);

// Makes a symbolic link at path to hostTarget (a host path such as "/dev/zero") and
// waits until the folder lists it.
bool MakeHostLink(const std::string& path, const std::string& hostTarget);

// A host process that holds the FIFO at path open for reading and writing while the
// object lives (at most a minute): a read of the FIFO then waits for data instead of
// ending at once. Held() tells whether it got the FIFO open.
class FifoHolder {
public:
    explicit FifoHolder(const std::string& path);
    ~FifoHolder();
    FifoHolder(const FifoHolder&) = delete;
    FifoHolder& operator=(const FifoHolder&) = delete;

    bool Held() const { return held_; }

private:
    TempFolder side_{"fifoholder"};  // the holder's script and signs
    bool held_ = false;
};
