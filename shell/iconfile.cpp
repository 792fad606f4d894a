#include "iconfile.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
// Inside an entry: the image's size in bytes, then its offset from the file's start.
constexpr std::size_t kImageSizeOffset = 8;
constexpr std::size_t kImageOffsetOffset = 12;

std::uint32_t Word(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t Dword(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool StartsLikeIconFile(const std::uint8_t* head, std::size_t size) {
    if (size < 4) return false;
    const std::uint32_t type = Word(head + 2);
    return Word(head) == 0 && (type == 1 || type == 2);
}

bool IconFileDirectoryIsSound(const std::uint8_t* head, std::size_t size, std::uint64_t fileSize) {
    if (size < kHeaderSize || size > fileSize || !StartsLikeIconFile(head, size)) return false;
    const std::size_t count = Word(head + 4);
    if (count == 0) return false;
    const std::size_t directoryEnd = kHeaderSize + kEntrySize * count;
    if (directoryEnd > size) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = head + kHeaderSize + kEntrySize * i;
        const std::uint64_t imageSize = Dword(entry + kImageSizeOffset);
        const std::uint64_t imageOffset = Dword(entry + kImageOffsetOffset);
        if (imageSize == 0 || imageOffset > fileSize || imageSize > fileSize - imageOffset) return false;
    }
    return true;
}
