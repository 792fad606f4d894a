#pragma once
// An image list that can adopt an existing image-list handle, such as the system's
// small-icon list. With ShareImages it never destroys the handle it holds.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "component.h"

class TImageList : public TComponent {
public:
    // Colour value meaning "no colour" (the list's background then lets the drawing
    // surface show through the icons' masks).
    static constexpr std::int32_t NoColor = 0x1FFFFFFF;

    TImageList() = default;
    ~TImageList() override;

    HIMAGELIST Handle() const { return handle_; }
    // Adopts the handle and its image size; the previous handle is let go (destroyed
    // unless shared).
    void SetHandle(HIMAGELIST handle);
    // When true the handle is never destroyed by this object.
    bool ShareImages = false;
    // Sets the background colour of the underlying list: NoColor becomes CLR_NONE, a
    // system colour (0x80000000 + index) its current value.
    void SetBkColor(std::int32_t color);
    std::int32_t BkColor() const { return bkColor_; }
    std::int32_t BlendColor = NoColor;
    bool Masked = true;
    // A colour value (0x00BBGGRR, or 0x80000000 + system colour index) as a COLORREF.
    static COLORREF ToColorRef(std::int32_t color);
    // The size the images are laid out and drawn at: the list's own unless SetDrawSize
    // asked for another.
    int Width() const { return drawWidth_ > 0 ? drawWidth_ : width_; }
    int Height() const { return drawHeight_ > 0 ? drawHeight_ : height_; }
    // Draws the images at width x height pixels (0 x 0: the list's own size again), as
    // a menu on a monitor of another DPI than the system's list was made for needs.
    void SetDrawSize(int width, int height);
    int Count() const;
    // Draws image index at (x, y); nothing for an index outside the list. At a draw
    // size other than the list's the icon is scaled, and shown alike when disabled.
    void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

private:
    HIMAGELIST handle_ = nullptr;
    std::int32_t bkColor_ = NoColor;
    int width_ = 16;
    int height_ = 16;
    int drawWidth_ = 0;
    int drawHeight_ = 0;
};
