// lkname DESIGNATOR: prints the "pidl:" text of the folder that larkspin shows for the
// designator, and the folder's name, one to a line. The designator is read from the
// command line and resolved exactly as larkspin reads and resolves its argument (its
// "sflinks" beside this program, paths by the shell and refused as larkspin refuses
// them), so the text printed opens the same folder in larkspin and in nimbeck.lst.
// When larkspin would show "(Leer)" instead, it says why on the error output and ends
// with exit code 1; without a designator it shows its usage and ends with 2.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cpidl.h"
#include "handles.h"
#include "lkcore.h"
#include "quotedinput.h"
#include "resolver.h"
#include "utf.h"
#include "widetext.h"

namespace {

const char kUsage[] =
    "usage: lkname DESIGNATOR\n"
    "Prints the pidl: text of the folder that larkspin shows for DESIGNATOR, then the\n"
    "folder's name. DESIGNATOR is what larkspin takes:\n"
    "  a path                C:\\Users\\Public   \"C:\\My Folder\"   %USERPROFILE%\\Desktop\n"
    "  a known folder        shell:Personal   \"shell:My Music\"   shell:Downloads\\Setup\n"
    "  a folder by its class ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\n"
    "  a shortcut in sflinks sf:Control Panel.lnk\n"
    "  a pidl: text          pidl:1F50E04FD020EA3A6910A2D808002B30309D\n"
    "Put a designator with blanks in double quotes.\n";

// Text to the console as the console takes it (UTF-16, any script); to a file or a pipe
// as UTF-8.
void Write(DWORD which, const std::string& text) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Utf8ToWide(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        std::FILE* stream = which == STD_OUTPUT_HANDLE ? stdout : stderr;
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
    }
}

// A designator may be as long as a command line: it is quoted by its start and its end.
constexpr std::size_t kQuotedDesignatorChars = 260;

int Fail(const std::string& designator, const std::string& why) {
    Write(STD_ERROR_HANDLE, "lkname: " + QuotedPath(designator, kQuotedDesignatorChars) + ": " + why + "\n");
    return 1;
}

std::string ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

// The name the desktop gives an absolute list (the desktop's own for the empty list).
std::string NameOf(IShellFolder* desktop, LPCITEMIDLIST list) {
    const auto item = static_cast<PCUITEMID_CHILD>(list);
    STRRET name{};
    if (FAILED(desktop->GetDisplayNameOf(item, SHGDN_NORMAL, &name))) return std::string();
    return WideToUtf8(StrRetToWide(name, item));
}

// Why larkspin refuses a path that the desktop parses: the folder's display bits, and
// its list, whose text form opens it all the same. Empty when the desktop does not
// parse the path as a folder.
std::string PathRefusal(IShellFolder* desktop, const std::string& path) {
    ULONG attributes = SFGAO_FOLDER | kNotExpandableMask;
    PIDLIST_RELATIVE handedBack = nullptr;
    std::wstring wide = Utf8ToWide(path);
    if (desktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &handedBack, &attributes) != S_OK) {
        return std::string();
    }
    const UniqueRelativeList list(handedBack);
    if ((attributes & SFGAO_FOLDER) == 0) return std::string();
    std::string bits;
    const struct {
        ULONG bit;
        const char* name;
    } kinds[] = {{SFGAO_LINK, "a link"},
                 {SFGAO_SHARE, "shared"},
                 {SFGAO_READONLY, "read-only"},
                 {SFGAO_HIDDEN, "hidden"}};
    for (const auto& kind : kinds) {
        if ((attributes & kind.bit) == 0) continue;
        if (!bits.empty()) bits += ", ";
        bits += kind.name;
    }
    return "the folder is " + bits +
           ", and larkspin opens no such folder by its path. It opens it by shell: (for the "
           "special folders) or by its pidl: text: pidl:" +
           IdListToText(list.get());
}

// What larkspin shows "(Leer)" for, in words.
std::string Unresolved(IShellFolder* desktop, const TDesignatorPlan& plan) {
    switch (plan.Step) {
        case TResolveStep::DecodeText:
            return "the text names no item that the shell knows";
        case TResolveStep::ReadShortcut:
            return "no shortcut with a target at " + QuotedPath(plan.Text, kQuotedDesignatorChars);
        case TResolveStep::KnownFolder:
            return plan.Below.empty() ? "no known folder of this name exists here"
                                      : "no known folder of this name, or nothing below it at " +
                                            QuotedPath(plan.Below, kQuotedDesignatorChars);
        case TResolveStep::ClassFolder:
            return plan.Below.empty() ? "the shell has no folder of this class"
                                      : "the shell has no folder of this class, or nothing below it at " +
                                            QuotedPath(plan.Below, kQuotedDesignatorChars);
        case TResolveStep::ParseShellFolder: {
            const std::string refusal = PathRefusal(desktop, plan.Text);
            return refusal.empty() ? "no folder at " + QuotedPath(plan.Text, kQuotedDesignatorChars)
                                   : refusal;
        }
        case TResolveStep::TestFolder:
        case TResolveStep::NoFolder:
            break;
    }
    return "not a folder name (shell: needs a name of at most " + std::to_string(kMaxKnownFolderName) +
           " bytes, :: a class identifier {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX})";
}

int Run(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] == "/?") {
        Write(args.size() < 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, kUsage);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.size() > 2) {
        Write(STD_ERROR_HANDLE,
              "lkname: larkspin reads only its first argument: put a designator with blanks in double "
              "quotes\n");
        return 2;
    }
    const std::string& designator = args[1];
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return Fail(designator, "the shell has no desktop");
    const TResolvedFolder folder =
        ResolveDesignator(designator, MenuRootRules(ProgramFile()), TShellParse{desktop.Get(), nullptr});
    if (!folder.Resolved) return Fail(designator, Unresolved(desktop.Get(), folder.Plan));
    Write(STD_OUTPUT_HANDLE, "pidl:" + IdListToText(folder.List.get()) + "\n");
    Write(STD_OUTPUT_HANDLE, NameOf(desktop.Get(), folder.List.get()) + "\n");
    return 0;
}

}  // namespace

int main() {
    // Split by larkspin's own rules, so that the designator is the one larkspin would get
    // from the same command line.
    const std::vector<std::string> args = SplitCommandLine(WideToUtf8(GetCommandLineW()));
    if (FAILED(CoInitialize(nullptr))) return 1;
    int result = 1;
    try {
        result = Run(args);
    } catch (const std::exception& error) {
        Write(STD_ERROR_HANDLE, std::string("lkname: ") + error.what() + "\n");
    }
    CoUninitialize();
    return result;
}
