/*
 * Works on its parameters alone and keeps no state between calls: text is escaped for display, cut
 * into arguments, or read as a bounded number.
 */
#include "lkcore.h"

#include <climits>
#include <cstdint>

#include "textbytes.h"

std::string DoubleAmpersands(const std::string& text) {
    std::string result = text;
    // From the last character to the first, so that inserting never moves what is
    // still to be looked at.
    for (std::size_t i = result.size(); i-- > 0;) {
        if (result[i] == '&') result.insert(i, 1, '&');
    }
    return result;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = commandLine.size();
    for (;;) {
        while (i < n && static_cast<unsigned char>(commandLine[i]) <= ' ') ++i;
        if (i >= n) break;
        std::string arg;
        // Quotes may open and close inside an argument: a"b c"d gives ab cd. A bare "" gives an
        // empty argument, and an unclosed quote runs to the end.
        bool quoted = false;
        while (i < n && (quoted || static_cast<unsigned char>(commandLine[i]) > ' ')) {
            if (commandLine[i] == '"') {
                quoted = !quoted;
            } else {
                arg += commandLine[i];
            }
            ++i;
        }
        args.push_back(arg);
    }
    return args;
}

bool ParseRecordIndex(const std::string& hint, int& index) {
    // INT_MAX, 2147483647, has ten digits; 00000000001 is refused though its value fits. On
    // failure index keeps its old value.
    if (hint.size() > 10) return false;  // leading zeros count here
    std::uint32_t value = 0;
    if (!ReadDecimalDigits32(hint, 0, INT_MAX, value)) return false;
    index = static_cast<int>(value);
    return true;
}
