#include "linkfile.h"

#include <cstring>

#include "textbytes.h"

namespace {

// Header size 0x4C, then the shell link class {00021401-0000-0000-C000-000000000046}.
const std::uint8_t kHeaderStart[20] = {0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::size_t kFlagsOffset = 20;
constexpr std::uint8_t kHasTargetList = 0x01;

}  // namespace

bool StartsLikeLinkFile(const std::uint8_t* head, std::size_t size) {
    return size >= sizeof(kHeaderStart) && std::memcmp(head, kHeaderStart, sizeof(kHeaderStart)) == 0;
}

namespace {

// 0 when the file has no target list; the offset just after the list's terminator when
// the list is sound; npos otherwise. sectionEnd receives the end of the list's section.
constexpr std::size_t kNotSound = static_cast<std::size_t>(-1);

std::size_t SoundListEnd(const std::uint8_t* head, std::size_t size, std::size_t& sectionEnd) {
    sectionEnd = 0;
    if (size < kLinkListSizeOffset) return kNotSound;
    if (!StartsLikeLinkFile(head, size)) return kNotSound;
    if ((head[kFlagsOffset] & kHasTargetList) == 0) return 0;

    if (size < kLinkListSizeOffset + 2) return kNotSound;
    std::size_t pos = kLinkListSizeOffset + 2;
    const std::size_t end = pos + ReadLe16(head + kLinkListSizeOffset);
    if (end > size) return kNotSound;
    sectionEnd = end;
    for (;;) {
        if (pos + 2 > end) return kNotSound;
        const std::size_t count = ReadLe16(head + pos);
        if (count == 0) return pos + 2;
        if (count < 2) return kNotSound;
        pos += count;
    }
}

}  // namespace

bool LinkFileListIsSound(const std::uint8_t* head, std::size_t size) {
    std::size_t sectionEnd = 0;
    return SoundListEnd(head, size, sectionEnd) != kNotSound;
}

bool LinkFileListFillsSection(const std::uint8_t* head, std::size_t size) {
    std::size_t sectionEnd = 0;
    const std::size_t listEnd = SoundListEnd(head, size, sectionEnd);
    return listEnd != kNotSound && listEnd == sectionEnd;
}
