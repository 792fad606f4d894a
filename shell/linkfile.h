#pragma once
// The start of a shortcut file: a 76-byte header and, when the header's flags say so,
// the target list as a 16-bit size followed by the list. Judging it needs no Windows call.
#include <cstddef>
#include <cstdint>

// Offset of the target list's 16-bit size.
constexpr std::size_t kLinkListSizeOffset = 76;
// Bytes from the start of a file that LinkFileListIsSound needs at most.
constexpr std::size_t kLinkCheckBytes = kLinkListSizeOffset + 2 + 65535;

// True when head starts with a shortcut file's header size and class.
bool StartsLikeLinkFile(const std::uint8_t* head, std::size_t size);

// head: the first bytes of a file (up to kLinkCheckBytes, all of it when shorter).
// True when it starts with a shortcut header and its target list, if it says it has one,
// lies whole in its section with counts that end in a terminator there. The shell's own
// loader can read past the end of a cut or damaged list, so such a file is never given
// to it.
bool LinkFileListIsSound(const std::uint8_t* head, std::size_t size);

// LinkFileListIsSound, and besides the list's terminator is the last thing in its
// section. The loader goes on reading the file's later sections from the section's end,
// so a section larger than its list (a damaged size) has it read the rest of the file
// wrongly, which under Wine takes seconds.
bool LinkFileListFillsSection(const std::uint8_t* head, std::size_t size);
