// libFuzzer target for the colour text of the "Color" value: any text, of any length, is
// a colour or gives the error text with a bounded quote of it; the number forms read
// back every 32-bit value.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "apperror.h"
#include "colortext.h"
#include "fuzzcheck.h"
#include "quotedinput.h"

namespace {

void CheckReads(const std::string& text, std::uint32_t value) {
    FUZZ_CHECK(static_cast<std::uint32_t>(StringToColor(text)) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A registry string ends at its first zero, so the text never holds one.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::min(text.size(), text.find('\0')));
    try {
        StringToColor(text);
    } catch (const AppError& e) {
        const std::string message = e.what();
        FUZZ_CHECK(message == "'" + QuotedInput(text) + "' is not a valid integer value");
        // At most 64 characters of at most 4 bytes each, the cut mark and the words.
        FUZZ_CHECK(message.size() <= 64 * 4 + 3 + 32);
    }

    // The first four bytes as a value: its decimal (as a signed number) and hexadecimal
    // forms read back to it.
    if (size >= 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, data, 4);
        char form[32];
        std::snprintf(form, sizeof(form), "%d", static_cast<int>(static_cast<std::int32_t>(value)));
        CheckReads(form, value);
        std::snprintf(form, sizeof(form), "$%X", value);
        CheckReads(form, value);
        std::snprintf(form, sizeof(form), "  0x%08x", value);
        CheckReads(form, value);
    }
    return 0;
}
