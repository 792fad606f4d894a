#include "listing.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cpidl.h"
#include "filehead.h"
#include "handles.h"
#include "linkfile.h"
#include "listcore.h"
#include "longfolder.h"
#include "utf.h"
#include "widetext.h"

// The file-information call asks the item's folder for every attribute bit when it is
// given no mask; asked with this mask, the folder returns the same word bit for bit
// (files, folders, shortcuts, hidden and system items, drives, Control Panel items:
// see the listing tests).
const ULONG kAllAttributes = 0xFFFFFFFFu;

namespace {

// The file-information call's flags: system icon index, attributes, display name, icon
// (small), the path being an identifier list.
constexpr UINT kFileInfoFlags =
    SHGFI_SYSICONINDEX | SHGFI_ATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_PIDL | SHGFI_SMALLICON;
static_assert(kFileInfoFlags == 0x4B09, "file-information flags");

// The name field of SHFILEINFOW holds at most this many UTF-16 units before its NUL;
// a caption is never longer, whichever way it is taken.
constexpr std::size_t kCaptionLimit = sizeof(SHFILEINFOW{}.szDisplayName) / sizeof(wchar_t) - 1;
// Room for a path, in UTF-16 units with its NUL.
constexpr std::size_t kPathChars = 2049;

// Whether a path held as UTF-8 may have been cut by the shell, which counts UTF-16 units;
// a path of fewer bytes than the limit has fewer units.
bool Utf8PathMayBeCut(const std::string& path) {
    return PathMayBeCut(path.size()) && PathMayBeCut(Utf8ToWide(path).size());
}

// The name a STRRET carries, as UTF-8 made of at most limit UTF-16 units (never half a
// character); a string the shell allocated is freed through the task allocator.
std::string StrRetToUtf8(STRRET& name, PCUITEMID_CHILD item, std::size_t limit) {
    return WideToUtf8(CutUtf16(StrRetToWide(name, item), limit));
}

// A caption the shell gave as wide text, as UTF-8 of at most the caption's limit.
std::string WideCaption(const std::wstring& text) { return WideToUtf8(CutUtf16(text, kCaptionLimit)); }

// The sign of a folder's comparison: the low 16 bits of the status, read as a signed
// 16-bit number; the rest of the status (a failure included) is not looked at.
int ComparisonSign(HRESULT status) {
    return static_cast<int>(static_cast<short>(static_cast<unsigned>(status) & 0xFFFFu));
}

}  // namespace

void FreeObjectLists(TObjectList& list) noexcept {
    for (TObjectItem& entry : list) {
        const UniqueChildList owned(std::exchange(entry.IdList, nullptr));
    }
}

bool GetDisplayCaption(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& caption) {
    // The in-folder name is the one the file-information call gives.
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(relative, SHGDN_INFOLDER, &name))) return false;
    caption = StrRetToUtf8(name, relative, kCaptionLimit);
    return true;
}

namespace {

// The name of a file-system item, as its folder parses it; false for an item outside
// the file system, or when the folder gives no name.
bool GetFileSystemItemName(PCIDLIST_ABSOLUTE list, std::string& name) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD item = nullptr;
    if (FAILED(SHBindToParent(list, IID_PPV_ARGS(&parent), &item)) || !parent) return false;
    SFGAOF attributes = SFGAO_FILESYSTEM;
    if (FAILED(parent->GetAttributesOf(1, &item, &attributes)) || (attributes & SFGAO_FILESYSTEM) == 0)
        return false;
    return GetInFolderParsingName(parent.Get(), item, name);
}

// The system-file filter on an item's absolute list, the path asked of the desktop.
bool IsFileShownByList(PCIDLIST_ABSOLUTE list) {
    wchar_t path[kPathChars] = {};
    const bool hasPath = SHGetPathFromIDListEx(list, path, kPathChars, GPFIDL_DEFAULT) != FALSE;
    if (hasPath && !PathMayBeCut(wcsnlen(path, kPathChars))) return !HasSystemFileExtension(WideToUtf8(path));
    // No path, or one that may have been cut and its extension with it: a file-system
    // item's path can be too long for the shell's classic buffer, and the item's own
    // name has the extension. An item outside the file system has no path and stays.
    std::string name;
    if (!GetFileSystemItemName(list, name)) return true;
    return !HasSystemFileExtension(name);
}

