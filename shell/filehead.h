#pragma once
// The first bytes of a file, for the checks that guard the system's own readers of
// shortcut and icon files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first `limit` bytes of the file (all of it when shorter) into head, and the
// file's whole size into fileSize when it is given; false when the file can't be
// opened or read.
bool ReadFileHead(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& head,
                  std::uint64_t* fileSize = nullptr);
