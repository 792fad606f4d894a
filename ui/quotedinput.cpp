#include "quotedinput.h"

#include <vector>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the character that starts at pos: a well-formed UTF-8 sequence (no overlong
// form, no surrogate, nothing above U+10FFFF) as a whole, any other byte alone.
std::size_t CharBytes(const std::string& text, std::size_t pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (pos + length > text.size()) return 1;
    const unsigned char second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) return 1;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
    }
    return length;
}

// Byte offsets where the first limit characters start (all of them for a shorter text),
// then the offset just after the last one counted.
std::vector<std::size_t> CharStarts(const std::string& text, std::size_t limit) {
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos < text.size() && starts.size() < limit) {
        starts.push_back(pos);
        pos += CharBytes(text, pos);
    }
    starts.push_back(pos);
    return starts;
}

}  // namespace

std::string QuotedInput(const std::string& text, std::size_t maxChars) {
    const std::vector<std::size_t> starts = CharStarts(text, maxChars + 1);
    // maxChars + 1 characters counted, and the offset after them: the text is longer.
    if (starts.size() <= maxChars + 1) return text;
    return text.substr(0, starts[maxChars]) + kCutMark;
}

std::string QuotedPath(const std::string& path, std::size_t maxChars) {
    const std::vector<std::size_t> starts = CharStarts(path, static_cast<std::size_t>(-1));
    const std::size_t chars = starts.size() - 1;
    if (chars <= maxChars) return path;
    const std::size_t head = maxChars / 4;
    const std::size_t tail = maxChars - head;
    return path.substr(0, starts[head]) + kCutMark + path.substr(starts[chars - tail]);
}
