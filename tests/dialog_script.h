// Keys scripted per frame presented by a file picker, for the dialog tests.
#pragma once
#include <vector>

#include "platform/testing.h"

struct DialogKeyStep {
    int frame;   // presented frames of the picker, counted from 0
    int key;     // DirectInput code
    bool down;
};

// Applies the steps while a picker runs; presses Esc when the script has run
// out for long, so a stuck picker ends the test instead of hanging it.
struct DialogScript {
    std::vector<DialogKeyStep> steps;
    int frame = 0;

    static void Advance(void* context)
    {
        DialogScript& s = *static_cast<DialogScript*>(context);
        ++s.frame;
        for (const DialogKeyStep& step : s.steps)
            if (step.frame == s.frame) SetInjectedKey(step.key, step.down);
        if (s.frame == 1000) SetInjectedKey(1, true);
    }
    // A key pressed on one frame and let go on the next, from frame at on; the next free frame.
    int Tap(int at, int key)
    {
        steps.push_back({at, key, true});
        steps.push_back({at + 1, key, false});
        return at + 2;
    }
    int Type(int at, const std::vector<int>& keys)
    {
        for (int key : keys) at = Tap(at, key);
        return at;
    }
    void Install() { SetModalFrameHook(Advance, this); }
    ~DialogScript()
    {
        SetModalFrameHook(nullptr, nullptr);
        ClearInjectedInput();
    }
};
