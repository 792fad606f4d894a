#pragma once
// The files the system's icon reader takes icons from: icon files and programs or
// libraries (PE files). The reader trusts the directories in them and faults on a count
// or an offset that points past the file, so a file is judged first and one that fails
// is never given to it. Judging needs no Windows call.
#include <cstddef>
#include <cstdint>
#include <functional>

// --- Icon files: a 6-byte header (reserved 0, type 1 for icons or 2 for cursors, image
// count) followed by one 16-byte entry per image, each naming the size and file offset
// of its image.

// Bytes from the start of a file that IconFileDirectoryIsSound needs at most: the header
// and 65,535 entries.
constexpr std::size_t kIconCheckBytes = 6 + 16 * 65535;

// True when the first bytes of a file are an icon file's header (whatever the file's
// name: the system's icon reader goes by the content, not the extension).
bool StartsLikeIconFile(const std::uint8_t* head, std::size_t size);

// head: the first bytes of a file (up to kIconCheckBytes, all of it when shorter);
// fileSize: the size of the whole file. True when head starts with an icon file's header
// that names at least one image, the whole directory lies in the file, and every image
// it names is not empty and lies whole inside the file.
bool IconFileDirectoryIsSound(const std::uint8_t* head, std::size_t size, std::uint64_t fileSize);

// --- Programs and libraries: a DOS header ("MZ") whose last field gives the offset of
// the PE headers ("PE\0\0", the file header, the optional header with its data
// directories, the section table). The resource data directory gives the address of
// the resource tree: a directory of types, each leading to a directory of names, each to
// a directory of languages, whose entries lead to data entries (address and size of one
// resource). An icon group (type 14) lists the icons (type 3) of one picture by number.

// True when head starts like a program or library file ("MZ"), whatever the file's name.
bool StartsLikeProgramFile(const std::uint8_t* head, std::size_t size);

// Reads size bytes at offset of a file into out; false when the file does not hold them.
using TFileReader = std::function<bool(std::uint64_t offset, std::size_t size, std::uint8_t* out)>;

// The bounds of the check: a resource section larger than this, or a tree of more
// entries, is not walked, and the file fails.
constexpr std::uint64_t kMaxResourceBytes = std::uint64_t{256} << 20;
constexpr std::uint64_t kMaxResourceEntries = std::uint64_t{1} << 20;

// True when the file of fileSize bytes, read through read, is a PE program or library
// that the icon reader can walk: the DOS and PE headers and the section table lie in the
// file, so does every section's data; the optional header is of a 32- or 64-bit program
// and holds the resource data directory, whose tree lies in one section; every directory,
// its entries (their count included) and every name lie in that section; the tree is
// three levels deep, directories above data entries, with no directory reached twice (a
// loop) and at most kMaxResourceEntries entries; every data entry's resource lies whole
// in one section; every icon group holds its whole list of icons. A file without
// resources is sound (the reader finds no icon in it). An "MZ" file that is no PE file
// (a DOS or 16-bit program) fails. All arithmetic on offsets is 64-bit.
bool ProgramResourcesAreSound(std::uint64_t fileSize, const TFileReader& read);

// The same for a whole file in memory.
bool ProgramResourcesAreSound(const std::uint8_t* file, std::size_t size);
