/*
 * Keeps one side picture and its fill colour in globals, loads them from the settings key and
 * paints them into a margin rectangle. LoadBanner drops the old picture, reads the settings,
 * decodes a bitmap file or the built-in resource, and hands the pixels to MakeBannerBitmap. That
 * leaves a bitmap selected into a memory DC, which PaintBanner copies from on each call until
 * FreeBanner releases both. With no DC, whether the banner is hidden or loading failed,
 * PaintBanner draws nothing.
 */
#include "banner.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "apperror.h"
#include "bmpfile.h"
#include "csetting.h"
#include "marginlayout.h"
#include "quotedinput.h"

std::string BannerFile;
TColor BannerColor = clNone;
bool BannerShown = true;
// Owned here and selected into gBannerDC while loaded; FreeBanner deletes it, so other code must
// not.
HBITMAP BannerBitmap = nullptr;

namespace {

// The memory device context that holds BannerBitmap for copying, and what it held before.
HDC gBannerDC = nullptr;
HGDIOBJ gBannerDCOld = nullptr;
int gBannerWidth = 0;
int gBannerHeight = 0;

// A bitmap file larger than this cannot hold a picture we would decode.
constexpr LONGLONG kMaxBitmapFileSize = 4 * kMaxBitmapPixels + (1 << 20);

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using UniqueFile = std::unique_ptr<void, HandleCloser>;

// False for an empty path or a directory too, so LoadBanner then takes the built-in picture
// instead of raising an error.
bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TDecodedBitmap ReadBitmapFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw AppError("Cannot open file " + QuotedPath(path));
    // Wrapped only after the check above: a failed open gives INVALID_HANDLE_VALUE, which is not
    // null, so the deleter would try to close it. From here each throw closes the file.
    UniqueFile file(h);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) throw AppError("Cannot open file " + QuotedPath(path));
    if (size.QuadPart > kMaxBitmapFileSize) throw AppError("Bitmap image is not valid");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD got = 0;
        // ReadFile counts in a DWORD, so large files go in pieces of at most 16 MiB: 40 MiB is
        // read as 16, 16 and 8.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24));
        if (!ReadFile(h, data.data() + done, want, &got, nullptr)) {
            throw AppError("Cannot open file " + QuotedPath(path));
        }
        if (got == 0) break;  // the file became shorter while we read it
        done += got;
    }
    data.resize(done);
    return DecodeBitmapFile(data.data(), data.size());
}

// The bitmap resource of the program's own module.
TDecodedBitmap ReadBitmapResource(const char* name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HGLOBAL loaded = info != nullptr ? LoadResource(module, info) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) throw AppError(std::string("Resource ") + name + " not found");
    // The decoder reads straight from the module's mapped resource, which needs no unlocking or
    // freeing.
    return DecodePackedBitmap(static_cast<const std::uint8_t*>(data), SizeofResource(module, info));
}

// Makes BannerBitmap from a decoded picture and selects it into its own memory DC.
void MakeBannerBitmap(const TDecodedBitmap& picture) {
    // The globals are set only at the end, once every step that can throw has passed, so a failure
    // leaves no half-made banner.
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = picture.Width;
    bmi.bmiHeader.biHeight = -picture.Height;  // top-down, like the decoded rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        throw AppError("Bitmap image is not valid");
    }
    // 0x00RRGGBB in memory is the blue, green, red, unused byte order of a 32-bit DIB.
    std::copy(picture.Pixels.begin(), picture.Pixels.end(), static_cast<std::uint32_t*>(bits));
    GdiFlush();
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        DeleteObject(bitmap);
        throw AppError("Bitmap image is not valid");
    }
    gBannerDCOld = SelectObject(dc, bitmap);
    gBannerDC = dc;
    BannerBitmap = bitmap;
    gBannerWidth = picture.Width;
    gBannerHeight = picture.Height;
}

// Swaps red and blue, as a TColor keeps red in the low byte: 0x112233 becomes 0x332211.
TColor PixelToColor(std::uint32_t rgb) {
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool NewStyleControls() {
    return LOBYTE(LOWORD(GetVersion())) >= 4;
}

}  // namespace

