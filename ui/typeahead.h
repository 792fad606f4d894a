#pragma once
// Type-to-select in a menu, free of Windows calls: which item a typed character
// selects or chooses. Captions are UTF-16 as the menu shows them, "&" markers included
// ("&&" a literal "&", a lone "&" before the access key).
//
// The rules:
// - A character typed within kTypingPause of the one before, in the same menu, extends
//   the prefix; otherwise it starts a new one. The pause lies between the user's key
//   presses: a menu busy moving its selection gets to a character late, and that delay
//   never splits a name typed in one go.
// - A new prefix (one character): an item whose access key it is comes first, as in any
//   menu; otherwise the items whose shown caption starts with it. Exactly one such item
//   is chosen (Execute: a folder opens, anything else starts); several are cycled
//   through: the next one after the selected item, wrapping round.
// - A longer prefix only selects: the first item at or after the selected one whose
//   caption starts with it, so that "no" goes on from "net" to "notepad.exe" past
//   "network" and "ne" stays on "net". When nothing starts with a prefix made of one
//   character typed again and again ("nn"), that character cycles as above.
// - Items that can't be chosen (disabled ones such as the empty marker, separator
//   lines) are never selected.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the menu shows for a caption: "&&" becomes "&", a lone "&" goes.
std::u16string ShownCaption(const std::u16string& caption);
// The access key of a caption: the character after the first lone "&"; 0 for none.
char16_t CaptionAccessKey(const std::u16string& caption);

// The fallback comparison: true when text starts with prefix, letter case ignored in
// the ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic ranges (simple one-to-one
// upper-casing). The programs compare with the system's rules for user text; this
// serves where those are not at hand (native builds, a system call that failed).
bool SimpleStartsWithNoCase(const std::u16string& text, const std::u16string& prefix);
// The upper-case form of one UTF-16 unit by the fallback's rules.
char16_t SimpleUpperCase(char16_t c);

struct TTypedItem {
    std::u16string Caption;  // with its "&" markers
    bool Selectable = true;  // false: disabled or a separator line
};

enum class TTypedAction {
    Ignore,   // nothing matches
    Select,   // move the selection to Index
    Execute,  // choose Index (a submenu opens, any other item is chosen)
};

struct TTypedAnswer {
    TTypedAction Action = TTypedAction::Ignore;
    int Index = -1;
};

class TTypeAhead {
public:
    // How long after one character the next still extends the prefix, in milliseconds.
    static constexpr std::uint32_t kTypingPause = 1000;

    // startsWith(text, prefix): whether the shown caption text starts with the typed
    // prefix, letter case ignored.
    using TStartsWith = std::function<bool(const std::u16string& text, const std::u16string& prefix)>;
    // The time now, in milliseconds of the clock that key presses are timed by.
    using TClock = std::function<std::uint32_t()>;
    // clock: null for a steady clock of this process.
    explicit TTypeAhead(TStartsWith startsWith = SimpleStartsWithNoCase, TClock clock = nullptr);

    // A character typed at time (milliseconds of any running clock; it may wrap: when
    // the user pressed its key) in the menu identified by menu, whose items are items and
    // whose selected item is current (-1: none).
    TTypedAnswer Type(std::uintptr_t menu, char16_t typed, std::uint32_t time, int current,
                      const std::vector<TTypedItem>& items);
    // The user pressed a key at time (any key: the character it makes comes later).
    void KeyPressed(std::uint32_t time);
    // A character handled now: timed by the last key press given to KeyPressed since the
    // character before, or by the clock when there was none.
    TTypedAnswer Type(std::uintptr_t menu, char16_t typed, int current, const std::vector<TTypedItem>& items);
    // Forgets the prefix: the next character starts a new one.
    void Reset();
    const std::u16string& Prefix() const { return prefix_; }

private:
    TTypedAnswer FirstCharacter(char16_t typed, int current, const std::vector<TTypedItem>& items) const;
    bool Matches(const TTypedItem& item, const std::u16string& prefix) const;

    TStartsWith startsWith_;
    TClock clock_;
    std::optional<std::uint32_t> pressed_;  // the last key press not yet used by a character
    std::u16string prefix_;
    std::uintptr_t menu_ = 0;
    std::uint32_t time_ = 0;
};
