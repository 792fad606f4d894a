/*
 * Holds an image-list handle and caches its icon size, which decides whether drawing goes straight
 * from the list or through a scaled icon. ShareImages is read when a handle is let go, so it must
 * be set before that. SetBkColor reaches only the list held at the time, so it belongs after
 * SetHandle.
 */
#include "imagelist.h"

#include "handles.h"

TImageList::~TImageList() {
    if (handle_ != nullptr && !ShareImages) ImageList_Destroy(handle_);
}

void TImageList::SetHandle(HIMAGELIST handle) {
    // Setting the handle already held must not destroy it, since it stays in use.
    if (handle_ != nullptr && handle_ != handle && !ShareImages) ImageList_Destroy(handle_);
    handle_ = handle;
    if (handle_ != nullptr) {
        int cx = 0;
        int cy = 0;
        if (ImageList_GetIconSize(handle_, &cx, &cy)) {
            width_ = cx;
            height_ = cy;
        }
    }
}

void TImageList::SetBkColor(std::int32_t color) {
    bkColor_ = color;
    if (handle_ != nullptr) ImageList_SetBkColor(handle_, color == NoColor ? CLR_NONE : ToColorRef(color));
}

int TImageList::Count() const { return handle_ == nullptr ? 0 : ImageList_GetImageCount(handle_); }

void TImageList::SetDrawSize(int width, int height) {
    // One side of zero or less drops both: 20 x 0 gives the list's own size.
    const bool valid = width > 0 && height > 0;
    drawWidth_ = valid ? width : 0;
    drawHeight_ = valid ? height : 0;
}

void TImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const {
    if (handle_ == nullptr || index < 0 || index >= Count()) return;
    if (Width() != width_ || Height() != height_) {
        // The list draws at its own size only: its icon, scaled by the system.
        const UniqueIcon icon(ImageList_GetIcon(handle_, index, ILD_TRANSPARENT));
        if (icon) DrawIconEx(dc, x, y, icon.get(), Width(), Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    UINT style = Masked ? ILD_TRANSPARENT : ILD_NORMAL;
    if (!enabled) style |= ILD_BLEND50;
    ImageList_Draw(handle_, index, dc, x, y, style);
}

COLORREF TImageList::ToColorRef(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    // 0x8000000F looks up system colour 15; NoColor must be handled before, as the mask below
    // would make it white.
    if ((value & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFFu));
    return static_cast<COLORREF>(value & 0x00FFFFFFu);
}
