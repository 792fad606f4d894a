#pragma once
// Files that the user names, opened for the checks that guard the system's own readers
// of shortcut, icon and program files. Such a name may be a device's ("COM1.lnk"), or
// lead to a pipe or a FIFO, where a read can wait for ever: what is not a file or folder
// on a disk is never read, and never handed on.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "handles.h"

// What a path leads to.
enum class TFileKind {
    Disk,     // a file or folder on a disk
    Missing,  // nothing that can be opened for reading
    Other,    // a device, by its name (NamesDevice) or by what opening it gave; a pipe
};

// The file at path opened for reading when it is one on a disk, otherwise empty; kind,
// when given, says which (a folder is Missing here). A device's name is never opened. Opening does not
// wait on what it finds (under Wine a FIFO opens at once, with a writer or without), and
// the kind of the open file (GetFileType) is asked before anything is read.
UniqueHandle OpenDiskFile(const std::wstring& path, TFileKind* kind = nullptr);

// What OpenDiskFile finds at path, the file closed again, a folder counting as Disk: the
// check before a path goes to a system call that opens it by itself.
TFileKind FileKindAt(const std::wstring& path);

// size bytes at offset of an open file into out; false when the file does not hold them
// all or the read fails.
bool ReadFileAt(HANDLE file, std::uint64_t offset, std::size_t size, std::uint8_t* out);

// The size of an open file; false when it can't be asked.
bool OpenFileSize(HANDLE file, std::uint64_t& size);

// The first `limit` bytes of the file (all of it when shorter) into head, and the
// file's whole size into fileSize when it is given; false when the file is no file on a
// disk (OpenDiskFile) or can't be read.
bool ReadFileHead(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& head,
                  std::uint64_t* fileSize = nullptr);
// The same of a file opened by OpenDiskFile.
bool ReadFileHead(HANDLE file, std::size_t limit, std::vector<std::uint8_t>& head,
                  std::uint64_t* fileSize = nullptr);
