/*
 * Turns each typed character into an answer for a menu: ignore it, move the selection, or choose
 * an item. Type without a time settles when the key was pressed and passes on to the timed Type,
 * which keeps the prefix and the last character's menu and time. A prefix of one character goes to
 * FirstCharacter, a longer one is searched for here with Matches. KeyPressed has to come before
 * the character it belongs to, or the clock's time is used.
 */
#include "typeahead.h"

#include <chrono>
#include <utility>

std::u16string ShownCaption(const std::u16string& caption) {
    std::u16string shown;
    shown.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // Pairs are taken from the left, so "&&&x" gives "&x"; an "&" at the very end has no
            // partner and is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            continue;  // a lone "&" only marks the access key
        }
        shown += caption[i];
    }
    return shown;
}

char16_t CaptionAccessKey(const std::u16string& caption) {
    // Stops one short of the end, so caption[i + 1] exists and a trailing "&" marks no key.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;  // a literal "&"
            continue;
        }
        return caption[i + 1];
    }
    return 0;
}

// The tests run upwards through the codes, and the later ones rely on the earlier returns. A unit
// without a rule, a surrogate included, comes back unchanged.
char16_t SimpleUpperCase(char16_t c) {
    const auto shifted = [c](int by) { return static_cast<char16_t>(c - by); };
    if (c >= u'a' && c <= u'z') return shifted(0x20);
    if (c < 0x00E0) return c;
    if (c <= 0x00FE) return c == 0x00F7 ? c : shifted(0x20);  // Latin-1 but the division sign
    if (c == 0x00FF) return 0x0178;
    if (c <= 0x017F) {
        // Latin Extended-A: upper and lower case alternate, starting on an even code in
        // three stretches and on an odd one in two.
        const bool evenStart =
            (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
        const bool oddStart = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        // For example 0x0101 becomes 0x0100 here, and 0x013A becomes 0x0139 on the next line.
        // Codes outside the stretches, such as 0x0131 and 0x0138, stay as they are.
        if (evenStart && (c % 2) == 1) return shifted(1);
        if (oddStart && (c % 2) == 0) return shifted(1);
        if (c == 0x017F) return u'S';  // long s
        return c;
    }
    // Must come before the range below, whose shift would give 0x03A2, which is no letter.
    if (c == 0x03C2) return 0x03A3;  // final sigma
    if (c >= 0x03B1 && c <= 0x03CB) return shifted(0x20);
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return shifted(0x25);
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return shifted(0x3F);
    if (c >= 0x0430 && c <= 0x044F) return shifted(0x20);
    if (c >= 0x0450 && c <= 0x045F) return shifted(0x50);
    return c;
}

bool SimpleStartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (SimpleUpperCase(text[i]) != SimpleUpperCase(prefix[i])) return false;
    }
    return true;
}

TTypeAhead::TTypeAhead(TStartsWith startsWith, TClock clock)
    : startsWith_(std::move(startsWith)), clock_(std::move(clock)) {
    if (!startsWith_) startsWith_ = SimpleStartsWithNoCase;
    if (!clock_) {
        clock_ = [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            // The cut to 32 bits makes the value wrap after about 49.7 days; Type compares
            // differences, so that does no harm.
            return static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        };
    }
}

void TTypeAhead::Reset() {
    prefix_.clear();
    pressed_.reset();
}

void TTypeAhead::KeyPressed(std::uint32_t time) { pressed_ = time; }

TTypedAnswer TTypeAhead::Type(std::uintptr_t menu, char16_t typed, int current,
                              const std::vector<TTypedItem>& items) {
    const std::uint32_t time = pressed_ ? *pressed_ : clock_();
    // A press times one character; a second character from the same press takes the clock's time,
    // so both must count from the same start.
    pressed_.reset();
    return Type(menu, typed, time, current, items);
}

bool TTypeAhead::Matches(const TTypedItem& item, const std::u16string& prefix) const {
    return item.Selectable && startsWith_(ShownCaption(item.Caption), prefix);
}

TTypedAnswer TTypeAhead::FirstCharacter(char16_t typed, int current,
                                        const std::vector<TTypedItem>& items) const {
    const int count = static_cast<int>(items.size());
    const std::u16string key(1, typed);
    // Access keys first, then the captions' first characters.
    for (int pass = 0; pass < 2; ++pass) {
        int matches = 0;
        int only = -1;
        int next = -1;  // the first match after current, wrapping round
        for (int step = 1; step <= count; ++step) {
            // The selected item is tried last: with 4 items and current 2 the order is 3, 0, 1, 2;
            // with none selected it is 0 to 3.
            const int i = ((current < 0 ? -1 : current) + step + count) % count;
            const TTypedItem& item = items[static_cast<std::size_t>(i)];
            bool match = false;
            if (pass == 0) {
                const char16_t access = CaptionAccessKey(item.Caption);
                match = item.Selectable && access != 0 && startsWith_(std::u16string(1, access), key);
            } else {
                match = Matches(item, key);
            }
            if (!match) continue;
            if (next < 0) next = i;
            only = i;
            ++matches;
        }
        // Any access key match settles the answer in the first pass, so captions are not looked at
        // then.
        if (matches == 1) return {TTypedAction::Execute, only};
        if (matches > 1) return {TTypedAction::Select, next};
    }
    return {};
}

TTypedAnswer TTypeAhead::Type(std::uintptr_t menu, char16_t typed, std::uint32_t time, int current,
                              const std::vector<TTypedItem>& items) {
    // Control characters (Tab, Backspace, Enter, Escape) are the menu's own keys.
    if (typed < 0x20 || typed == 0x7F) return {};
    const int count = static_cast<int>(items.size());
    // An index past the end counts as no selection.
    if (current >= count) current = -1;
    // Unsigned subtraction survives a wrap: from 0xFFFFFF00 to 0x00000100 is 512 ms. A time
    // earlier than the last gives a huge difference and starts a new prefix.
    const bool goesOn = !prefix_.empty() && menu == menu_ && time - time_ <= kTypingPause;
    menu_ = menu;
    time_ = time;
    if (!goesOn) prefix_.clear();
    // The character stays in the prefix even when nothing matches, until a pause, another menu or
    // Reset.
    prefix_ += typed;
    if (count == 0) return {};
    if (prefix_.size() == 1) return FirstCharacter(typed, current, items);

    // A longer prefix: the selected item itself may still match it.
    const int start = current < 0 ? 0 : current;
    for (int step = 0; step < count; ++step) {
        const int i = (start + step) % count;
        if (Matches(items[static_cast<std::size_t>(i)], prefix_)) return {TTypedAction::Select, i};
    }
    // The units are compared exactly, so "nN" is no repetition.
    if (prefix_.find_first_not_of(prefix_[0]) == std::u16string::npos) {
        // "nn" where nothing starts so: the key pressed again, cycling; never choosing.
        TTypedAnswer answer = FirstCharacter(prefix_[0], current, items);
        if (answer.Action == TTypedAction::Execute) answer.Action = TTypedAction::Select;
        return answer;
    }
    return {};
}
