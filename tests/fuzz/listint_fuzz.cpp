// libFuzzer target for the list file's readers: integer values ("IconIndex") and the
// block of section names the profile functions hand back. Any text reads as a number
// or 0; every 32-bit value's written forms read back to it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzzcheck.h"
#include "traycore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int value = ReadListInteger(text);
    // Characters after a number make it no number.
    if (value != 0) FUZZ_CHECK(ReadListInteger(text + "g") == 0);

    if (size >= 4) {
        std::int32_t number = 0;
        std::memcpy(&number, data, 4);
        const unsigned bits = static_cast<std::uint32_t>(number);
        char forms[7][32];
        std::snprintf(forms[0], sizeof(forms[0]), "%d", number);
        std::snprintf(forms[1], sizeof(forms[1]), "  %d", number);
        std::snprintf(forms[2], sizeof(forms[2]), "\t%+d", number);
        std::snprintf(forms[3], sizeof(forms[3]), "0x%X", bits);
        std::snprintf(forms[4], sizeof(forms[4]), "0X%x", bits);
        std::snprintf(forms[5], sizeof(forms[5]), "$%X", bits);
        std::snprintf(forms[6], sizeof(forms[6]), " x%X", bits);
        for (const char* form : forms) FUZZ_CHECK(ReadListInteger(form) == number);
    }

    // The text as a block of section names, each ended by a zero byte.
    const TStringArray names = SplitSectionNames(text.data(), text.size());
    std::size_t pos = 0;
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty() && name.find('\0') == std::string::npos);
        FUZZ_CHECK(text.compare(pos, name.size(), name) == 0 && pos + name.size() < size &&
                   text[pos + name.size()] == '\0');
        pos += name.size() + 1;
    }
    // The names end at the block's end, at an empty name, or before a name without its zero.
    FUZZ_CHECK(pos == size || text[pos] == '\0' || text.find('\0', pos) == std::string::npos);

    const std::string argument = QuoteArgument(text);
    FUZZ_CHECK(argument == text || argument == "\"" + text + "\"");
    return 0;
}
