/*
 * Converts between UTF-8 and UTF-16 and answers questions about UTF-8 text. DecodeAt is the single
 * judge of what is well-formed; the conversion to wide text, the check and the character length
 * all step through a text with it. Conversion doesn't fail: a byte that starts no valid sequence
 * is read as a Western character, and a lone surrogate keeps its value in both directions. IsUtf8
 * is stricter and accepts neither.
 */
#include "utf.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One element of a std::wstring as a UTF-16 code unit.
std::uint32_t Unit(wchar_t element) {
    // Where wchar_t has 32 bits an element can exceed a code unit; it then becomes U+FFFD.
    const auto value = static_cast<std::uint32_t>(element);
    return value <= 0xFFFF ? value : kReplacement;
}

// The characters of the bytes 0x80 to 0x9F in the Windows Western code page; the bytes
// 0xA0 to 0xFF are the characters of the same value.
constexpr std::uint16_t kWestern80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t WesternCharacter(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return static_cast<wchar_t>(kWestern80[byte - 0x80]);
    return static_cast<wchar_t>(byte);
}

// The length of the well-formed sequence that starts at text[pos] and its value, or 0
// when none starts there. With allowSurrogates the three-byte forms of U+D800 to
// U+DFFF count as well-formed.
std::size_t DecodeAt(const std::string& text, std::size_t pos, bool allowSurrogates, std::uint32_t& value) {
    const auto byteAt = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The caller must ensure that pos is inside the text. After a return of 0, value may hold a
    // partial result and must not be used.
    const std::uint8_t lead = byteAt(pos);
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    std::size_t length = 0;
    // The second byte's range narrows for some leads: that rules out overlong forms,
    // surrogates (unless allowed) and values above U+10FFFF.
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) lower = 0xA0;
        // ED A0 80 would be U+D800, so a limit of 9F keeps out the whole surrogate range.
        if (lead == 0xED && !allowSurrogates) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return 0;
    }
    // Tested before the loop, so a sequence cut off by the end of the text is never read past it.
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t byte = byteAt(pos + i);
        if (byte < (i == 1 ? lower : 0x80) || byte > (i == 1 ? upper : 0xBF)) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
    }
    return length;
}

void AppendUtf8(std::string& out, std::uint32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {  // surrogates included: a lone one keeps its value
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring wide;
    // Enough for any input: no sequence gives more units than it has bytes, four bytes giving two.
    wide.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint32_t value = 0;
        const std::size_t length = DecodeAt(text, pos, true, value);
        if (length == 0) {
            // Only this one byte is consumed, so decoding resumes at the very next one. E9 20
            // gives U+00E9 and then a space.
            wide += WesternCharacter(static_cast<std::uint8_t>(text[pos]));
            ++pos;
            continue;
        }
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D and the lower ten DE00.
            value -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (value >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(value);
        }
        pos += length;
    }
    return wide;
}

std::string WideToUtf8(const std::wstring& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t value = Unit(text[i]);
        // A high surrogate without a low one after it falls through and is written as three bytes.
        // Surrogates that arrived in UTF-8 as two separate three-byte forms do make a pair here,
        // and come back as one four-byte sequence.
        if (IsHighSurrogate(value) && i + 1 < text.size() && IsLowSurrogate(Unit(text[i + 1]))) {
            value = 0x10000 + ((value - 0xD800) << 10) + (Unit(text[i + 1]) - 0xDC00);
            ++i;
        }
        AppendUtf8(utf8, value);
    }
    return utf8;
}

bool IsUtf8(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint32_t value = 0;
        // Surrogates are refused here, so a text can fail this check although Utf8ToWide decodes
        // it without the Western fallback.
        const std::size_t length = DecodeAt(text, pos, false, value);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

bool HasNonAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

std::size_t Utf8CharBytes(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    std::uint32_t value = 0;
    const std::size_t length = DecodeAt(text, pos, true, value);
    // A malformed byte counts as one character, the same step that Utf8ToWide takes, so a walk by
    // this length always advances until pos reaches the end, where the answer is 0.
    return length == 0 ? 1 : length;
}

std::wstring CutUtf16(const std::wstring& text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) return text;
    std::size_t length = maxUnits;
    // Reading text[length] is within bounds because the text is longer than maxUnits. A cut
    // between the halves of a pair drops the first half too, so a limit of 1 on a single pair
    // gives an empty text.
    if (length > 0 && IsHighSurrogate(Unit(text[length - 1])) && IsLowSurrogate(Unit(text[length]))) --length;
    return text.substr(0, length);
}
