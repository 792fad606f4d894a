// The settings key and the loading of the picture, with real registry values and files.
#include <gtest/gtest.h>

#include "apperror.h"
#include "banner.h"
#include "banner_bmpmaker.h"
#include "banner_testutil.h"
#include "csetting.h"
#include "test_files.h"

using namespace bannertest;

namespace {

// A 4 x 3 picture whose top-left pixel is pure red (0x00RRGGBB 0xFF0000).
std::vector<std::uint8_t> SmallPicture() {
    BmpFields s;
    s.width = 4;
    s.height = 3;
    s.pixels = Rows24({{0xFF0000, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}, false);
    return MakeBmpFile(s);
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettings();
        folder_ = temp_.Path() + "\\";
        picture_ = WriteFileBytes(folder_ + "small.bmp", SmallPicture());
    }
    void TearDown() override { DeleteSettings(); }
    // Loading must fail with exactly this text and leave no picture.
    void ExpectError(const std::string& text) {
        try {
            banner_.Load();
            ADD_FAILURE() << "no error, expected: " << text;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
        EXPECT_EQ(banner_.BannerBitmap, nullptr);
    }
    void ExpectBuiltIn() {
        EXPECT_EQ(banner_.Load(), 27);
        EXPECT_EQ(banner_.BannerColor, clWhite);
        EXPECT_TRUE(banner_.BannerShown);
        const DibPixels picture(banner_.BannerBitmap);
        EXPECT_EQ(picture.width, 25);
        EXPECT_EQ(picture.height, 140);
        ASSERT_NE(picture.bits, nullptr);
        EXPECT_EQ(picture.At(0, 0), 0xFFFFFFu);
        EXPECT_EQ(picture.At(0, 139), 0xC00000u);
    }
    TempFolder temp_{"banner"};  // for picture files
    std::string folder_, picture_;
    TBanner banner_;
};

}  // namespace

TEST_F(Settings, NoKeyGivesBuiltInPictureOnWhite) {
    ExpectBuiltIn();
    EXPECT_EQ(banner_.BannerFile, "");
}

TEST_F(Settings, EmptyKeyAndEmptyStringsCountAsMissing) {
    SetString("Unrelated", "x");
    ExpectBuiltIn();
    SetString("Bitmap", "");
    SetString("Color", "");
    ExpectBuiltIn();
}

TEST_F(Settings, EachValueMissing) {
    // Only "Color": the built-in picture is always on white.
    SetString("Color", "clRed");
    ExpectBuiltIn();
    DeleteSettings();
    // Only "ShowBorder" (on).
    SetDword("ShowBorder", 1);
    ExpectBuiltIn();
    DeleteSettings();
    // Only "Bitmap": the file's picture on its top-left pixel's colour (red).
    SetString("Bitmap", picture_);
    EXPECT_EQ(banner_.Load(), 6);
    EXPECT_EQ(banner_.BannerFile, picture_);
    EXPECT_EQ(banner_.BannerColor, 0x0000FF);
    const DibPixels p(banner_.BannerBitmap);
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.At(3, 2), 11u);
}

TEST_F(Settings, ColorWithFilePicture) {
    SetString("Bitmap", picture_);
    struct Case {
        const char* text;
        TColor color;
    };
    const Case cases[] = {
        {"clNone", 0x0000FF},  // as if missing: the top-left pixel
        {"CLNONE", 0x0000FF},  {"clbtnface", clSystemColor + 15},
        {"$FF0000", 0xFF0000},  // pure blue, red in the lowest byte
        {"  255", 0x0000FF},   {"0x80000010", clBtnShadow},
    };
    for (const Case& c : cases) {
        SetString("Color", c.text);
        EXPECT_EQ(banner_.Load(), 6) << c.text;
        EXPECT_EQ(banner_.BannerColor, c.color) << c.text;
    }
}

TEST_F(Settings, BitmapThatIsNoFileGivesBuiltIn) {
    SetString("Color", "clBlue");
    for (const std::string& path : {folder_ + "missing.bmp", folder_, folder_.substr(0, folder_.size() - 1),
                                    std::string("%TEMP%\\small.bmp")}) {
        SetString("Bitmap", path);
        ExpectBuiltIn();
        EXPECT_EQ(banner_.BannerFile, path);
    }
}

