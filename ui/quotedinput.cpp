#include "quotedinput.h"

#include <vector>

#include "utf.h"

namespace {

// Byte offsets where the first limit characters start (all of them for a shorter text),
// then the offset just after the last one counted.
std::vector<std::size_t> CharStarts(const std::string& text, std::size_t limit) {
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos < text.size() && starts.size() < limit) {
        starts.push_back(pos);
        pos += Utf8CharBytes(text, pos);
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
