#include "iconfile.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

#include "textbytes.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
// Inside an entry: the image's size in bytes, then its offset from the file's start.
constexpr std::size_t kImageSizeOffset = 8;
constexpr std::size_t kImageOffsetOffset = 12;

}  // namespace

bool StartsLikeIconFile(const std::uint8_t* head, std::size_t size) {
    if (size < 4) return false;
    const std::uint32_t type = ReadLe16(head + 2);
    return ReadLe16(head) == 0 && (type == 1 || type == 2);
}

bool IconFileDirectoryIsSound(const std::uint8_t* head, std::size_t size, std::uint64_t fileSize) {
    if (size < kHeaderSize || size > fileSize || !StartsLikeIconFile(head, size)) return false;
    const std::size_t count = ReadLe16(head + 4);
    if (count == 0) return false;
    const std::size_t directoryEnd = kHeaderSize + kEntrySize * count;
    if (directoryEnd > size) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = head + kHeaderSize + kEntrySize * i;
        const std::uint64_t imageSize = ReadLe32(entry + kImageSizeOffset);
        const std::uint64_t imageOffset = ReadLe32(entry + kImageOffsetOffset);
        if (imageSize == 0 || imageOffset > fileSize || imageSize > fileSize - imageOffset) return false;
    }
    return true;
}

// --- Programs and libraries

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kPeOffsetField = 0x3C;
// "PE\0\0" and the file header: machine, section count (at 6), time, symbols, optional
// header size (at 20), characteristics.
constexpr std::uint64_t kPeHeadersSize = 4 + 20;
constexpr std::size_t kSectionCountOffset = 6;
constexpr std::size_t kOptionalSizeOffset = 20;
// The optional header: its magic, then (per kind) where the count of data directories
// and the directories themselves lie. The resource directory is the third.
constexpr std::uint32_t kMagic32 = 0x10B;
constexpr std::uint32_t kMagic64 = 0x20B;
constexpr std::size_t kDirectoryCount32 = 92;
constexpr std::size_t kDirectories32 = 96;
constexpr std::size_t kDirectoryCount64 = 108;
constexpr std::size_t kDirectories64 = 112;
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kDataDirectorySize = 8;
// A section: virtual size, address (at 12), size of its data in the file (at 16), the
// data's offset in the file (at 20), and more.
constexpr std::uint64_t kSectionSize = 40;

// The resource tree: a directory of 16 bytes (named and numbered entry counts at 12 and
// 14), then its entries of 8 bytes: a name (high bit: offset of a counted UTF-16 string;
// otherwise a number) and a target (high bit: offset of a directory; otherwise of a data
// entry of 16 bytes: the resource's address and size). Offsets count from the tree's root.
constexpr std::uint64_t kDirectorySize = 16;
constexpr std::uint64_t kTreeEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
// Types, names, languages: the entries of the third level are data entries.
constexpr int kLeafLevel = 2;
constexpr std::uint32_t kIconGroupType = 14;
// An icon group: reserved, type, count, then 14 bytes per icon.
constexpr std::uint64_t kGroupHeaderSize = 6;
constexpr std::uint64_t kGroupEntrySize = 14;

struct Section {
    std::uint64_t address = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t rawOffset = 0;
};

// Reads size bytes at offset into bytes; false when the file does not hold them.
bool ReadBytes(const TFileReader& read, std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size,
               Bytes& bytes) {
    if (offset > fileSize || size > fileSize - offset) return false;
    bytes.assign(static_cast<std::size_t>(size), 0);
    return size == 0 || read(offset, static_cast<std::size_t>(size), bytes.data());
}

// The section whose data in the file holds the address (the reader turns addresses into
// file offsets through the first such section); null when none does.
const Section* SectionOf(const std::vector<Section>& sections, std::uint64_t address) {
    for (const Section& section : sections) {
        if (section.address <= address && address - section.address < section.rawSize) return &section;
    }
    return nullptr;
}

// True when size bytes from the address lie in the data of the section that holds it.
bool InOneSection(const std::vector<Section>& sections, std::uint64_t address, std::uint64_t size) {
    const Section* section = SectionOf(sections, address);
    return section != nullptr && size <= section->rawSize - (address - section->address);
}

// The walk over the tree held in `tree` (the bytes from its root to its section's end).
class ResourceWalk {
public:
    explicit ResourceWalk(const Bytes& tree, const std::vector<Section>& sections)
        : tree_(tree), sections_(sections) {}

    // True when the directory at offset and everything below it is sound.
    bool Directory(std::uint64_t offset, int level, std::uint32_t type) {
        if (!visited_.insert(offset).second) return false;  // reached twice: a loop
        if (!Fits(offset, kDirectorySize)) return false;
        const std::uint64_t count =
            std::uint64_t{ReadLe16(At(offset + 12))} + std::uint64_t{ReadLe16(At(offset + 14))};
        entries_ += count;
        if (entries_ > kMaxResourceEntries || !Fits(offset + kDirectorySize, count * kTreeEntrySize))
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = At(offset + kDirectorySize + i * kTreeEntrySize);
            const std::uint32_t name = ReadLe32(entry);
            const std::uint32_t target = ReadLe32(entry + 4);
            if ((name & kHighBit) != 0 && !NameFits(name & ~kHighBit)) return false;
            // The types are the entries of the root: a named one is no type the reader asks for.
            const std::uint32_t entryType = level == 0 ? ((name & kHighBit) != 0 ? 0 : name) : type;
            const bool isDirectory = (target & kHighBit) != 0;
            if (isDirectory != (level < kLeafLevel)) return false;
            const bool sound = isDirectory ? Directory(target & ~kHighBit, level + 1, entryType)
                                           : DataEntry(target, entryType);
            if (!sound) return false;
        }
        return true;
    }

    // The icon groups met, as (address, size) of their data.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& Groups() const { return groups_; }

