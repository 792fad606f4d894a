// libFuzzer target for the text form decoder, the encoder, designator parsing and the
// shortcut file check. scripts/fuzz.sh builds and runs it (see tests/fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cstring.h"
#include "designator.h"
#include "idtext.h"
#include "linkfile.h"
#include "test_bytes.h"
#include "textbytes.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::uint8_t> Decode(const std::string& text) {
    const TStringArray parts = SplitText(text, '/');
    const std::size_t size = IdTextListSize(parts);
    if (size == 0) return {};
    std::vector<std::uint8_t> block(size, 0);  // exactly sized: an overrun shows
    DecodeIdText(parts, block.data());
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::uint8_t> block = Decode(text);
    if (block.empty()) {
        // Only a part too long for a 16-bit count gives no list.
        bool tooLong = false;
        for (const std::string& part : SplitText(text, '/')) tooLong |= part.size() > kMaxIdTextPart;
        Check(tooLong);
    } else {
        Check(WalkedSize(block) == block.size());
        const std::string encoded = EncodeIdList(block.data());
        Check(encoded.find_first_not_of("0123456789ABCDEF/") == std::string::npos);
        // Decoding the encoder's text gives the same bytes, less a last item without data.
        std::vector<std::uint8_t> expected = block;
        std::size_t last = 0, pos = 0;
        for (std::size_t count; (count = ReadLe16(&block[pos])) != 0; pos += count) last = pos;
        if (pos != 0 && pos - last == 2)
            expected.erase(expected.begin() + static_cast<long>(last),
                           expected.begin() + static_cast<long>(pos));
        Check(Decode(encoded) == expected);
    }

    const Designator designator = ParseDesignator(text);
    Check(text.size() >= designator.payload.size() &&
          text.compare(text.size() - designator.payload.size(), std::string::npos, designator.payload) == 0);

    // The bytes as the start of a shortcut file: judged without reading past them.
    const std::vector<std::uint8_t> head(data, data + size);
    LinkFileListIsSound(head.data(), head.size());
    return 0;
}
