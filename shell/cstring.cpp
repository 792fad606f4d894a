/*
 * Cuts a text into fields at one delimiter character.
 */
#include "cstring.h"

TStringArray SplitText(const std::string& text, char delimiter) {
    TStringArray fields;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(delimiter, start)) != std::string::npos; start = pos + 1) {
        fields.emplace_back(text, start, pos - start);
    }
    // With '/', "a//b" gives "a", "" and "b", but "a/" just "a".
    if (start < text.size()) fields.emplace_back(text, start);
    return fields;
}