// Whether the shell may load a shortcut of the folder: a file-system shortcut whose
// file can't be read, or whose target list is damaged, is not loaded. Nor is one whose
// name is a device's ("COM1.lnk") or that is no file on a disk (a FIFO): the shell would
// open the device by that name and wait on its read; ReadFileHead refuses both.
bool ShortcutIsLoadable(IShellFolder* folder, PCUITEMID_CHILD relative, ULONG attributes) {
    if ((attributes & SFGAO_FILESYSTEM) == 0) return true;
    std::string path;
    if (!GetParsingPath(folder, relative, path)) return true;
    // The loader would read the file by its path cut to the classic limit: another file,
    // or none.
    if (Utf8PathMayBeCut(path)) return false;
    std::vector<std::uint8_t> head;
    if (!ReadFileHead(Utf8ToWide(LongPathForm(path)), kLinkCheckBytes, head)) return false;
    return ShortcutMayBeLoaded(path, head.data(), head.size());
}

// The icon of a shortcut that is not loaded: the one of its file type, which the
// file-information call gives from the name alone (the file is not opened); 0 when it
// gives none.
int UnloadedShortcutIcon(IShellFolder* folder, PCUITEMID_CHILD relative) {
    // The item's own name: its path may be too long to be given whole.
    std::string name;
    GetInFolderParsingName(folder, relative, name);
    SHFILEINFOW info{};
    if (SHGetFileInfoW(Utf8ToWide(name).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON) == 0) {
        return 0;
    }
    return info.iIcon;
}

// The icon index that the file-information call gives an item; -1 when the call fails.
// The icon handle the call also makes is destroyed at once.
int FileInformationIcon(PCIDLIST_ABSOLUTE absolute) {
    SHFILEINFOW info{};
    const DWORD_PTR result =
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info), kFileInfoFlags);
    const UniqueIcon unused(info.hIcon);
    return result == 0 ? -1 : info.iIcon;
}

// The same room as the path buffer of the system-file filter.
constexpr std::size_t kParsingNameLimit = kPathChars - 1;

bool GetParsingText(IShellFolder* folder, PCUITEMID_CHILD relative, SHGDNF flags, std::string& text) {
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(relative, flags, &name))) return false;
    text = StrRetToUtf8(name, relative, kParsingNameLimit);
    return !text.empty();
}

}  // namespace

bool GetParsingPath(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& path) {
    return GetParsingText(folder, relative, SHGDN_FORPARSING, path);
}

bool GetInFolderParsingName(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& name) {
    return GetParsingText(folder, relative, SHGDN_INFOLDER | SHGDN_FORPARSING, name);
}

bool IsFileShown(IShellFolder* listed, PCIDLIST_ABSOLUTE folder, PCUITEMID_CHILD relative,
                 bool showSystemFiles) {
    if (showSystemFiles) return true;
    // The listed folder names a file-system item by its path for parsing at almost no
    // cost, where SHGetPathFromIDListEx walks the whole absolute list from the desktop
    // again for every item (under Wine about 1 ms per item, more than all other calls
    // of the listing together). Both give the same path (shown by the listing tests).
    std::string path;
    if (GetParsingPath(listed, relative, path)) {
        // A path that long may have been cut, and the extension with it: the item's own
        // name has it. Without that name the item is shown.
        if (Utf8PathMayBeCut(path) && !GetInFolderParsingName(listed, relative, path)) return true;
        return !HasSystemFileExtension(path);
    }
    // An item whose absolute list can't be made (no memory for it) is left out.
    const UniqueAbsoluteList absolute(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder, relative)));
    return absolute && IsFileShownByList(absolute.get());
}

