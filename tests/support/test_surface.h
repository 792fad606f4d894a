#pragma once
// An off-screen drawing surface for tests of painting code: a memory device context with
// a 32-bit top-down DIB section of the given size selected into it. Its pixels are read
// straight from the section's bits, as 0xRRGGBB.
#include <windows.h>

#include <cstdint>

#include "handles.h"

class TestSurface {
public:
    // Every pixel starts as fill.
    TestSurface(int width, int height, std::uint32_t fill = 0xFFFFFF);
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    // The device context to draw with; the surface's bitmap stays selected into it.
    HDC Dc() const { return dc_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Every pixel set to colour.
    void Fill(std::uint32_t colour);
    // The pixel at (x, y), once GDI has finished what was drawn. Outside the surface:
    // CLR_INVALID, which no pixel can be.
    std::uint32_t At(int x, int y) const;

private:
    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr;  // owned by bitmap_
    UniqueBitmap bitmap_;
    UniqueDC dc_;
    TSelectedObject selected_;
};
