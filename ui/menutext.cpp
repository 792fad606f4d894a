#include "menutext.h"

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
