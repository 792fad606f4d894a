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

bool LinkFileListIsSound(const std::uint8_t* head, std::size_t size) {
    if (size < kLinkListSizeOffset) return false;
    if (std::memcmp(head, kHeaderStart, sizeof(kHeaderStart)) != 0) return false;
    if ((head[kFlagsOffset] & kHasTargetList) == 0) return true;

    if (size < kLinkListSizeOffset + 2) return false;
    std::size_t pos = kLinkListSizeOffset + 2;
    const std::size_t end = pos + ReadLe16(head + kLinkListSizeOffset);
    if (end > size) return false;
    for (;;) {
        if (pos + 2 > end) return false;
        const std::size_t count = ReadLe16(head + pos);
        if (count == 0) return true;
        if (count < 2) return false;
        pos += count;
    }
}
