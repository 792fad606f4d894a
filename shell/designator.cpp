#include "designator.h"

#include "textbytes.h"

Designator ParseDesignator(const std::string& text) {
    if (AsciiStartsWithNoCase(text, "pidl:")) return {DesignatorKind::IdList, text.substr(5)};
    if (AsciiStartsWithNoCase(text, "sf:")) return {DesignatorKind::Shortcut, text.substr(3)};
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

TDesignatorPlan PlanDesignator(const std::string& designator, const TDesignatorRules& rules) {
    TDesignatorPlan plan{ParseDesignator(designator), TResolveStep::TestFolder, std::string(), false};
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
        case DesignatorKind::Path:
            plan.Step = rules.PathTest == TPathTest::ShellFolder ? TResolveStep::ParseShellFolder
                                                                 : TResolveStep::TestFolder;
            if (payload.empty() && rules.EmptyNamesBaseFolder) {
                plan.Text = ExtractFileDir(rules.BaseFile);  // ends in "\" already
            } else {
                plan.Text = payload;
                // The shell then takes a bare drive letter with its colon as the drive's root.
                const bool addBackslash = rules.PathTest == TPathTest::ShellFolder && !plan.Text.empty() &&
                                          plan.Text.back() != '\\';
                if (addBackslash) plan.Text += '\\';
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
        case DesignatorKind::Path:
            break;
    }
    return plan.Parsed.payload;
}
