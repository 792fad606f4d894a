// libFuzzer target for the quoting of outside input in error texts: any text comes out
// short, starts (and for paths ends) like the input, never cuts a UTF-8 sequence, and
// the error box's "." rule holds for it.
#include <cstdint>
#include <string>

#include "errortext.h"
#include "fuzzcheck.h"
#include "quotedinput.h"

namespace {

// True when the bytes are well-formed UTF-8 (no overlong form, surrogate or value above
// U+10FFFF), checked by decoding.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the bound (0 to 255 characters), the rest is the text.
    const std::size_t bound = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string mark = kCutMark;

    for (const std::string& quoted : {QuotedInput(text, bound), QuotedPath(text, bound)}) {
        if (text.size() <= bound) FUZZ_CHECK(quoted == text);  // bytes are at least characters
        FUZZ_CHECK(quoted == text || quoted.size() <= 4 * bound + mark.size());
        if (IsUtf8(text)) FUZZ_CHECK(IsUtf8(quoted));
    }
    const std::string head = QuotedInput(text, bound);
    if (head != text) {
        FUZZ_CHECK(head.size() >= mark.size() &&
                   head.compare(head.size() - mark.size(), mark.size(), mark) == 0);
        FUZZ_CHECK(text.compare(0, head.size() - mark.size(), head, 0, head.size() - mark.size()) == 0);
    }
    const std::string path = QuotedPath(text, bound);
    if (path != text) {
        // Some "..." in it (the text may hold more) joins a start and an end of the text.
        bool joins = false;
        for (std::size_t cut = path.find(mark); cut != std::string::npos && !joins;
             cut = path.find(mark, cut + 1)) {
            const std::string front = path.substr(0, cut), back = path.substr(cut + mark.size());
            joins = front.size() + back.size() < text.size() && text.compare(0, front.size(), front) == 0 &&
                    text.compare(text.size() - back.size(), back.size(), back) == 0;
        }
        FUZZ_CHECK(joins);
    }

    const std::string shown = ErrorBoxText(text);
    FUZZ_CHECK(shown == text || shown == text + ".");
    return 0;
}
