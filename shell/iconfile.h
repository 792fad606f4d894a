#pragma once
// The directory of an icon file: a 6-byte header (reserved 0, type 1 for icons or 2 for
// cursors, image count) followed by one 16-byte entry per image, each naming the size
// and file offset of its image. Judging it needs no Windows call.
#include <cstddef>
#include <cstdint>

// Bytes from the start of a file that IconFileDirectoryIsSound needs at most: the header
// and 65,535 entries.
constexpr std::size_t kIconCheckBytes = 6 + 16 * 65535;

// True when the first bytes of a file are an icon file's header (whatever the file's
// name: the system's icon reader goes by the content, not the extension).
bool StartsLikeIconFile(const std::uint8_t* head, std::size_t size);

// head: the first bytes of a file (up to kIconCheckBytes, all of it when shorter);
// fileSize: the size of the whole file. True when head starts with an icon file's header
// that names at least one image, the whole directory lies in the file, and every image
// it names is not empty and lies whole inside the file. The system's icon reader trusts
// the directory and faults on a count or an offset that points past the file, so a file
// that fails is never given to it.
bool IconFileDirectoryIsSound(const std::uint8_t* head, std::size_t size, std::uint64_t fileSize);
