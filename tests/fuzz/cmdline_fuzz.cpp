// libFuzzer target for larkspin's command-line splitting and the record index an item
// carries in its Hint: any text splits into arguments without quotes whose characters
// stand in the text in order, and quoting the arguments again gives them back.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzcheck.h"
#include "lkcore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> args = SplitCommandLine(text);

    std::size_t pos = 0;
    std::string quoted;
    for (const std::string& arg : args) {
        FUZZ_CHECK(arg.find('"') == std::string::npos);
        for (char c : arg) {
            pos = text.find(c, pos);
            FUZZ_CHECK(pos != std::string::npos);
            ++pos;
        }
        quoted += (quoted.empty() ? "\"" : " \"") + arg + "\"";
    }
    FUZZ_CHECK(SplitCommandLine(quoted) == args);

    int index = -1;
    if (ParseRecordIndex(text, index)) {
        FUZZ_CHECK(index >= 0);
        const std::size_t digits = text.find_first_not_of('0');
        FUZZ_CHECK(digits == std::string::npos ? index == 0 : text.substr(digits) == std::to_string(index));
    }
    FUZZ_CHECK(DoubleAmpersands(text).size() ==
               text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')));
    return 0;
}
