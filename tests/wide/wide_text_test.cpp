// Names in several scripts through the routines that hand text to the system, with
// texts held as UTF-8: folder listings, the tray loader's lookups and icons, shortcut
// files, the banner's settings and its error texts, the list reader. Each name here is
// outside the Western code page, so each check needs the routine's wide system call.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apperror.h"
#include "banner.h"
#include "cfile.h"
#include "cpidl.h"
#include "errortext.h"
#include "listing.h"
#include "lkUtils.h"
#include "resolver.h"
#include "shortcut.h"
#include "test_files.h"
#include "utf.h"

namespace {

const char kSettingsKey[] = "Software\\Orrinwick Software\\Larkspin";
// The six names of the end-to-end folder, and one file inside each of its folders.
const std::vector<std::string> kNames = {"\u6771\u4eac",
                                         "\u041f\u0440\u0438\u0432\u0435\u0442.txt",
                                         "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",
                                         "\U0001F600 smile.txt",
                                         "Caf\u00e9 r\u00e9sum\u00e9.txt",
                                         "plain.txt"};

std::wstring W(const std::string& utf8) { return Utf8ToWide(utf8); }

// A 10 x 20 picture, 24 bits per pixel, all blue.
std::string SmallBitmap() {
    const int width = 10, height = 20, stride = 32;
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels += std::string("\xFF\x00\x00", 3);
        pixels += std::string(stride - width * 3, '\0');
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    return std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
           std::string(reinterpret_cast<const char*>(&info), sizeof(info)) + pixels;
}

void SetSetting(const wchar_t* name, const std::string& utf8) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, W(kSettingsKey).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = W(utf8);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

class WideText : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        SHGetDesktopFolder(&desktop_);
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        static int counter = 0;
        root_ = WideToUtf8(temp) + "wide_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++counter) + "\\";
        CreateDirectoryW(W(root_).c_str(), nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, W(kSettingsKey).c_str());
    }

    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, W(kSettingsKey).c_str());
        std::wstring from = W(root_.substr(0, root_.size() - 1));
        from.push_back(L'\0');
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationW(&op);
        desktop_.Reset();
        CoUninitialize();
    }

    // A folder of root_ holding the six names (folders for those without an extension).
    std::string ScriptsFolder() {
        const std::string folder = root_ + "scripts\\";
        CreateDirectoryW(W(folder).c_str(), nullptr);
        for (const std::string& name : kNames) {
            if (name.find('.') == std::string::npos) {
                CreateDirectoryW(W(folder + name).c_str(), nullptr);
            } else {
                WriteFileBytes(folder + name, "x");
            }
        }
        return folder;
    }

    // The desktop's lists are absolute.
    PIDLIST_ABSOLUTE Parse(const std::string& path) {
        std::wstring wide = W(path);
        PIDLIST_RELATIVE list = nullptr;
        desktop_->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &list, nullptr);
        return reinterpret_cast<PIDLIST_ABSOLUTE>(list);
    }

    ComPtr<IShellFolder> desktop_;
    std::string root_;
};

}  // namespace

// The listing gives each item its display name as the shell has it: the files' taken
// from their file names, the folders' asked of the folder.
TEST_F(WideText, ListingCaptions) {
    UniqueAbsoluteList folder(Parse(ScriptsFolder()));
    ASSERT_TRUE(folder);
    const ComPtr<IShellFolder> listed = BindListedFolder(folder.get(), desktop_.Get());
    TObjectList list;
    ASSERT_TRUE(ListFolder(list, listed.Get(), folder.get(), nullptr, false, false));
    std::vector<std::string> captions;
    for (const TObjectItem& item : list) captions.push_back(item.Caption);
    FreeObjectLists(list);
    std::sort(captions.begin(), captions.end());
    std::vector<std::string> names = kNames;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(captions, names);
}

// The tray loader's lookups with paths outside the code page.
TEST_F(WideText, ProgramsFoldersAndIcons) {
    const std::string scripts = ScriptsFolder();
    const std::string folder = scripts + kNames[2];
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(scripts + kNames[1]));  // a file

    const std::string program = folder + "\\\U0001F600 tool.exe";
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    ASSERT_TRUE(CopyFileW(self, W(program).c_str(), FALSE));
    EXPECT_EQ(FindProgram(program), program);
    EXPECT_EQ(SearchProgram(program, 4), program);

    HICON icon = GetPathIcon(program, true);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) DestroyIcon(icon);
    icon = GetPathIcon(folder, true);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) DestroyIcon(icon);
}

// A shortcut file whose name and folder lie outside the code page.
TEST_F(WideText, ShortcutPath) {
    const std::string scripts = ScriptsFolder();
    const std::string link = scripts + kNames[2] + "\\" + kNames[0] + " \U0001F600.lnk";
    PIDLIST_ABSOLUTE target = Parse(scripts + kNames[0]);
    ASSERT_NE(target, nullptr);
    ComPtr<IShellLinkW> shellLink;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(shellLink.GetAddressOf())),
              S_OK);
    shellLink->SetIDList(target);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(shellLink.As(&file), S_OK);
    ASSERT_EQ(file->Save(W(link).c_str(), TRUE), S_OK);

    UniqueIdList read(ShortcutToIdList(link));
    ASSERT_TRUE(read);
    EXPECT_EQ(IdListToText(read.get()), IdListToText(target));
    FreeIdList(target);
}

// The banner's picture path and the texts of its errors.
TEST_F(WideText, BannerSettings) {
    const std::string picture = ScriptsFolder() + kNames[0] + "\\" + kNames[2] + ".bmp";
    WriteFileBytes(picture, SmallBitmap());
    SetSetting(L"Bitmap", picture);
    TBanner banner;
    EXPECT_EQ(banner.Load(), 12) << "the file's picture, not the built-in one";
    EXPECT_EQ(banner.BannerFile, picture);
    banner.Free();

    const std::string colour = kNames[2] + " " + kNames[0];
    SetSetting(L"Color", colour);
    try {
        banner.Load();
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + colour + "' is not a valid integer value");
        // The box adds its "." after a name in any script.
        EXPECT_EQ(ErrorBoxText(error.what()), std::string(error.what()) + ".");
    }
}

// A list file saved as UTF-8 whose entries name paths outside the code page.
TEST_F(WideText, ListReader) {
    const std::string scripts = ScriptsFolder();
    const std::string folder = scripts + kNames[0];
    const std::string program = scripts + kNames[2] + "\\tool.exe";
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    ASSERT_TRUE(CopyFileW(self, W(program).c_str(), FALSE));
    const std::string hint = "\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600";
    WriteFileBytes(root_ + "nimbeck.lst", "[" + kNames[0] + "]\r\nParameter=" + folder + "\r\nHint=" + hint +
                                              "\r\n[App]\r\nType=app\r\nFilename=" + program +
                                              "\r\nParameter=\"" + kNames[4] + "\" " + kNames[0] + "\r\n");
    struct Entry {
        std::string target, parameter, hint;
        TEntryKind kind;
    };
    std::vector<Entry> entries;
    ReadTrayList(root_ + "nimbeck.lst", [&entries](TTrayEntry entry) {
        entries.push_back({entry.Target, entry.Parameter, entry.Hint, entry.Kind});
    });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, folder);
    EXPECT_EQ(entries[0].hint, hint);
    EXPECT_EQ(entries[1].target, program);
    EXPECT_EQ(entries[1].parameter, "\"" + kNames[4] + "\" " + kNames[0]);
    EXPECT_EQ(entries[1].hint, "App");
}
