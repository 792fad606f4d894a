// libFuzzer target for the bitmap file decoder (file and packed forms) and the colour text.
// scripts/fuzz.sh builds and runs it (see tests/fuzz/CMakeLists.txt).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apperror.h"
#include "bmpfile.h"
#include "colortext.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckPicture(const TDecodedBitmap& bmp) {
    Check(bmp.Width > 0 && bmp.Height > 0 && bmp.Width <= kMaxBitmapSide && bmp.Height <= kMaxBitmapSide);
    Check(bmp.Pixels.size() == static_cast<std::size_t>(bmp.Width) * static_cast<std::size_t>(bmp.Height));
    for (std::uint32_t p : bmp.Pixels) Check((p & 0xFF000000u) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        CheckPicture(DecodeBitmapFile(data, size));
    } catch (const AppError& e) {
        Check(std::string(e.what()) == "Bitmap image is not valid");
    }
    try {
        CheckPicture(DecodePackedBitmap(data, size));
    } catch (const AppError& e) {
        Check(std::string(e.what()) == "Bitmap image is not valid");
    }
    // Registry strings end at their first zero, so the colour text never holds one.
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    text.resize(std::min(text.size(), text.find('\0')));
    try {
        StringToColor(text);
    } catch (const AppError& e) {
        Check(std::string(e.what()) == "'" + text + "' is not a valid integer value");
    }
    return 0;
}