namespace {

// A folder with a path beyond the classic limit is read from the file system: the
// shell's enumeration would read its path cut short. Null for any other folder (the
// desktop among them).
std::unique_ptr<TLongFolderItems> OwnEnumeration(IShellFolder* desktop, IShellFolder* listed,
                                                 PCIDLIST_ABSOLUTE folder, bool showHiddenItems) {
    if (desktop == nullptr || listed == nullptr || listed == desktop) return nullptr;
    std::wstring path;
    if (!GetLongFolderPath(folder, path) || !NeedsOwnEnumeration(path.size())) return nullptr;
    return std::make_unique<TLongFolderItems>(desktop, listed, path, showHiddenItems);
}

// The items of a listed folder, one relative list at a time: from the shell's
// enumeration or, for a folder too deep for it, from the program's own.
class TFolderItems {
public:
    TFolderItems(IShellFolder* desktop, IShellFolder* listed, PCIDLIST_ABSOLUTE folder, HWND owner,
                 bool showHiddenItems)
        : own_(OwnEnumeration(desktop, listed, folder, showHiddenItems)) {
        if (listed == nullptr || own_) return;
        SHCONTF flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
        if (showHiddenItems) flags |= SHCONTF_INCLUDEHIDDEN;
        if (listed->EnumObjects(owner, flags, &shell_) != S_OK) shell_.Reset();
    }

    // The next item's relative list (empty for an item the enumeration gave none for);
    // false at the end.
    bool Next(UniqueChildList& relative) {
        relative.reset();
        if (own_) return own_->Next(relative);
        return shell_ && shell_->Next(1, PidlOut(relative), nullptr) == S_OK;
    }

    // Gives up the enumeration and its own copies of the lists.
    void Close() {
        shell_.Reset();
        own_.reset();
    }

private:
    std::unique_ptr<TLongFolderItems> own_;
    ComPtr<IEnumIDList> shell_;
};

}  // namespace

