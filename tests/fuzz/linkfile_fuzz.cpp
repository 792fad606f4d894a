// libFuzzer target for the shortcut-file check: any bytes as the start of a file. The
// data libFuzzer hands over is exactly sized, so a read past it is a finding of the
// address sanitizer. The judgement depends only on the header and the list's section.
#include <cstdint>
#include <vector>

#include "fuzzcheck.h"
#include "linkfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool sound = LinkFileListIsSound(data, size);
    if (size < kLinkListSizeOffset) {
        FUZZ_CHECK(!sound);  // no whole header
        return 0;
    }
    if ((data[20] & 0x01) == 0) {
        // No target list: only the header counts.
        const std::vector<std::uint8_t> header(data, data + kLinkListSizeOffset);
        FUZZ_CHECK(LinkFileListIsSound(header.data(), header.size()) == sound);
        return 0;
    }
    if (size < kLinkListSizeOffset + 2) {
        FUZZ_CHECK(!sound);  // a list without room for its size
        return 0;
    }
    const std::size_t section =
        kLinkListSizeOffset + 2 + (data[kLinkListSizeOffset] | (data[kLinkListSizeOffset + 1] << 8));
    if (section > size) {
        FUZZ_CHECK(!sound);  // a list cut off by the end of the file
        return 0;
    }
    // Bytes after the list's section, changed or cut away, change nothing.
    std::vector<std::uint8_t> bytes(data, data + size);
    for (std::size_t i = section; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    FUZZ_CHECK(LinkFileListIsSound(bytes.data(), bytes.size()) == sound);
    bytes.resize(section);
    FUZZ_CHECK(LinkFileListIsSound(bytes.data(), bytes.size()) == sound);
    if (sound) {
        // A sound list: counts of 2 or more that end with a zero count inside the section.
        std::size_t pos = kLinkListSizeOffset + 2;
        for (;;) {
            FUZZ_CHECK(pos + 2 <= section);
            const std::size_t count = data[pos] | (data[pos + 1] << 8);
            if (count == 0) break;
            FUZZ_CHECK(count >= 2);
            pos += count;
        }
    }
    return 0;
}