TEST_F(Settings, BitmapAsExpandStringAndRelativePath) {
    SetString("Bitmap", picture_, REG_EXPAND_SZ);
    EXPECT_EQ(banner_.Load(), 6);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder_.c_str());
    SetString("Bitmap", "small.bmp");
    EXPECT_EQ(banner_.Load(), 6);
    SetCurrentDirectoryA(previous);
}

TEST_F(Settings, ShowBorderZeroLoadsNothing) {
    const std::string broken =
        WriteFileBytes(folder_ + "broken.bmp", std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
    for (const std::string& path : {picture_, broken}) {
        SetString("Bitmap", path);
        SetDword("ShowBorder", 0);
        EXPECT_EQ(banner_.Load(), 0);
        EXPECT_FALSE(banner_.BannerShown);
        EXPECT_EQ(banner_.BannerBitmap, nullptr);
        SetDword("ShowBorder", 7);  // any value but 0 is on
        if (path == picture_) {
            EXPECT_EQ(banner_.Load(), 6);
            EXPECT_TRUE(banner_.BannerShown);
        }
    }
}

TEST_F(Settings, WrongTypes) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<std::uint8_t> data;
        const char* text;
    };
    const Case cases[] = {
        {"Bitmap", REG_DWORD, {1, 0, 0, 0}, "Invalid data type for 'Bitmap'"},
        {"Bitmap", REG_BINARY, {'a', 0}, "Invalid data type for 'Bitmap'"},
        {"Bitmap", REG_MULTI_SZ, {'a', 0, 0}, "Invalid data type for 'Bitmap'"},
        {"Color", REG_DWORD, {0xFF, 0, 0, 0}, "Invalid data type for 'Color'"},
        {"Color", REG_BINARY, {}, "Invalid data type for 'Color'"},
        {"ShowBorder", REG_SZ, {'1', 0}, "Invalid data type for 'ShowBorder'"},
        {"ShowBorder", REG_BINARY, {0, 0, 0, 0}, "Invalid data type for 'ShowBorder'"},
        {"ShowBorder", REG_BINARY, {}, "Invalid data type for 'ShowBorder'"},
        {"ShowBorder", REG_BINARY, {0, 0, 0, 0, 0}, "Failed to get data for 'ShowBorder'"},
        {"ShowBorder", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, "Failed to get data for 'ShowBorder'"},
        {"ShowBorder", REG_SZ, {'h', 'e', 'l', 'l', 'o', 0}, "Failed to get data for 'ShowBorder'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.text);
        DeleteSettings();
        SetValue(c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        ExpectError(c.text);
    }
}

TEST_F(Settings, BadColorText) {
    SetString("Bitmap", picture_);
    SetString("Color", "light red");
    ExpectError("'light red' is not a valid integer value");
}

TEST_F(Settings, BadPictureFiles) {
    std::vector<std::uint8_t> cut = SmallPicture();
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    std::vector<std::uint8_t> huge = SmallPicture();
    huge[18] = 0xFF;  // width 0x00FF00FF
    huge[20] = 0xFF;
    for (const auto& bytes : {cut, text, huge, std::vector<std::uint8_t>{}}) {
        SetString("Bitmap", WriteFileBytes(folder_ + "bad.bmp", bytes));
        ExpectError("Bitmap image is not valid");
    }
}

TEST_F(Settings, FileThatCannotBeOpened) {
    SetString("Bitmap", picture_);
    // Another handle that shares nothing keeps everyone else out.
    HANDLE lock = CreateFileA(picture_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    ExpectError("Cannot open file " + picture_);
    CloseHandle(lock);
    EXPECT_EQ(banner_.Load(), 6);
}

// A device's name is a file that cannot be opened, even where a real picture lies under
// that name; it is never read. What the system reports no attributes for, a FIFO that
// another process holds open or a link to a device, is no file: the built-in picture.
TEST_F(Settings, DevicesCannotBeOpened) {
    const std::string named = WriteFileBytes(folder_ + "COM1.bmp", SmallPicture());
    for (const std::string& path : {std::string("COM1"), std::string("C:\\COM1"), std::string("\\\\.\\COM1"),
                                    std::string("NUL"), std::string("nul.bmp"), named}) {
        SetString("Bitmap", path);
        ExpectError("Cannot open file " + path);
    }
    const std::string fifo = folder_ + "held.bmp";
    const std::string zero = folder_ + "zero.bmp";
    ASSERT_TRUE(MakeHostFifo(fifo) && MakeHostLink(zero, "/dev/zero"));
    const FifoHolder holder(fifo);
    ASSERT_TRUE(holder.Held());
    for (const std::string& path : {fifo, zero}) {
        SetString("Bitmap", path);
        ExpectBuiltIn();
    }
    SetString("Bitmap", folder_ + "com1x.bmp");
    WriteFileBytes(folder_ + "com1x.bmp", SmallPicture());
    EXPECT_EQ(banner_.Load(), 6) << "a name that only starts like a device's";
}

// A long path is quoted by its start and its end: the file's name stays readable and
// the box fits the screen.
TEST_F(Settings, LongPathThatCannotBeOpened) {
    const std::string sub = folder_ + std::string(120, 'd');
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string path = WriteFileBytes(sub + "\\locked-banner-picture.bmp", SmallPicture());
    ASSERT_GT(path.size(), 64u);
    SetString("Bitmap", path);
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    ExpectError("Cannot open file " + path.substr(0, 16) + "..." + path.substr(path.size() - 48));
    CloseHandle(lock);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(sub.c_str());
}

TEST_F(Settings, OpenSettingsKeyReadsAndCreatesOnlyWhenAllowed) {
    TRegistry registry;
    EXPECT_EQ(registry.Access, static_cast<REGSAM>(KEY_READ));
    EXPECT_FALSE(OpenSettingsKey(registry, "Larkspin", "", false));
    HKEY probe = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsPath, 0, KEY_READ, &probe), ERROR_SUCCESS);

    SetString("Color", "clRed");
    ASSERT_TRUE(OpenSettingsKey(registry, "Larkspin", "", false));
    EXPECT_EQ(registry.ReadString("Color"), "clRed");
    EXPECT_FALSE(registry.ValueExists("Bitmap"));
    // A key opened for reading refuses writes.
    const char data[] = "x";
    EXPECT_NE(
        RegSetValueExA(registry.CurrentKey(), "Color", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), 2),
        ERROR_SUCCESS);

    EXPECT_FALSE(OpenSettingsKey(registry, "Larkspin", "Sub", false));
    ASSERT_TRUE(OpenSettingsKey(registry, "Larkspin", "Sub", true));
    registry.CloseKey();
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orrinwick Software\\Larkspin\\Sub", 0, KEY_READ, &probe),
        ERROR_SUCCESS);
    RegCloseKey(probe);
}

