#pragma once

// A per-sample linear glide from the current value to a target over a fixed number of
// samples. Every parameter reaches an engine's signal path through one of these, so a
// change never clicks. Plain data: copyable, no allocation.
struct LinearRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    int remaining = 0; // samples left until current equals target
    int length = 1;    // samples a new target takes to reach

    // Stands still at value; later targets glide over newLength samples.
    void jumpTo(double value, int newLength) noexcept
    {
        current = value;
        target = value;
        step = 0.0;
        remaining = 0;
        length = newLength;
    }

    // Starts a full-length glide from wherever current stands. An unchanged target leaves a
    // glide in progress undisturbed (NaN never compares equal, so it always restarts).
    void setTarget(double value) noexcept
    {
        if (value == target)
            return;

        target = value;
        remaining = length;
        step = (value - current) / static_cast<double>(length);
    }

    // Advances one sample; the last step lands exactly on the target.
    double next() noexcept
    {
        if (remaining > 0)
        {
            --remaining;
            current += step;
            if (remaining == 0)
                current = target;
        }
        return current;
    }

    // Advances count samples at once, with the same result as count calls of next().
    void skip(int count) noexcept
    {
        if (remaining <= 0 || count <= 0)
            return;

        if (count >= remaining)
        {
            remaining = 0;
            current = target;
            return;
        }

        for (int i = 0; i < count; ++i)
            current += step;
        remaining -= count;
    }

    bool isSettled() const noexcept { return remaining == 0; }
};
