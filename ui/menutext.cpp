#include "menutext.h"

#include <cstddef>
#include <vector>

#include "textbytes.h"
#include "utf.h"

namespace {

// Where a caption's access key stands: just after the first "&" that is not part of a
// "&&" pair; npos when there is none.
std::size_t AccessKeyAt(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;  // a literal "&"
            continue;
        }
        return i + 1;
    }
    return std::string::npos;
}

bool IsSurrogatePair(wchar_t high, wchar_t low) {
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}

}  // namespace

char MenuAccessKey(const std::string& caption) {
    const std::size_t at = AccessKeyAt(caption);
    return at == std::string::npos ? '\0' : AsciiLower(caption[at]);
}

char TypedAccessKey(char typed) { return AsciiLower(typed); }

std::wstring MenuAccessCharacter(const std::string& caption) {
    const std::size_t at = AccessKeyAt(caption);
    if (at == std::string::npos) return std::wstring();
    // A UTF-8 character has at most four bytes: those are enough to decode it.
    const std::wstring rest = Utf8ToWide(caption.substr(at, 4));
    return rest.substr(0, rest.size() > 1 && IsSurrogatePair(rest[0], rest[1]) ? 2 : 1);
}

bool IsMenuLine(const std::string& caption) { return caption == "-"; }

std::string CutCaptionMiddle(const std::string& caption, int maxWidth,
                             const std::function<int(const std::string&)>& widthOf) {
    if (widthOf(caption) <= maxWidth) return caption;
    // The caption's units, by where each starts: one character (all the bytes of a UTF-8
    // sequence), a "&&" pair, an access key's "&" and its character.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < caption.size();) {
        starts.push_back(i);
        if (caption[i] == '&' && i + 1 < caption.size()) {
            i += 1 + Utf8CharBytes(caption, i + 1);
        } else {
            i += Utf8CharBytes(caption, i);
        }
    }
    const std::size_t units = starts.size();
    const auto cut = [&](std::size_t kept) {
        const std::size_t front = (kept + 1) / 2;
        const std::size_t back = kept / 2;
        const std::size_t frontEnd = front < units ? starts[front] : caption.size();
        const std::size_t backStart = back > 0 ? starts[units - back] : caption.size();
        return caption.substr(0, frontEnd) + kCaptionEllipsis + caption.substr(backStart);
    };
    // The most units kept that fit: a binary search, as the width grows with every
    // unit kept. lo always fits (or is 0), hi never does.
    std::size_t lo = 0;
    std::size_t hi = units;  // all units and the ellipsis: wider than the caption itself
    while (hi - lo > 1) {
        const std::size_t middle = lo + (hi - lo) / 2;
        if (widthOf(cut(middle)) <= maxWidth) {
            lo = middle;
        } else {
            hi = middle;
        }
    }
    return cut(lo);
}
