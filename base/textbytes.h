#pragma once
// Small text and byte rules that the shell layer and both programs share: hexadecimal
// digits, ASCII letter case, whole numbers written as text, and little-endian integers
// inside byte blocks. No Windows header: this builds and is tested natively.
#include <cstddef>
#include <cstdint>
#include <string>

// --- Hexadecimal digits

// The value of a hexadecimal digit ("0" to "9", "A" to "F", "a" to "f"); -1 for any
// other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends the byte as two upper-case hexadecimal digits, high digit first.
void AppendHexByte(std::string& text, std::uint8_t byte);

// --- ASCII letter case: only "A" to "Z" change; bytes above 127 never do, whatever the
// code page, so the result is the same on every system.

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowerCase(const std::string& text);

// True when text begins with prefix, ASCII letter case ignored.
bool AsciiStartsWithNoCase(const std::string& text, const char* prefix);

// True when both texts are the same, ASCII letter case ignored.
bool AsciiSameTextNoCase(const std::string& text, const char* other);

// --- Whole numbers written as text. The readers take the digits up to the end of the
// text: a character after them makes the text no number. They leave value unchanged
// when they return false.

// Hexadecimal digits from pos to the end: at least one, their value within 32 bits
// (leading zeros are free).
bool ReadHexDigits32(const std::string& text, std::size_t pos, std::uint32_t& value);

// Decimal digits from pos to the end: at least one, their value at most limit.
bool ReadDecimalDigits32(const std::string& text, std::size_t pos, std::uint32_t limit, std::uint32_t& value);

// Whether a sign may stand before a hexadecimal number.
enum class HexSign {
    Refused,  // "-$10" is no number
    Allowed,  // "-$10" is -16: "-" negates all 32 bits, "+" leaves them
};

// A 32-bit whole number: blanks and tabs first, then either a decimal number with an
// optional "+" or "-" (-2147483648 to 2147483647), or hexadecimal digits after "$",
// "x", "X", "0x" or "0X" that fill all 32 bits ("$FFFFFFFF" is -1).
bool ReadInteger32(const std::string& text, HexSign hexSign, std::int32_t& value);

// --- Little-endian integers in byte blocks, at any alignment.

constexpr std::uint16_t ReadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Three bytes, lowest first (a 24-bit pixel's blue, green, red give 0x00RRGGBB).
constexpr std::uint32_t ReadLe24(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16);
}

constexpr std::uint32_t ReadLe32(const std::uint8_t* bytes) {
    return ReadLe24(bytes) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void WriteLe16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}
