#include "banner.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "apperror.h"
#include "bannerfit.h"
#include "bmpfile.h"
#include "csetting.h"
#include "devicename.h"
#include "dpiscale.h"
#include "filehead.h"
#include "handles.h"
#include "marginlayout.h"
#include "menus.h"
#include "quotedinput.h"
#include "utf.h"

// The banner's picture, selected into a memory device context of its own for copying.
// Its parts go in the reverse order: the DC's own bitmap back in, the DC, the picture.
class TBanner::TPicture {
public:
    // Raises AppError "Bitmap image is not valid" when the system can't make it.
    explicit TPicture(const TDecodedBitmap& picture);
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    HBITMAP Bitmap() const { return bitmap_.get(); }
    HDC DC() const { return dc_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    UniqueBitmap bitmap_;
    UniqueDC dc_;
    std::unique_ptr<TSelectedObject> selected_;
    int width_ = 0;
    int height_ = 0;
};

namespace {

// A bitmap file larger than this cannot hold a picture we would decode.
constexpr LONGLONG kMaxBitmapFileSize = 4 * kMaxBitmapPixels + (1 << 20);

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A device's name ("COM1") or what is no file on a disk (a pipe, a FIFO) is never read,
// where the read would wait: it is a file that cannot be opened.
TDecodedBitmap ReadBitmapFile(const std::string& path) {
    const UniqueHandle file = OpenDiskFile(Utf8ToWide(path));
    if (!file) throw AppError("Cannot open file " + QuotedPath(path));
    std::uint64_t size = 0;
    if (!OpenFileSize(file.get(), size)) throw AppError("Cannot open file " + QuotedPath(path));
    if (size > static_cast<std::uint64_t>(kMaxBitmapFileSize)) throw AppError("Bitmap image is not valid");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24));
        if (!ReadFile(file.get(), data.data() + done, want, &got, nullptr)) {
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
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, Utf8ToWide(name).c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    HGLOBAL loaded = info != nullptr ? LoadResource(module, info) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) throw AppError(std::string("Resource ") + name + " not found");
    return DecodePackedBitmap(static_cast<const std::uint8_t*>(data), SizeofResource(module, info));
}

}  // namespace

TBanner::TPicture::TPicture(const TDecodedBitmap& picture) : width_(picture.Width), height_(picture.Height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = picture.Width;
    bmi.bmiHeader.biHeight = -picture.Height;  // top-down, like the decoded rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || bits == nullptr) throw AppError("Bitmap image is not valid");
    // 0x00RRGGBB in memory is the blue, green, red, unused byte order of a 32-bit DIB.
    std::copy(picture.Pixels.begin(), picture.Pixels.end(), static_cast<std::uint32_t*>(bits));
    GdiFlush();
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) throw AppError("Bitmap image is not valid");
    selected_ = std::make_unique<TSelectedObject>(dc_.get(), bitmap_.get());
}

namespace {

TColor PixelToColor(std::uint32_t rgb) {
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool NewStyleControls() { return LOBYTE(LOWORD(GetVersion())) >= 4; }

}  // namespace

COLORREF ColorToRGB(TColor color) {
    if (IsSystemColor(color)) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

void DrawLine(HDC canvas, TColor color, int x1, int y1, int x2, int y2) {
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(color)));
    const TSelectedObject selected(canvas, pen.get());
    MoveToEx(canvas, x1, y1, nullptr);
    LineTo(canvas, x2, y2);
}

TBanner::TBanner() = default;

TBanner::~TBanner() = default;

int TBanner::Load() { return Load(MenuScreenAt(0, 0)); }

int TBanner::Load(const TMenuScreen& screen) {
    Free();
    BannerFile.clear();
    BannerColor = clNone;
    BannerShown = true;
    UserPicture = false;
    {
        TRegistry registry;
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
    // A device's name is a file that can't be opened, whether or not the system reports
    // attributes for it.
    if (NamesDevice(BannerFile) || FileExists(BannerFile)) {
        picture = ReadBitmapFile(BannerFile);
        UserPicture = true;
        if (BannerColor == clNone) BannerColor = PixelToColor(picture.Pixel(0, 0));
    } else {
        picture = ReadBitmapResource("LKBITMAP");
        BannerColor = clWhite;
    }
    // Only the picture as shown is kept: scaled to the screen's DPI, and a huge one
    // fitted to the screen is not held whole for the program's life.
    const int line = LineWidthForDpi(screen.Dpi);
    picture = ScaleBannerPicture(picture, screen.Dpi, MarginWidthBound(screen) - BannerMarginWidth(0, line),
                                 BannerHeightBound(screen));
    picture_ = std::make_unique<TPicture>(picture);
    BannerBitmap = picture_->Bitmap();
    lineWidth_ = line;
    return BannerMarginWidth(picture.Width, line);
}

void TBanner::Free() {
    BannerBitmap = nullptr;
    picture_.reset();
}

void TBanner::Paint(const RECT& rect, HDC canvas, TColor color) const {
    if (!picture_ || canvas == nullptr) return;
    const TMarginPlan plan = PlanMargin({rect.left, rect.top, rect.right, rect.bottom}, picture_->Height(),
                                        NewStyleControls(), lineWidth_);

    // clNone means no colour: the fill is left out (the loaded settings never leave it so).
    if (color != clNone) {
        const UniqueBrush brush(CreateSolidBrush(ColorToRGB(color)));
        const RECT fill{plan.Fill.Left, plan.Fill.Top, plan.Fill.Right, plan.Fill.Bottom};
        FillRect(canvas, &fill, brush.get());
    }
    // Whole pixels when the picture is stretched (only without new-style controls).
    const int oldMode = SetStretchBltMode(canvas, COLORONCOLOR);
    StretchBlt(canvas, plan.Picture.Left, plan.Picture.Top, plan.Picture.Right - plan.Picture.Left,
               plan.Picture.Bottom - plan.Picture.Top, picture_->DC(), 0, 0, picture_->Width(),
               picture_->Height(), SRCCOPY);
    if (oldMode != 0) SetStretchBltMode(canvas, oldMode);
    if (plan.EtchedLine) {
        for (int i = 0; i < plan.LineWidth; ++i) {
            DrawLine(canvas, clBtnShadow, plan.ShadowX + i, rect.top, plan.ShadowX + i, rect.bottom);
            DrawLine(canvas, clBtnHighlight, plan.HighlightX + i, rect.top, plan.HighlightX + i, rect.bottom);
        }
    }
}
