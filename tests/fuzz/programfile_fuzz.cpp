// libFuzzer target for the program-file resource check: any bytes as a whole file. The
// data libFuzzer hands over is exactly sized, so a read past it is a finding of the
// address sanitizer. When the check passes a file, the walk the system's icon reader makes
// over it (types, icon groups, the icons they name) is made here without any check of
// its own: it must stay inside the file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzzcheck.h"
#include "iconfile.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

constexpr std::uint32_t kHigh = 0x80000000u;

struct Image {
    const std::uint8_t* file;
    const std::uint8_t* sections;
    std::uint32_t sectionCount;

    // The reader's address to pointer: through the first section whose data holds it.
    const std::uint8_t* At(std::uint32_t address) const {
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::uint8_t* s = sections + 40 * i;
            const std::uint32_t start = Le32(s + 12);
            if (start <= address && address - start < Le32(s + 16))
                return file + Le32(s + 20) + (address - start);
        }
        return nullptr;
    }
};

// The data entry of the first language of the directory that entry leads to.
const std::uint8_t* FirstLanguage(const std::uint8_t* root, const std::uint8_t* entry) {
    const std::uint8_t* languages = root + (Le32(entry + 4) & ~kHigh);
    if (Le16(languages + 12) + Le16(languages + 14) == 0) return nullptr;
    return root + Le32(languages + 16 + 4);
}

// The directory of names of a type, or null.
const std::uint8_t* TypeDirectory(const std::uint8_t* root, std::uint32_t type) {
    const std::uint32_t count = Le16(root + 12) + Le16(root + 14);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* entry = root + 16 + 8 * k;
        if (Le32(entry) == type) return root + (Le32(entry + 4) & ~kHigh);
    }
    return nullptr;
}

volatile std::uint32_t gSink;

void ReaderWalk(const std::uint8_t* file) {
    const std::uint8_t* pe = file + Le32(file + 0x3C);
    const std::uint8_t* optional = pe + 24;
    const bool pe32 = Le16(optional) == 0x10B;
    if (Le32(optional + (pe32 ? 92 : 108)) <= 2) return;
    const std::uint32_t treeAddress = Le32(optional + (pe32 ? 96 : 112) + 16);
    if (treeAddress == 0) return;
    const Image image{file, optional + Le16(pe + 20), Le16(pe + 6)};
    const std::uint8_t* root = image.At(treeAddress);
    FUZZ_CHECK(root != nullptr);

    const std::uint8_t* groups = TypeDirectory(root, 14);
    const std::uint8_t* icons = TypeDirectory(root, 3);
    if (groups == nullptr) return;
    const std::uint32_t groupCount = Le16(groups + 12) + Le16(groups + 14);
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        const std::uint8_t* data = FirstLanguage(root, groups + 16 + 8 * g);
        if (data == nullptr) continue;
        const std::uint8_t* group = image.At(Le32(data));
        FUZZ_CHECK(group != nullptr);
        const std::uint32_t count = Le16(group + 4);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t id = Le16(group + 6 + 14 * i + 12);
            gSink = gSink + Le32(group + 6 + 14 * i + 8);
            if (icons == nullptr) continue;
            const std::uint32_t iconCount = Le16(icons + 12) + Le16(icons + 14);
            for (std::uint32_t k = 0; k < iconCount; ++k) {
                const std::uint8_t* entry = icons + 16 + 8 * k;
                if (Le32(entry) != id) continue;
                const std::uint8_t* icon = FirstLanguage(root, entry);
                if (icon == nullptr) break;
                const std::uint8_t* bits = image.At(Le32(icon));
                FUZZ_CHECK(bits != nullptr || Le32(icon + 4) == 0);
                for (std::uint32_t b = 0; b < Le32(icon + 4); ++b) gSink = gSink + bits[b];
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool sound = ProgramResourcesAreSound(data, size);
    // The same judgement through a reader that hands the file over in small pieces.
    const bool pieces =
        ProgramResourcesAreSound(size, [&](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
            FUZZ_CHECK(offset <= size && count <= size - offset);
            for (std::size_t done = 0; done < count; done += 7) {
                std::memcpy(out + done, data + offset + done, count - done < 7 ? count - done : 7);
            }
            return true;
        });
    FUZZ_CHECK(sound == pieces);
    if (sound) {
        FUZZ_CHECK(StartsLikeProgramFile(data, size));
        ReaderWalk(data);
    }
    return 0;
}
