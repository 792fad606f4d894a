#pragma once
// Byte blocks for tests: little-endian values appended to a block, and identifier lists
// made from the data of their items and walked by their counts. No Windows header: the
// native tests and the fuzz targets use it too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textbytes.h"

using Bytes = std::vector<std::uint8_t>;

inline void AppendLe16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendLe32(Bytes& bytes, std::uint32_t value) {
    AppendLe16(bytes, value & 0xFFFF);
    AppendLe16(bytes, value >> 16);
}

// A well-formed list from the data bytes of its items.
inline Bytes MakeList(const std::vector<Bytes>& items) {
    Bytes list;
    for (const Bytes& data : items) {
        AppendLe16(list, static_cast<std::uint32_t>(data.size() + 2));
        list.insert(list.end(), data.begin(), data.end());
    }
    AppendLe16(list, 0);
    return list;
}

// Walks the counts; the size of the list including its terminator, or 0 when a count
// runs past the block or the terminator is not its last two bytes.
inline std::size_t WalkedSize(const Bytes& block) {
    std::size_t pos = 0;
    while (pos + 2 <= block.size()) {
        const std::size_t count = ReadLe16(&block[pos]);
        if (count == 0) return pos + 2 == block.size() ? pos + 2 : 0;
        if (count < 2) return 0;
        pos += count;
    }
    return 0;
}

// The data bytes of each item of a well-formed list.
inline std::vector<Bytes> ItemsOf(const Bytes& list) {
    std::vector<Bytes> items;
    for (std::size_t pos = 0;;) {
        const std::size_t count = ReadLe16(&list[pos]);
        if (count == 0) return items;
        items.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(pos) + 2,
                           list.begin() + static_cast<std::ptrdiff_t>(pos + count));
        pos += count;
    }
}

// The bytes of a well-formed list in memory, terminator included; empty for null.
inline Bytes CopyList(const std::uint8_t* list) {
    if (list == nullptr) return {};
    std::size_t pos = 0;
    while (ReadLe16(list + pos) != 0) pos += ReadLe16(list + pos);
    return Bytes(list, list + pos + 2);
}
