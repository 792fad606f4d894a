/*
 * Converts bytes and numbers to and from text and compares ASCII text without regard to case.
 * ReadInteger32 finds the sign and the prefix, then leaves the digits to the hexadecimal or the
 * decimal reader, which check the range and demand that digits run to the end.
 */
#include "textbytes.h"

void AppendHexByte(std::string& text, std::uint8_t byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

std::string AsciiLowerCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = AsciiLower(c);
    return result;
}

bool AsciiStartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // The length test comes first, so a text shorter than the prefix fails before it is read
        // past its end. An empty prefix matches any text.
        if (i >= text.size() || AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

bool AsciiSameTextNoCase(const std::string& text, const char* other) {
    return text.size() == std::char_traits<char>::length(other) && AsciiStartsWithNoCase(text, other);
}

bool ReadHexDigits32(const std::string& text, std::size_t pos, std::uint32_t& value) {
    if (pos >= text.size()) return false;
    std::uint32_t result = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        // The top four bits must be free before the shift. "$100000000" fails at its ninth digit,
        // while leading zeros leave those bits clear.
        if (digit < 0 || (result >> 28) != 0) return false;  // not a digit, or past 32 bits
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    value = result;
    return true;
}

bool ReadDecimalDigits32(const std::string& text, std::size_t pos, std::uint32_t limit,
                         std::uint32_t& value) {
    if (pos >= text.size()) return false;
    // The result is at most limit before each step, so ten times it plus nine always fits in 64
    // bits.
    std::uint64_t result = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return false;
        result = result * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (result > limit) return false;
    }
    value = static_cast<std::uint32_t>(result);
    return true;
}

namespace {

// Where the digits of a hexadecimal number start when a prefix stands at pos; npos
// when none does.
std::size_t HexDigitsStart(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) return std::string::npos;
    const char c = text[pos];
    if (c == '$' || c == 'x' || c == 'X') return pos + 1;
    // "0x" alone gives a start at the end of the text, which ReadHexDigits32 refuses. "010" has no
    // prefix and is read as decimal 10.
    if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) return pos + 2;
    return std::string::npos;
}

}  // namespace

bool ReadInteger32(const std::string& text, HexSign hexSign, std::int32_t& value) {
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string::npos) return false;
    const bool negative = text[pos] == '-';
    const bool sign = negative || text[pos] == '+';
    // Now pos may be at the end, as for "-"; HexDigitsStart and both readers test for that.
    if (sign) ++pos;

    // With the sign refused, a prefix after a sign is read as decimal and fails there.
    const std::size_t hexStart = HexDigitsStart(text, pos);
    if (hexStart != std::string::npos && (!sign || hexSign == HexSign::Allowed)) {
        std::uint32_t bits = 0;
        if (!ReadHexDigits32(text, hexStart, bits)) return false;
        // Unsigned negation wraps by definition: 0x10 becomes 0xFFFFFFF0, which is -16, and
        // "-$FFFFFFFF" gives 1.
        if (negative) bits = 0u - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    constexpr std::uint32_t kMostNegative = 0x80000000u;  // the magnitude of INT32_MIN
    std::uint32_t magnitude = 0;
    // The negative side reaches one further: "-2147483648" passes and "2147483648" fails.
    if (!ReadDecimalDigits32(text, pos, negative ? kMostNegative : kMostNegative - 1, magnitude))
        return false;
    // Negated while unsigned, because 2147483648 has no positive 32-bit signed form.
    value = negative ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}
