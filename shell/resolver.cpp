#include "resolver.h"

#include "cpidl.h"
#include "shortcut.h"
#include "utf.h"

namespace {

// The list that a step other than TResolveStep::TestFolder makes, owned by the caller;
// null for none.
LPITEMIDLIST ListOf(const TDesignatorPlan& plan, const TShellParse& parse) {
    switch (plan.Step) {
        case TResolveStep::DecodeText:
            return TextToIdList(plan.Text);
        case TResolveStep::ReadShortcut:
            return ShortcutToIdList(plan.Text);
        case TResolveStep::ParseShellFolder:
            return ParseOpenableFolder(parse.Folder, parse.Owner, plan.Text);
        case TResolveStep::TestFolder:
            break;
    }
    return nullptr;
}

}  // namespace

TResolvedFolder ResolveDesignator(const std::string& designator, const TDesignatorRules& rules,
                                  const TShellParse& parse) {
    TResolvedFolder folder;
    folder.Plan = PlanDesignator(designator, rules);
    const TDesignatorPlan& plan = folder.Plan;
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
    ULONG parsed = 0;
    PIDLIST_RELATIVE handedBack = nullptr;
    std::wstring wide = Utf8ToWide(path);
    const HRESULT hr = folder->ParseDisplayName(owner, nullptr, &wide[0], &parsed, &handedBack, &attributes);
    // What a failed call leaves in the list is not ours; a success code other than S_OK
    // is not accepted, but a list handed back with it is still ours to free.
    if (FAILED(hr)) return nullptr;
    UniqueRelativeList list(handedBack);
    if (hr != S_OK) return nullptr;
    if ((attributes & SFGAO_FOLDER) == 0 || (attributes & kNotExpandableMask) != 0) return nullptr;
    return list.release();
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
