#pragma once
// Folder designators: "pidl:" + identifier list text, "sf:" + shortcut file name in
// "sflinks", or a plain path. Recognising the kind, and working out what resolving it
// takes under a program's rules, needs no Windows call; resolver.h does the calls.
#include <string>

enum class DesignatorKind { IdList, Shortcut, Path };

struct Designator {
    DesignatorKind kind;
    std::string payload;  // the text after the prefix, unchanged; the whole text for a path
};

// Prefixes match without regard to ASCII letter case; nothing is trimmed.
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
    ParseShellFolder,  // Text is a path for TPathTest::ShellFolder
    TestFolder,        // Text is a path for TPathTest::FolderExists
};

// What resolving one designator takes under a set of rules.
struct TDesignatorPlan {
    Designator Parsed;
    TResolveStep Step = TResolveStep::TestFolder;
    std::string Text;              // what the step works on
    bool ListMustBeValid = false;  // the step's list counts only when the shell names it
};

TDesignatorPlan PlanDesignator(const std::string& designator, const TDesignatorRules& rules);

// The designator larkspin is started with for a resolved one: "pidl:" (lower case)
// with the payload as written, or with listText (the text form of the shortcut's
// target) for a shortcut; a path as written. Never a shortcut designator.
std::string HandOnDesignator(const TDesignatorPlan& plan, const std::string& listText);