private:
    bool Fits(std::uint64_t offset, std::uint64_t size) const {
        return offset <= tree_.size() && size <= tree_.size() - offset;
    }
    const std::uint8_t* At(std::uint64_t offset) const { return tree_.data() + offset; }

    // A name: a 16-bit count of UTF-16 units, then the units.
    bool NameFits(std::uint64_t offset) const {
        return Fits(offset, 2) && Fits(offset + 2, std::uint64_t{ReadLe16(At(offset))} * 2);
    }

    bool DataEntry(std::uint64_t offset, std::uint32_t type) {
        if (!Fits(offset, kDataEntrySize)) return false;
        const std::uint64_t address = ReadLe32(At(offset));
        const std::uint64_t size = ReadLe32(At(offset + 4));
        if (!InOneSection(sections_, address, size)) return false;
        if (type == kIconGroupType) groups_.emplace_back(address, size);
        return true;
    }

    const Bytes& tree_;
    const std::vector<Section>& sections_;
    std::set<std::uint64_t> visited_;
    std::uint64_t entries_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> groups_;
};

// An icon group of size bytes holds its count of entries.
bool GroupIsSound(const TFileReader& read, std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size) {
    if (size < kGroupHeaderSize) return false;
    Bytes header;
    if (!ReadBytes(read, fileSize, offset, kGroupHeaderSize, header)) return false;
    return kGroupHeaderSize + kGroupEntrySize * ReadLe16(header.data() + 4) <= size;
}

bool CheckProgram(std::uint64_t fileSize, const TFileReader& read) {
    Bytes dos;
    if (!ReadBytes(read, fileSize, 0, kDosHeaderSize, dos) || !StartsLikeProgramFile(dos.data(), dos.size()))
        return false;
    const std::uint64_t pe = ReadLe32(dos.data() + kPeOffsetField);
    Bytes headers;
    if (!ReadBytes(read, fileSize, pe, kPeHeadersSize, headers)) return false;
    if (headers[0] != 'P' || headers[1] != 'E' || headers[2] != 0 || headers[3] != 0) return false;
    const std::uint64_t sectionCount = ReadLe16(headers.data() + kSectionCountOffset);
    const std::uint64_t optionalSize = ReadLe16(headers.data() + kOptionalSizeOffset);

    // The optional header, and the resource directory in it.
    Bytes optional;
    if (!ReadBytes(read, fileSize, pe + kPeHeadersSize, optionalSize, optional) || optional.size() < 2)
        return false;
    const std::uint32_t magic = ReadLe16(optional.data());
    if (magic != kMagic32 && magic != kMagic64) return false;
    const std::size_t countField = magic == kMagic32 ? kDirectoryCount32 : kDirectoryCount64;
    const std::size_t directories = magic == kMagic32 ? kDirectories32 : kDirectories64;
    if (optional.size() < countField + 4) return false;
    if (ReadLe32(optional.data() + countField) <= kResourceDirectory) return true;  // no resources
    const std::size_t resourceField = directories + kResourceDirectory * kDataDirectorySize;
    if (optional.size() < resourceField + kDataDirectorySize) return false;
    const std::uint64_t treeAddress = ReadLe32(optional.data() + resourceField);
    const std::uint64_t treeSize = ReadLe32(optional.data() + resourceField + 4);
    if (treeAddress == 0) return true;  // no resources

    // The section table: every section's data lies in the file.
    Bytes table;
    if (!ReadBytes(read, fileSize, pe + kPeHeadersSize + optionalSize, sectionCount * kSectionSize, table))
        return false;
    std::vector<Section> sections;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* entry = table.data() + i * kSectionSize;
        Section section;
        section.address = ReadLe32(entry + 12);
        section.rawSize = ReadLe32(entry + 16);
        section.rawOffset = ReadLe32(entry + 20);
        if (section.rawSize != 0 &&
            (section.rawOffset > fileSize || section.rawSize > fileSize - section.rawOffset))
            return false;
        sections.push_back(section);
    }

    // The tree lies in one section; it is walked in the bytes from its root to that
    // section's end, where every offset in it must lie.
    const Section* home = SectionOf(sections, treeAddress);
    if (home == nullptr || !InOneSection(sections, treeAddress, treeSize)) return false;
    const std::uint64_t treeRoom = home->rawSize - (treeAddress - home->address);
    if (treeRoom > kMaxResourceBytes) return false;
    Bytes tree;
    try {
        if (!ReadBytes(read, fileSize, home->rawOffset + (treeAddress - home->address), treeRoom, tree))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    ResourceWalk walk(tree, sections);
    if (!walk.Directory(0, 0, 0)) return false;
    for (const auto& group : walk.Groups()) {
        const Section* section = SectionOf(sections, group.first);
        if (!GroupIsSound(read, fileSize, section->rawOffset + (group.first - section->address),
                          group.second))
            return false;
    }
    return true;
}

}  // namespace

bool StartsLikeProgramFile(const std::uint8_t* head, std::size_t size) {
    return size >= 2 && head[0] == 'M' && head[1] == 'Z';
}

bool ProgramResourcesAreSound(std::uint64_t fileSize, const TFileReader& read) {
    return CheckProgram(fileSize, read);
}

bool ProgramResourcesAreSound(const std::uint8_t* file, std::size_t size) {
    return CheckProgram(size, [file, size](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        if (offset > size || count > size - offset) return false;
        std::copy(file + offset, file + offset + count, out);
        return true;
    });
}
