#include "dropchoice.h"

unsigned ChooseDropEffect(const TDropKeys& keys, unsigned allowed, bool sameDrive) {
    using namespace dropchoice;
    unsigned asked = kNone;
    if ((keys.Control && keys.Shift) || keys.Alt) {
        asked = kLink;
    } else if (keys.Control) {
        asked = kCopy;
    } else if (keys.Shift) {
        asked = kMove;
    }
    if (asked != kNone) return (allowed & asked) != 0 ? asked : kNone;
    // No key: the usual effect between these two places, else what the item allows.
    const unsigned order[] = {sameDrive ? kMove : kCopy, sameDrive ? kCopy : kMove, kLink};
    for (const unsigned effect : order) {
        if ((allowed & effect) != 0) return effect;
    }
    return kNone;
}
