// libFuzzer target for folder designators: the kind and payload of any text, the paths
// built from a program path and a shortcut name, and what each program's rules make of it.
#include <cstdint>
#include <string>

#include "designator.h"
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

    // Under either program's rules, with the first half as the base file and the rest as
    // a shortcut target's text: the step works on what the kind says, and what is handed
    // on to larkspin is never a shortcut designator; a path goes on as written.
    for (const TDesignatorRules& rules : {MenuRootRules(base), TrayEntryRules(base)}) {
        const TDesignatorPlan plan = PlanDesignator(text, rules);
        FUZZ_CHECK(plan.Parsed.kind == designator.kind && plan.Parsed.payload == designator.payload);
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
        }
        const std::string handOn = HandOnDesignator(plan, name);
        FUZZ_CHECK(ParseDesignator(handOn).kind != DesignatorKind::Shortcut);
        if (designator.kind == DesignatorKind::Path) FUZZ_CHECK(handOn == text);
    }
    return 0;
}
