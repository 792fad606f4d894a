#include "traycore.h"

#include <cstdint>

#include "designator.h"
#include "textbytes.h"

int ReadListInteger(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t bits = 0;
        return ReadHexDigits32(text, 2, bits) ? static_cast<std::int32_t>(bits) : 0;
    }
    // The run time's conversion: a sign may stand before a hexadecimal number too.
    std::int32_t value = 0;
    return ReadInteger32(text, HexSign::Allowed, value) ? value : 0;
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

TTrayRecord MakeTrayRecord(const std::string& programFolder, TEntryKind kind, const std::string& target,
                           const std::string& parameter) {
    TTrayRecord record;
    record.Kind = kind;
    if (kind == TEntryKind::FolderMenu) {
        record.ProgramFile = programFolder + "larkspin.exe";
        // larkspin reads only its first argument, so a path, a known folder's name or a
        // class folder with blanks goes in quotes; a "pidl:" designator goes exactly as
        // the list reader handed it on.
        const bool list = ParseDesignator(target).kind == DesignatorKind::IdList;
        record.Parameters = list ? target : QuoteArgument(target);
    } else {
        record.ProgramFile = target;
        record.Parameters = parameter;
    }
    return record;
}
