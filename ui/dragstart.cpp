#include "dragstart.h"

#include <cstdlib>

void TDragStart::Press(int x, int y) {
    pressed_ = true;
    x_ = x;
    y_ = y;
}

bool TDragStart::Move(int x, int y, bool buttonDown, int halfWidth, int halfHeight) {
    if (!pressed_) return false;
    if (!buttonDown) {
        pressed_ = false;
        return false;
    }
    // A system may report no drag size: one pixel then, so that a still hand is a click.
    if (halfWidth < 1) halfWidth = 1;
    if (halfHeight < 1) halfHeight = 1;
    // Differences of any two points, taken where they cannot overflow.
    const long long dx = std::llabs(static_cast<long long>(x) - x_);
    const long long dy = std::llabs(static_cast<long long>(y) - y_);
    if (dx <= halfWidth && dy <= halfHeight) return false;
    pressed_ = false;
    return true;
}
