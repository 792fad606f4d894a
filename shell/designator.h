#pragma once
// Folder designators: "pidl:" + identifier list text, "sf:" + shortcut file name in
// "sflinks", "shell:" + a known folder's name, "shell:::{CLSID}" or "::{CLSID}" for a
// folder of the shell's namespace by its class, or a plain path, in which "%NAME%"
// stands for an environment variable. Recognising the kind, and working out what
// resolving it takes under a program's rules, needs no Windows call; resolver.h does
// the calls.
#include <string>

#include "foldername.h"

enum class DesignatorKind {
    IdList,       // "pidl:"
    Shortcut,     // "sf:"
    KnownFolder,  // "shell:NAME", "shell:NAME\below"
    ClassFolder,  // "shell:::{CLSID}", "::{CLSID}", each with "\below" or without
    Path,
};

struct Designator {
    DesignatorKind kind;
    // The text after the prefix, unchanged: after "pidl:", "sf:" or "shell:"; for a class
    // folder from its "::" on; the whole text for a path.
    std::string payload;
};

// Tested in this order: "pidl:", "sf:", "shell:" (then "::" after it makes a class
// folder), "::"; anything else is a path. Prefixes match without regard to ASCII letter
// case; nothing is trimmed.
Designator ParseDesignator(const std::string& text);

// The folder part of a full file path: up to and including the last '\', empty when
// there is none.
std::string ExtractFileDir(const std::string& path);

// "<dir of base>sflinks\<name>": where an "sf:" designator's shortcut file lies.
std::string SfLinkPath(const std::string& baseFile, const std::string& name);

// How a plain path is tested.
enum class TPathTest {
    // The shell parses the path, given a trailing "\" first, and must answer S_OK with
    // a folder that is neither a link, shared, read-only nor hidden; its list is kept.
    ShellFolder,
    // The file system's folder test on the path as written; no list is made.
    FolderExists,
};

// Where the menu's root and the tray's entries treat designators differently, each as
// one named choice. A further kind of designator (one more TResolveStep) is resolved
// under the same rules.
struct TDesignatorRules {
    // The file beside which the "sflinks" folder lies.
    std::string BaseFile;
    // An empty designator names the folder of BaseFile (otherwise it is an empty path).
    bool EmptyNamesBaseFolder = false;
    TPathTest PathTest = TPathTest::FolderExists;
    // A shortcut's target must be a list the shell names; otherwise it is taken as the
    // shortcut gives it.
    bool ShortcutTargetMustBeValid = false;
    // The resolved designator is wanted as the text larkspin is started with.
    bool HandOn = false;
};

// larkspin's command-line argument: "sflinks" beside the program, an empty argument for
// the program's own folder, paths parsed by the shell and refused when they are links,
// shared, read-only or hidden, shortcut targets taken as they come, the list kept.
TDesignatorRules MenuRootRules(const std::string& programFile);
// nimbeck's "Parameter" of a Type "lk" entry: "sflinks" beside the list file, paths
// that exist as folders, shortcut targets that the shell names, and the designator
// handed on to larkspin.
TDesignatorRules TrayEntryRules(const std::string& listFile);

// The one step that resolves a designator.
enum class TResolveStep {
    DecodeText,        // Text is a list's text form; the decoded list must be valid
    ReadShortcut,      // Text is the path of a shortcut file; its target list
    KnownFolder,       // Text is a known folder's name; Below is parsed below it
    ClassFolder,       // Text is "::{CLSID}" for the desktop to parse; Below below it
    ParseShellFolder,  // Text is a path for TPathTest::ShellFolder
    TestFolder,        // Text is a path for TPathTest::FolderExists
    NoFolder,          // the designator can name no folder: nothing is asked of the system
};

// What resolving one designator takes under a set of rules.
struct TDesignatorPlan {
    Designator Parsed;
    TResolveStep Step = TResolveStep::TestFolder;
    std::string Text;              // what the step works on
    bool ListMustBeValid = false;  // the step's list counts only when the shell names it
    // A known or class folder: the path below it, parsed by that folder; empty for the
    // folder itself.
    std::string Below;
    // A known folder: the legacy number of its name, for when the known-folder manager
    // has no folder of that name; -1 for none.
    int LegacyNumber = -1;
    // A path with "%NAME%" parts that the variables expand: what the step works on
    // instead of Text when the path does not exist as written. Empty otherwise, and
    // when the expansion would be longer than any path.
    std::string Expanded;
    // The designator as it was given.
    std::string Written;
};

// variables: the environment that "%NAME%" in a path refers to; none expands nothing.
TDesignatorPlan PlanDesignator(const std::string& designator, const TDesignatorRules& rules,
                               const TVariableLookup& variables = TVariableLookup());

// The designator larkspin is started with for a resolved one: "pidl:" (lower case)
// with the payload as written, or with listText (the text form of the shortcut's
// target) for a shortcut; any other designator as written, so that larkspin resolves a
// known folder, a class or a variable of the environment itself. Never a shortcut
// designator.
std::string HandOnDesignator(const TDesignatorPlan& plan, const std::string& listText);
