#pragma once
// What an item dropped onto a folder does, for the modifier keys held at the release, as
// a folder window decides it: Ctrl and Shift together, or Alt, link; Ctrl copies; Shift
// moves; no key moves within one drive and copies from one drive to another. No Windows
// calls: the effects are the system's drop effect bits, handed in as numbers.
namespace dropchoice {
const unsigned kNone = 0;
const unsigned kCopy = 1;
const unsigned kMove = 2;
const unsigned kLink = 4;
}  // namespace dropchoice

struct TDropKeys {
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

// The effect of the drop: one of allowed (a mask of the effects above, as the dragged
// item's attributes allow them), or none when the keys ask for an effect that is not
// allowed. Without keys the first allowed of the default's order.
unsigned ChooseDropEffect(const TDropKeys& keys, unsigned allowed, bool sameDrive);
