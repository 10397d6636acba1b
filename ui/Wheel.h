// Whole wheel notches out of the deltas a wheel reports: a high-resolution wheel sends parts of
// one notch (120), which add up before anything steps.
#pragma once

namespace rilo {

constexpr int kWheelNotch = 120;  // WHEEL_DELTA

class WheelNotches {
public:
    // The whole notches the deltas so far make, away from the user positive; the remainder is
    // kept for the next delta, and a turn the other way drops it.
    int Add(int delta) {
        if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
        rest_ += delta;
        const int notches = rest_ / kWheelNotch;
        rest_ -= notches * kWheelNotch;
        return notches;
    }
    void Reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

}  // namespace rilo