TCaptionRules::TCaptionRules(PCIDLIST_ABSOLUTE folder) {
    // The desktop (null or the empty list) merges two folders; other folders need a
    // path of their own, short enough for the shell's classic buffers (a longer one is
    // read by the program itself), and no desktop.ini in it.
    if (folder == nullptr || GetIdListSize(folder) <= 2) return;
    std::wstring path;
    if (!GetLongFolderPath(folder, path) || path.empty() || NeedsOwnEnumeration(path.size())) return;
    std::wstring ini = path;
    if (ini.back() != L'\\') ini += L'\\';
    ini += L"desktop.ini";
    // Only a sure "not there" counts: a desktop.ini that can't be looked at may be there.
    usable_ =
        GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool TCaptionRules::Caption(IShellFolder* listed, PCUITEMID_CHILD relative, ULONG attributes,
                            std::string& caption) {
    const bool plainFile =
        usable_ && (attributes & SFGAO_FILESYSTEM) != 0 && (attributes & (SFGAO_FOLDER | SFGAO_LINK)) == 0;
    std::wstring fileName;
    if (!plainFile || !GetInFolderName(listed, relative, fileName)) {
        ++asked_;
        return GetDisplayCaption(listed, relative, caption);
    }
    const std::wstring::size_type dot = fileName.rfind(L'.');
    // A name that is all extension (".profile") has no other part to show: it is asked.
    if (dot == 0 || fileName.empty()) {
        ++asked_;
        return GetDisplayCaption(listed, relative, caption);
    }
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : fileName.substr(dot);
    const auto known = rules_.find(extension);
    if (known != rules_.end()) {
        switch (known->second) {
            case TRule::SameAsFileName:
                caption = WideCaption(fileName);
                return true;
            case TRule::FileNameWithoutExtension:
                caption = WideCaption(fileName.substr(0, dot));
                return true;
            case TRule::AskEachTime:
                ++asked_;
                return GetDisplayCaption(listed, relative, caption);
        }
    }
    // The first file with this extension: how its display name relates to its file name
    // becomes the extension's rule.
    ++asked_;
    STRRET name{};
    if (FAILED(listed->GetDisplayNameOf(relative, SHGDN_INFOLDER, &name))) return false;
    TRule rule = TRule::AskEachTime;
    if (name.uType == STRRET_WSTR && name.pOleStr != nullptr) {
        const std::wstring display = name.pOleStr;
        if (display == fileName) {
            rule = TRule::SameAsFileName;
        } else if (dot != std::wstring::npos && display == fileName.substr(0, dot)) {
            rule = TRule::FileNameWithoutExtension;
        }
    }
    caption = StrRetToUtf8(name, relative, kCaptionLimit);
    rules_.emplace(extension, rule);
    return true;
}

ComPtr<IShellFolder> BindListedFolder(PCIDLIST_ABSOLUTE folder, IShellFolder* desktop) {
    ComPtr<IShellFolder> listed;
    // The desktop is read for a null list and for the empty list that names it.
    if (desktop == nullptr) return listed;
    if (folder == nullptr || GetIdListSize(folder) <= 2) {
        listed = desktop;
    } else if (FAILED(desktop->BindToObject(folder, nullptr, IID_PPV_ARGS(&listed)))) {
        listed.Detach();  // what a failed call leaves there is no reference of ours
    }
    return listed;
}

bool ListFolder(TObjectList& list, IShellFolder* listed, PCIDLIST_ABSOLUTE folder, HWND owner,
                bool showHiddenItems, bool showSystemFiles, const std::function<bool()>& keepGoing) {
    FreeObjectLists(list);
    list.clear();
    if (listed == nullptr) return true;
    // How often the listing asks whether to go on: rarely enough to cost nothing.
    constexpr unsigned kAskEvery = 256;
    bool stopped = false;
    try {
        // A folder too deep for the shell's enumeration is read from the file system; the
        // desktop is asked for only when the folder may be one.
        ComPtr<IShellFolder> desktop;
        if (folder != nullptr && GetIdListSize(folder) > 2 && FAILED(SHGetDesktopFolder(&desktop)))
            desktop.Detach();
        TFolderItems items(desktop.Get(), listed, folder, owner, showHiddenItems);
        TCaptionRules captions(folder);
        UniqueChildList relative;
        for (unsigned delivered = 0;; ++delivered) {
            if (keepGoing && delivered % kAskEvery == kAskEvery - 1 && !keepGoing()) {
                stopped = true;
                break;
            }
            if (!items.Next(relative)) break;
            if (!relative) continue;
            const PCUITEMID_CHILD child = relative.get();
            // An item is left out when its attributes or its caption can't be had.
            SFGAOF attributes = kAllAttributes;
            if (FAILED(listed->GetAttributesOf(1, &child, &attributes))) continue;
            // The folder bit of this answer is the one a query for that bit alone gives
            // (shown by the listing tests on real folders).
            const bool isFolder = (attributes & SFGAO_FOLDER) != 0;
            TObjectItem entry;
            if (!captions.Caption(listed, child, attributes, entry.Caption)) continue;
            // System-type files are filtered; folders and items outside the file system
            // never are.
            if ((attributes & SFGAO_FILESYSTEM) != 0 && !isFolder &&
                !IsFileShown(listed, folder, child, showSystemFiles)) {
                continue;
            }
            entry.Folder = isFolder;
            entry.Expandable = (attributes & kNotExpandableMask) == 0;
            // In the list first, so that the relative list passes to it or stays here.
            list.push_back(std::move(entry));
            list.back().IdList = relative.release();
        }
        // The enumerator's own copies of the lists go before anything else is made.
        items.Close();
        if (!stopped && list.size() > 1) {
            HoareSort(
                0, static_cast<int>(list.size()) - 1,
                [&](int k) {
                    return static_cast<PCUIDLIST_RELATIVE>(list[static_cast<std::size_t>(k)].IdList);
                },
                [&](int k, PCUIDLIST_RELATIVE pivot) {
                    return ComparisonSign(
                        listed->CompareIDs(0, list[static_cast<std::size_t>(k)].IdList, pivot));
                },
                [&](int a, int b) {
                    std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
                });
        }
    } catch (...) {
        // The listing ends quietly with the entries gathered so far.
    }
    if (stopped) {
        FreeObjectLists(list);
        list.clear();
        return false;
    }
    return true;
}

int LookUpIcon(IShellFolder* listed, PCIDLIST_ABSOLUTE folder, PCUITEMID_CHILD relative) {
    if (listed == nullptr || relative == nullptr) return -1;
    try {
        SFGAOF attributes = kAllAttributes;
        if (FAILED(listed->GetAttributesOf(1, &relative, &attributes))) attributes = 0;
        // A shortcut gets the file-information call's icon, unless it may not be loaded:
        // then its file type's.
        if ((attributes & SFGAO_LINK) != 0) {
            if (!ShortcutIsLoadable(listed, relative, attributes))
                return UnloadedShortcutIcon(listed, relative);
            const UniqueAbsoluteList absolute(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder, relative)));
            return absolute ? FileInformationIcon(absolute.get()) : -1;
        }
        const int icon = SHMapPIDLToSystemImageListIndex(listed, relative, nullptr);
        return icon < 0 ? -1 : icon;
    } catch (...) {
        return -1;
    }
}
