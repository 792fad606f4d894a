#include "idtext.h"

#include "textbytes.h"

std::size_t IdTextListSize(const TStringArray& parts) {
    std::size_t size = 2;
    for (const std::string& part : parts) {
        if (part.size() > kMaxIdTextPart) return 0;
        size += part.size() / 2 + 2;
    }
    return size;
}

void DecodeIdText(const TStringArray& parts, std::uint8_t* block) {
    std::size_t pos = 0;
    for (const std::string& part : parts) {
        const std::size_t n = part.size() / 2;  // an odd last character is dropped
        // The count n + 2 fits in 16 bits for every part that IdTextListSize accepts.
        WriteLe16(block + pos, static_cast<std::uint16_t>(n + 2));
        pos += 2;
        for (std::size_t i = 0; i < n; ++i) {
            const int hi = HexDigitValue(part[2 * i]);
            const int lo = HexDigitValue(part[2 * i + 1]);
            // A pair that is not two hex digits leaves its byte 0.
            if (hi >= 0 && lo >= 0) block[pos + i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        pos += n;
    }
    block[pos] = 0;
    block[pos + 1] = 0;
}

std::string EncodeIdList(const std::uint8_t* list) {
    std::string text;
    if (list == nullptr) return text;
    for (;;) {
        const unsigned count = ReadLe16(list);
        if (count == 0) break;
        for (unsigned i = 2; i < count; ++i) AppendHexByte(text, list[i]);
        text += '/';
        list += count;
    }
    if (!text.empty()) text.pop_back();
    return text;
}
