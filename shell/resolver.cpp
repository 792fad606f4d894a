#include "resolver.h"

#include <utility>

#include "cpidl.h"
#include "shortcut.h"
#include "utf.h"
#include "widetext.h"

namespace {

// A list that folder parses from path, relative to it and owned by the caller; null
// unless the folder answers S_OK. attributes, when given, asks for attributes and gets
// them.
LPITEMIDLIST ParseRelative(IShellFolder* folder, HWND owner, const std::string& path, ULONG* attributes) {
    ULONG parsed = 0;
    PIDLIST_RELATIVE handedBack = nullptr;
    std::wstring wide = Utf8ToWide(path);
    const HRESULT hr = folder->ParseDisplayName(owner, nullptr, &wide[0], &parsed, &handedBack, attributes);
    // What a failed call leaves in the list is not ours; a success code other than S_OK
    // is not accepted, but a list handed back with it is still ours to free.
    if (FAILED(hr)) return nullptr;
    UniqueRelativeList list(handedBack);
    return hr == S_OK ? list.release() : nullptr;
}

// The desktop folder that a known or class folder is reached from: the parsing folder
// given, or the shell's own, which then lives in holder.
IShellFolder* DesktopFor(const TShellParse& parse, ComPtr<IShellFolder>& holder) {
    if (parse.Folder != nullptr) return parse.Folder;
    if (FAILED(SHGetDesktopFolder(&holder))) return nullptr;
    return holder.Get();
}

// The known folder's absolute list, owned by the caller: the known-folder manager's
// folder of that canonical name, or else the special folder of the legacy number (-1:
// none); null when neither exists. Nothing is created.
LPITEMIDLIST KnownFolderList(const std::string& name, int legacyNumber) {
    ComPtr<IKnownFolderManager> manager;
    if (SUCCEEDED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&manager)))) {
        const std::wstring wide = Utf8ToWide(name);
        ComPtr<IKnownFolder> folder;
        PIDLIST_ABSOLUTE list = nullptr;
        // The default flags verify that the folder exists; what a failed call leaves in
        // the list is not ours.
        if (SUCCEEDED(manager->GetFolderByName(wide.c_str(), &folder)) && folder &&
            SUCCEEDED(folder->GetIDList(KF_FLAG_DEFAULT, &list))) {
            return list;
        }
    }
    if (legacyNumber < 0) return nullptr;
    PIDLIST_ABSOLUTE list = nullptr;
    return SUCCEEDED(SHGetFolderLocation(nullptr, legacyNumber, nullptr, 0, &list)) ? list : nullptr;
}

// The list the desktop parses from "::{CLSID}", owned by the caller; null unless the
// desktop also gives it a name that is not empty (the desktop of some systems makes an
// item of any class, and leaves one it does not know unnamed).
LPITEMIDLIST ClassFolderList(IShellFolder* desktop, HWND owner, const std::string& classText) {
    UniqueIdList list(ParseRelative(desktop, owner, classText, nullptr));
    if (!list) return nullptr;
    const auto item = static_cast<PCUITEMID_CHILD>(list.get());
    STRRET name{};
    if (desktop->GetDisplayNameOf(item, SHGDN_NORMAL, &name) != S_OK) return nullptr;
    return StrRetToWide(name, item).empty() ? nullptr : list.release();
}

// folderList (taken) joined with the list that the folder parses from below; the folder
// itself when below is empty. Owned by the caller; null when the folder can't be bound
// or does not parse below.
LPITEMIDLIST WithBelow(IShellFolder* desktop, HWND owner, UniqueIdList folderList, const std::string& below) {
    if (!folderList || below.empty()) return folderList.release();
    ComPtr<IShellFolder> folder;
    if (folderList->mkid.cb == 0) {
        folder = desktop;  // the empty list: the desktop itself
    } else if (FAILED(desktop->BindToObject(static_cast<PCUIDLIST_RELATIVE>(folderList.get()), nullptr,
                                            IID_PPV_ARGS(&folder))) ||
               !folder) {
        return nullptr;
    }
    const UniqueIdList relative(ParseRelative(folder.Get(), owner, below, nullptr));
    return relative ? JoinIdLists(folderList.get(), relative.get()) : nullptr;
}

// The list that a step other than TResolveStep::TestFolder makes, owned by the caller;
// null for none.
LPITEMIDLIST ListOf(const TDesignatorPlan& plan, const TShellParse& parse) {
    ComPtr<IShellFolder> shellDesktop;
    switch (plan.Step) {
        case TResolveStep::DecodeText:
            return TextToIdList(plan.Text);
        case TResolveStep::ReadShortcut:
            return ShortcutToIdList(plan.Text);
        case TResolveStep::KnownFolder:
        case TResolveStep::ClassFolder: {
            IShellFolder* desktop = DesktopFor(parse, shellDesktop);
            if (desktop == nullptr) return nullptr;
            UniqueIdList folder(plan.Step == TResolveStep::KnownFolder
                                    ? KnownFolderList(plan.Text, plan.LegacyNumber)
                                    : ClassFolderList(desktop, parse.Owner, plan.Text));
            return WithBelow(desktop, parse.Owner, std::move(folder), plan.Below);
        }
        case TResolveStep::ParseShellFolder:
            return ParseOpenableFolder(parse.Folder, parse.Owner, plan.Text);
        case TResolveStep::TestFolder:
        case TResolveStep::NoFolder:
            break;
    }
    return nullptr;
}

// True when the file system has anything at path.
bool PathExists(const std::string& path) {
    return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TResolvedFolder ResolveDesignator(const std::string& designator, const TDesignatorRules& rules,
                                  const TShellParse& parse) {
    TResolvedFolder folder;
    folder.Plan = PlanDesignator(designator, rules, EnvironmentVariable);
    TDesignatorPlan& plan = folder.Plan;
    // A path that exists as written keeps its meaning, "%" signs and all.
    if (!plan.Expanded.empty() && !PathExists(plan.Parsed.payload)) plan.Text = plan.Expanded;
    if (plan.Step == TResolveStep::TestFolder) {
        folder.Resolved = FolderExists(plan.Text);
    } else {
        folder.List.reset(ListOf(plan, parse));
        if (plan.ListMustBeValid && !IsValidIdList(folder.List.get())) folder.List.reset();
        folder.Resolved = folder.List != nullptr;
    }
    if (folder.Resolved && rules.HandOn) {
        // A shortcut's target goes on in its text form; a list's text goes on as written.
        const bool targetText = plan.Parsed.kind == DesignatorKind::Shortcut;
        folder.HandOn = HandOnDesignator(plan, targetText ? IdListToText(folder.List.get()) : std::string());
    }
    return folder;
}

LPITEMIDLIST ParseOpenableFolder(IShellFolder* folder, HWND owner, const std::string& path) {
    if (folder == nullptr) return nullptr;
    ULONG attributes = SFGAO_FOLDER | kNotExpandableMask;
    UniqueIdList list(ParseRelative(folder, owner, path, &attributes));
    if ((attributes & SFGAO_FOLDER) == 0 || (attributes & kNotExpandableMask) != 0) return nullptr;
    return list.release();
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EnvironmentVariable(const std::string& name, std::string& value) {
    const std::wstring wide = Utf8ToWide(name);
    // The size with the terminating zero; 0 when the variable is not defined.
    const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (size == 0) return false;
    std::wstring text(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), &text[0], size);
    if (length == 0 || length >= size) return false;  // gone or grown meanwhile
    text.resize(length);
    value = WideToUtf8(text);
    return true;
}
