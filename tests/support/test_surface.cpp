/*
 * Gives tests a memory bitmap that GDI draws into and that they fill and read through a direct
 * pointer, flushing GDI before each such access.
 */
#include "test_surface.h"

#include <algorithm>
#include <stdexcept>

namespace {

UniqueBitmap MakeSection(int width, int height, std::uint32_t*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* raw = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0));
    if (!bitmap || raw == nullptr) throw std::runtime_error("test surface: no DIB section");
    bits = static_cast<std::uint32_t*>(raw);
    return bitmap;
}

UniqueDC MakeDc() {
    UniqueDC dc(CreateCompatibleDC(nullptr));
    if (!dc) throw std::runtime_error("test surface: no memory device context");
    return dc;
}

}  // namespace

// bits_ is declared before bitmap_, so its nullptr default comes first and the pointer from
// MakeSection stays; the reverse order would wipe it.
TestSurface::TestSurface(int width, int height, std::uint32_t fill)
    : width_(width),
      height_(height),
      bitmap_(MakeSection(width, height, bits_)),
      dc_(MakeDc()),
      selected_(dc_.get(), bitmap_.get()) {
    Fill(fill);
}

void TestSurface::Fill(std::uint32_t colour) {
    // Drawing still batched could otherwise land on top of the fill.
    GdiFlush();
    // Rows of 32-bit pixels have no padding, so one run covers them all.
    std::fill_n(bits_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                colour & 0xFFFFFF);
}

std::uint32_t TestSurface::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    GdiFlush();
    // With width 10, (3, 2) is element 2 * 10 + 3 = 23; the mask drops the unused high byte.
    return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)] &
           0xFFFFFF;
}
