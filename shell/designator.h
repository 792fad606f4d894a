#pragma once
// Folder designators: "pidl:" + identifier list text, "sf:" + shortcut file name in
// "sflinks", or a plain path. Recognising the kind needs no Windows call.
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