COLORREF ColorToRGB(TColor color) {
    // For a system colour the low byte is the index GetSysColor takes.
    if (IsSystemColor(color)) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

void DrawLine(HDC canvas, TColor color, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
    HGDIOBJ old = SelectObject(canvas, pen);
    MoveToEx(canvas, x1, y1, nullptr);
    // LineTo leaves out the end point, so a line down to rect.bottom stays inside the rectangle.
    LineTo(canvas, x2, y2);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(canvas, old);
    DeleteObject(pen);
}

int LoadBanner() {
    // Freed and reset first, so an exception further down can't leave the previous picture on
    // show.
    FreeBanner();
    BannerFile.clear();
    BannerColor = clNone;
    BannerShown = true;
    {
        TRegKey registry;
        OpenSettingsKey(registry, "Larkspin", "", false);  // a missing key reads as missing values
        if (registry.ValueExists("Bitmap")) BannerFile = registry.ReadString("Bitmap");
        if (registry.ValueExists("Color")) {
            const std::string text = registry.ReadString("Color");
            if (!text.empty()) BannerColor = StringToColor(text);
        }
        if (registry.ValueExists("ShowBorder")) BannerShown = registry.ReadInteger("ShowBorder") != 0;
    }
    if (!BannerShown) return 0;

    TDecodedBitmap picture;
    // A file that exists but can't be read or decoded raises an error; only a missing one falls
    // back to the resource.
    if (FileExists(BannerFile)) {
        picture = ReadBitmapFile(BannerFile);
        // Without a configured colour, the top left pixel sets the fill, so it blends with the
        // picture's edge.
        if (BannerColor == clNone) BannerColor = PixelToColor(picture.Pixel(0, 0));
    } else {
        picture = ReadBitmapResource("LKBITMAP");
        // Replaces even a colour read from the settings.
        BannerColor = clWhite;
    }
    MakeBannerBitmap(picture);
    return picture.Width + 2;
}

void FreeBanner() {
    if (gBannerDC != nullptr) {
        // Order matters: GDI won't delete a bitmap that is still selected into a DC, so the old
        // one goes back in first.
        SelectObject(gBannerDC, gBannerDCOld);
        DeleteDC(gBannerDC);
        gBannerDC = nullptr;
        gBannerDCOld = nullptr;
    }
    if (BannerBitmap != nullptr) {
        DeleteObject(BannerBitmap);
        BannerBitmap = nullptr;
    }
    gBannerWidth = gBannerHeight = 0;
}

void PaintBanner(const RECT& rect, HDC canvas, TColor color) {
    if (gBannerDC == nullptr || canvas == nullptr) return;
    const TMarginPlan plan =
        PlanMargin({rect.left, rect.top, rect.right, rect.bottom}, gBannerHeight, NewStyleControls());

    // clNone means no colour: the fill is left out (the loaded settings never leave it so).
    if (color != clNone) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
        const RECT fill{plan.Fill.Left, plan.Fill.Top, plan.Fill.Right, plan.Fill.Bottom};
        FillRect(canvas, &fill, brush);
        DeleteObject(brush);
    }
    // Whole pixels when the picture is stretched (only without new-style controls).
    const int oldMode = SetStretchBltMode(canvas, COLORONCOLOR);
    StretchBlt(canvas, plan.Picture.Left, plan.Picture.Top, plan.Picture.Right - plan.Picture.Left,
               plan.Picture.Bottom - plan.Picture.Top, gBannerDC, 0, 0, gBannerWidth, gBannerHeight, SRCCOPY);
    if (oldMode != 0) SetStretchBltMode(canvas, oldMode);
    if (plan.EtchedLine) {
        DrawLine(canvas, clBtnShadow, plan.ShadowX, rect.top, plan.ShadowX, rect.bottom);
        DrawLine(canvas, clBtnHighlight, plan.HighlightX, rect.top, plan.HighlightX, rect.bottom);
    }
}
