#include "traycore.h"

#include <cstdint>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits from pos to the end, at least one, at most 32 bits.
bool ParseHex(const std::string& text, std::size_t pos, std::uint32_t& value) {
    if (pos >= text.size()) return false;
    std::uint64_t result = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigit(text[pos]);
        if (digit < 0) return false;
        result = result * 16 + static_cast<std::uint64_t>(digit);
        if (result > 0xFFFFFFFFull) return false;
    }
    value = static_cast<std::uint32_t>(result);
    return true;
}

// Decimal digits from pos to the end, at least one; magnitude up to 2^31.
bool ParseDecimal(const std::string& text, std::size_t pos, std::uint64_t& value) {
    if (pos >= text.size()) return false;
    std::uint64_t result = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return false;
        result = result * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (result > 0x80000000ull) return false;
    }
    value = result;
    return true;
}

// The run time's conversion of a text to a 32-bit integer.
bool ConvertInteger(const std::string& text, int& value) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t hexStart = std::string::npos;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        hexStart = pos + 1;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hexStart = pos + 2;
    }
    if (hexStart != std::string::npos) {
        std::uint32_t bits = 0;
        if (!ParseHex(text, hexStart, bits)) return false;
        // Hexadecimal fills all 32 bits: 0xFFFFFFFF is -1.
        if (negative) bits = 0u - bits;
        value = static_cast<int>(static_cast<std::int32_t>(bits));
        return true;
    }
    std::uint64_t magnitude = 0;
    if (!ParseDecimal(text, pos, magnitude)) return false;
    if (!negative && magnitude > 0x7FFFFFFFull) return false;
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude);
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace

int ReadListInteger(const std::string& text) {
    int value = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t bits = 0;
        if (!ParseHex(text, 2, bits)) return 0;
        return static_cast<int>(static_cast<std::int32_t>(bits));
    }
    return ConvertInteger(text, value) ? value : 0;
}

std::string AsciiLowerCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

TStringArray SplitSectionNames(const char* data, std::size_t length) {
    TStringArray names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (data[i] != '\0') continue;
        if (i == start) break;  // the empty name after the last one
        names.emplace_back(data + start, i - start);
        start = i + 1;
    }
    return names;
}

std::string QuoteArgument(const std::string& text) {
    if (text.find_first_of(" \t") == std::string::npos) return text;
    return '"' + text + '"';
}

TTrayRecord MakeTrayRecord(const std::string& programFolder, const std::string& programPath,
                           const std::string& parameter, int kind, bool needsPidlPrefix) {
    TTrayRecord record;
    if (kind == kEntryFolderMenu) {
        record.ProgramFile = programFolder + "larkspin.exe";
        record.Parameters = needsPidlPrefix ? "pidl:" + parameter : QuoteArgument(parameter);
    } else {
        record.ProgramFile = programPath;
        record.Parameters = parameter;
    }
    return record;
}
