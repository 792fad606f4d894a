#include "designator.h"

#include "textbytes.h"

namespace {

// "::" at pos: a class folder's identifier follows.
bool StartsWithClass(const std::string& text, std::size_t pos) {
    return text.size() >= pos + 2 && text[pos] == ':' && text[pos + 1] == ':';
}

// The name and what lies below it name something the system can be asked about: a name
// at all, within its bound, and nothing that a call would cut short at a zero byte.
bool Askable(const TFolderName& name) {
    return !name.Name.empty() && name.Name.size() <= kMaxKnownFolderName && FitsPath(name.Below) &&
           name.Name.find('\0') == std::string::npos && name.Below.find('\0') == std::string::npos;
}

// What a path step works on: larkspin's shell parse gets a trailing "\", so that a bare
// drive letter with its colon is taken as the drive's root.
std::string PathStepText(const std::string& path, const TDesignatorRules& rules) {
    const bool addBackslash =
        rules.PathTest == TPathTest::ShellFolder && !path.empty() && path.back() != '\\';
    return addBackslash ? path + '\\' : path;
}

}  // namespace

Designator ParseDesignator(const std::string& text) {
    if (AsciiStartsWithNoCase(text, "pidl:")) return {DesignatorKind::IdList, text.substr(5)};
    if (AsciiStartsWithNoCase(text, "sf:")) return {DesignatorKind::Shortcut, text.substr(3)};
    if (AsciiStartsWithNoCase(text, "shell:")) {
        const bool byClass = StartsWithClass(text, 6);
        return {byClass ? DesignatorKind::ClassFolder : DesignatorKind::KnownFolder, text.substr(6)};
    }
    if (StartsWithClass(text, 0)) return {DesignatorKind::ClassFolder, text};
    return {DesignatorKind::Path, text};
}

std::string ExtractFileDir(const std::string& path) {
    const std::size_t pos = path.rfind('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string SfLinkPath(const std::string& baseFile, const std::string& name) {
    return ExtractFileDir(baseFile) + "sflinks\\" + name;
}

TDesignatorRules MenuRootRules(const std::string& programFile) {
    TDesignatorRules rules;
    rules.BaseFile = programFile;
    rules.EmptyNamesBaseFolder = true;
    rules.PathTest = TPathTest::ShellFolder;
    rules.ShortcutTargetMustBeValid = false;
    rules.HandOn = false;
    return rules;
}

TDesignatorRules TrayEntryRules(const std::string& listFile) {
    TDesignatorRules rules;
    rules.BaseFile = listFile;
    rules.EmptyNamesBaseFolder = false;
    rules.PathTest = TPathTest::FolderExists;
    rules.ShortcutTargetMustBeValid = true;
    rules.HandOn = true;
    return rules;
}

TDesignatorPlan PlanDesignator(const std::string& designator, const TDesignatorRules& rules,
                               const TVariableLookup& variables) {
    TDesignatorPlan plan;
    plan.Parsed = ParseDesignator(designator);
    plan.Written = designator;
    const std::string& payload = plan.Parsed.payload;
    switch (plan.Parsed.kind) {
        case DesignatorKind::IdList:
            plan.Step = TResolveStep::DecodeText;
            plan.Text = payload;
            plan.ListMustBeValid = true;
            break;
        case DesignatorKind::Shortcut:
            plan.Step = TResolveStep::ReadShortcut;
            plan.Text = SfLinkPath(rules.BaseFile, payload);
            plan.ListMustBeValid = rules.ShortcutTargetMustBeValid;
            break;
        case DesignatorKind::KnownFolder:
        case DesignatorKind::ClassFolder: {
            // Both name any folder of the shell, as a list does: valid or nothing.
            const bool byClass = plan.Parsed.kind == DesignatorKind::ClassFolder;
            const TFolderName name = SplitFolderName(byClass ? payload.substr(2) : payload);
            if (!Askable(name) || (byClass && !IsClassIdText(name.Name))) {
                plan.Step = TResolveStep::NoFolder;
                break;
            }
            plan.Step = byClass ? TResolveStep::ClassFolder : TResolveStep::KnownFolder;
            plan.Text = byClass ? "::" + name.Name : name.Name;
            plan.Below = name.Below;
            plan.LegacyNumber = byClass ? -1 : LegacyFolderNumber(name.Name);
            plan.ListMustBeValid = true;
            break;
        }
        case DesignatorKind::Path:
            plan.Step = rules.PathTest == TPathTest::ShellFolder ? TResolveStep::ParseShellFolder
                                                                 : TResolveStep::TestFolder;
            if (payload.empty() && rules.EmptyNamesBaseFolder) {
                plan.Text = ExtractFileDir(rules.BaseFile);  // ends in "\" already
                break;
            }
            plan.Text = PathStepText(payload, rules);
            // No path is longer than kMaxPathUnits units, and a UTF-16 unit takes at most
            // three bytes: a longer expansion is no path, and the text stays as written.
            if (std::string expanded;
                ExpandVariables(payload, variables, 3 * kMaxPathUnits, expanded) && expanded != payload) {
                plan.Expanded = PathStepText(expanded, rules);
            }
            break;
    }
    return plan;
}

std::string HandOnDesignator(const TDesignatorPlan& plan, const std::string& listText) {
    switch (plan.Parsed.kind) {
        case DesignatorKind::IdList:
            return "pidl:" + plan.Parsed.payload;
        case DesignatorKind::Shortcut:
            return "pidl:" + listText;
        case DesignatorKind::KnownFolder:
        case DesignatorKind::ClassFolder:
        case DesignatorKind::Path:
            break;
    }
    return plan.Written;
}