// Texts are stored in UTF-16 and read through the wide call: a value of any size (an odd
// one too, or one without its terminator) gives its whole units up to the first zero, in
// any script, and an error quotes the text as stored.
TEST_F(Settings, TextsReadAsTheirUtf16Units) {
    const auto setWide = [](const wchar_t* name, const std::wstring& text, DWORD bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orrinwick Software\\Larkspin", 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    };
    SetString("Bitmap", picture_);
    setWide(L"Color", L"clRedX", 11);  // no terminator, and half of the "X"
    EXPECT_EQ(banner_.Load(), 6);
    EXPECT_EQ(banner_.BannerColor, 0x0000FF);
    setWide(L"Color", L"clBlue", 12);  // no terminator
    EXPECT_EQ(banner_.Load(), 6);
    EXPECT_EQ(banner_.BannerColor, 0xFF0000);
    const std::wstring cyrillic = L"\u043a\u0440\u0430\u0441\u043d\u044b\u0439 \U0001F600";
    setWide(L"Color", cyrillic, static_cast<DWORD>((cyrillic.size() + 1) * sizeof(wchar_t)));
    ExpectError("'\u043a\u0440\u0430\u0441\u043d\u044b\u0439 \U0001F600' is not a valid integer value");
}

TEST_F(Settings, StringsWithoutTerminatorAndWithEmbeddedZero) {
    SetValue("Bitmap", REG_SZ, picture_.data(), static_cast<DWORD>(picture_.size()));  // no trailing zero
    EXPECT_EQ(banner_.Load(), 6);
    EXPECT_EQ(banner_.BannerFile, picture_);
    const char twoParts[] = "clRed\0clBlue";
    SetValue("Color", REG_SZ, twoParts, sizeof(twoParts));
    EXPECT_EQ(banner_.Load(), 6);
    EXPECT_EQ(banner_.BannerColor, 0x0000FF);
}

namespace {

// A uniform 24-bit picture file, written without building it pixel by pixel: the top
// half (rows rounded down) one colour, the rest another, the top-left pixel a third.
std::vector<std::uint8_t> TwoColourPicture(int width, int height, std::uint32_t top, std::uint32_t bottom,
                                           std::uint32_t topLeft) {
    BmpFields s;
    s.width = width;
    s.height = height;  // bottom-up rows
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    s.pixels.resize(stride * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // stored bottom-up
        const std::uint32_t colour = y < height / 2 ? top : bottom;
        std::uint8_t* line = &s.pixels[stride * static_cast<std::size_t>(row)];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = (x == 0 && y == 0) ? topLeft : colour;
            line[3 * x] = static_cast<std::uint8_t>(c);
            line[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
            line[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    return MakeBmpFile(s);
}

}  // namespace

// Pictures too large for the screen where the menu pops up are scaled down to the
// margin's bound (an eighth of the work area's width, 160 on a 1280-pixel screen), with
// their aspect ratio, and cut to the monitor's height; the fill colour is still the
// whole picture's top-left pixel.
TEST_F(Settings, PicturesAreFittedToTheScreen) {
    const TMenuScreen screen{1280, 1024, 1.0};
    struct Case {
        const char* name;
        int width, height;
        int margin;
        int keptWidth, keptHeight;
        std::uint32_t keptTop;  // the colour of the kept picture's top row
    };
    const Case cases[] = {
        {"one row of 16384", 16384, 1, 160, 158, 1, 0xC00000},
        {"4096 square", 4096, 4096, 160, 158, 158, 0x0000C0},
        {"widest kept as it is", 158, 300, 160, 158, 300, 0x0000C0},
        {"one column wider", 159, 318, 160, 158, 316, 0x0000C0},
        {"tall and narrow: its lowest rows", 30, 3000, 32, 30, 1024, 0xC00000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFileBytes(
            folder_ + "fit.bmp", TwoColourPicture(c.width, c.height, 0x0000C0, 0xC00000, 0x123456));
        SetString("Bitmap", path);
        EXPECT_EQ(banner_.Load(screen), c.margin);
        EXPECT_EQ(banner_.BannerColor, 0x563412);  // 0x00BBGGRR of the top-left pixel
        const DibPixels picture(banner_.BannerBitmap);
        EXPECT_EQ(picture.width, c.keptWidth);
        EXPECT_EQ(picture.height, c.keptHeight);
        ASSERT_NE(picture.bits, nullptr);
        // The lowest row is the picture's lower colour; the top row shows what was kept.
        EXPECT_EQ(picture.At(picture.width - 1, picture.height - 1), 0xC00000u);
        EXPECT_EQ(picture.At(picture.width - 1, 0), c.keptTop);
    }
}

// The built-in picture and small files stay as they are on any screen: the bound never
// goes below 32 pixels.
TEST_F(Settings, SmallPicturesAreKeptOnSmallScreens) {
    for (const TMenuScreen& screen :
         {TMenuScreen{1280, 1024, 1.0}, TMenuScreen{200, 150, 1.0}, TMenuScreen{0, 0, 1.0}}) {
        DeleteSettings();
        EXPECT_EQ(banner_.Load(screen), 27);
        const DibPixels builtIn(banner_.BannerBitmap);
        EXPECT_EQ(builtIn.height,
                  screen.MonitorHeight > 0 && screen.MonitorHeight < 140 ? screen.MonitorHeight : 140);
        SetString("Bitmap", picture_);
        EXPECT_EQ(banner_.Load(screen), 6);
    }
}
