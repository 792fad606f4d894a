#pragma once
// The identifier list text form as bytes: hexadecimal data bytes of each item, "/"
// between items. Sizing, decoding and encoding need no Windows call; cpidl wraps them
// with the task allocator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cstring.h"

// The largest part the 16-bit item count can describe (65,533 data bytes).
constexpr std::size_t kMaxIdTextPart = 131067;

// Size in bytes of the list that the text decodes to, terminator included; 0 when a
// part is longer than kMaxIdTextPart (no well-formed list can hold it).
std::size_t IdTextListSize(const TStringArray& parts);

// Writes the list into block, which holds IdTextListSize(parts) zero bytes.
void DecodeIdText(const TStringArray& parts, std::uint8_t* block);

// Text form of a well-formed list (null gives the empty text).
std::string EncodeIdList(const std::uint8_t* list);
