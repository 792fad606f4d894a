// libFuzzer target for folder designators: the kind and payload of any text, the paths
// built from a program path and a shortcut name, what each program's rules make of it,
// the names of known and class folders, and the expansion of variables.
#include <cstdint>
#include <string>

#include "designator.h"
#include "foldername.h"
#include "fuzzcheck.h"

namespace {

bool StartsWithIgnoringAsciiCase(const std::string& text, const std::string& lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const Designator designator = ParseDesignator(text);
    if (StartsWithIgnoringAsciiCase(text, "pidl:")) {
        FUZZ_CHECK(designator.kind == DesignatorKind::IdList && designator.payload == text.substr(5));
    } else if (StartsWithIgnoringAsciiCase(text, "sf:")) {
        FUZZ_CHECK(designator.kind == DesignatorKind::Shortcut && designator.payload == text.substr(3));
    } else if (StartsWithIgnoringAsciiCase(text, "shell:")) {
        const bool byClass = text.compare(6, 2, "::") == 0;
        FUZZ_CHECK(designator.kind == (byClass ? DesignatorKind::ClassFolder : DesignatorKind::KnownFolder) &&
                   designator.payload == text.substr(6));
    } else if (text.compare(0, 2, "::") == 0) {
        FUZZ_CHECK(designator.kind == DesignatorKind::ClassFolder && designator.payload == text);
    } else {
        FUZZ_CHECK(designator.kind == DesignatorKind::Path && designator.payload == text);
    }

    // The first half as a program path, the rest as a shortcut name.
    const std::string base = text.substr(0, size / 2);
    const std::string name = text.substr(size / 2);
    const std::string folder = ExtractFileDir(base);
    FUZZ_CHECK(base.compare(0, folder.size(), folder) == 0);
    FUZZ_CHECK(folder.empty() ? base.find('\\') == std::string::npos
                              : folder.back() == '\\' && base.find('\\', folder.size()) == std::string::npos);
    FUZZ_CHECK(SfLinkPath(base, name) == folder + "sflinks\\" + name);

    // Variables: the first half of the text is the value of every name that starts with
    // "A", the rest undefined; an environment that defines nothing changes nothing, and
    // no expansion grows past its bound.
    const TVariableLookup variables = [&base](const std::string& variable, std::string& value) {
        if (variable.empty() || variable[0] != 'A') return false;
        value = base;
        return true;
    };
    std::string expanded;
    FUZZ_CHECK(ExpandVariables(text, TVariableLookup(), text.size(), expanded) && expanded == text);
    const std::size_t bound = 4 * size + 8;
    if (ExpandVariables(text, variables, bound, expanded)) {
        FUZZ_CHECK(expanded.size() <= bound);
        if (text.find("%A") == std::string::npos) FUZZ_CHECK(expanded == text);
    }

    // Under either program's rules, with the first half as the base file and the rest as
    // a shortcut target's text: the step works on what the kind says, and what is handed
    // on to larkspin is never a shortcut designator; a path, a known folder or a class
    // goes on as written.
    for (const TDesignatorRules& rules : {MenuRootRules(base), TrayEntryRules(base)}) {
        const TDesignatorPlan plan = PlanDesignator(text, rules, variables);
        FUZZ_CHECK(plan.Parsed.kind == designator.kind && plan.Parsed.payload == designator.payload);
        FUZZ_CHECK(plan.Written == text);
        const bool named =
            designator.kind == DesignatorKind::KnownFolder || designator.kind == DesignatorKind::ClassFolder;
        FUZZ_CHECK((plan.Step == TResolveStep::KnownFolder || plan.Step == TResolveStep::ClassFolder ||
                    plan.Step == TResolveStep::NoFolder) == named);
        FUZZ_CHECK(plan.Expanded.empty() || designator.kind == DesignatorKind::Path);
        FUZZ_CHECK(plan.Expanded.size() <= 3 * kMaxPathUnits + 1);
        switch (plan.Step) {
            case TResolveStep::DecodeText:
                FUZZ_CHECK(plan.Text == designator.payload && plan.ListMustBeValid);
                break;
            case TResolveStep::ReadShortcut:
                FUZZ_CHECK(plan.Text == SfLinkPath(base, designator.payload));
                break;
            case TResolveStep::ParseShellFolder:
                FUZZ_CHECK(text.empty() ? plan.Text == folder
                                        : plan.Text == text || plan.Text == text + "\\");
                break;
            case TResolveStep::TestFolder:
                FUZZ_CHECK(plan.Text == text);
                break;
            case TResolveStep::KnownFolder:
                // A bounded name without "\" or a zero byte; the name, and the path below
                // after a "\", make up the payload.
                FUZZ_CHECK(!plan.Text.empty() && plan.Text.size() <= kMaxKnownFolderName &&
                           plan.Text.find_first_of(std::string("\\\0", 2)) == std::string::npos);
                FUZZ_CHECK(designator.payload == plan.Text ||
                           designator.payload == plan.Text + "\\" + plan.Below);
                FUZZ_CHECK(plan.LegacyNumber == LegacyFolderNumber(plan.Text) && FitsPath(plan.Below));
                break;
            case TResolveStep::ClassFolder:
                FUZZ_CHECK(plan.Text.size() == 40 && IsClassIdText(plan.Text.substr(2)) &&
                           plan.LegacyNumber == -1);
                FUZZ_CHECK(designator.payload == plan.Text ||
                           designator.payload == plan.Text + "\\" + plan.Below);
                break;
            case TResolveStep::NoFolder:
                FUZZ_CHECK(plan.Text.empty() && plan.Below.empty() && !plan.ListMustBeValid);
                break;
        }
        const std::string handOn = HandOnDesignator(plan, name);
        FUZZ_CHECK(ParseDesignator(handOn).kind != DesignatorKind::Shortcut);
        if (designator.kind != DesignatorKind::IdList && designator.kind != DesignatorKind::Shortcut) {
            FUZZ_CHECK(handOn == text);
        }
    }
    return 0;
}
