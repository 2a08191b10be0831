#pragma once
// The "系统皮肤" button: a palette tinted by a random hue, re-tinted with a
// new hue, then the plain style again.
#include <functional>

namespace shopdesk {

class SkinCycle {
public:
    // Hue source, 1..255 inclusive; replaceable for tests.
    std::function<int()> randomHue;
    SkinCycle();

    int state() const { return state_; }
    int hue() const { return hue_; } // 0 while the plain style is on
    // Start-up and every login set the state to 1 without touching the look.
    void resetState() { state_ = 1; }
    void press();

private:
    int state_ = 1;
    int hue_ = 0;
};

// Applies the tint of a hue (1..255) to the whole application; 0 returns to
// the style's own palette.
void applySkinHue(int hue);

} // namespace shopdesk
