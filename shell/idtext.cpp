#include "idtext.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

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
        const std::size_t count = n + 2;
        block[pos] = static_cast<std::uint8_t>(count & 0xFF);
        block[pos + 1] = static_cast<std::uint8_t>(count >> 8);
        pos += 2;
        for (std::size_t i = 0; i < n; ++i) {
            const int hi = HexValue(part[2 * i]);
            const int lo = HexValue(part[2 * i + 1]);
            // A pair that is not two hex digits leaves its byte 0.
            if (hi >= 0 && lo >= 0) block[pos + i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        pos += n;
    }
    block[pos] = 0;
    block[pos + 1] = 0;
}

std::string EncodeIdList(const std::uint8_t* list) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    if (list == nullptr) return text;
    for (;;) {
        const unsigned count = list[0] | (list[1] << 8);
        if (count == 0) break;
        for (unsigned i = 2; i < count; ++i) {
            text += kDigits[list[i] >> 4];
            text += kDigits[list[i] & 0x0F];
        }
        text += '/';
        list += count;
    }
    if (!text.empty()) text.pop_back();
    return text;
}
