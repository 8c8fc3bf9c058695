// Keys scripted per frame presented by a file picker, for the dialog tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"

struct DialogKeyStep {
    int frame;   // presented frames of the picker, counted from 0
    int key;     // DirectInput code
    bool down;
};

// Applies the steps while a picker or text entry runs; presses Esc, then Enter,
// when the script has run out for long, so a stuck one ends the test instead of
// hanging it.
struct DialogScript {
    std::vector<DialogKeyStep> steps;
    std::vector<std::pair<int, std::string>> texts;   // UTF-8 committed on a frame
    int frame = 0;

    static void Advance(void* context)
    {
        DialogScript& s = *static_cast<DialogScript*>(context);
        ++s.frame;
        for (const DialogKeyStep& step : s.steps)
            if (step.frame == s.frame) SetInjectedKey(step.key, step.down);
        for (const auto& text : s.texts)
            if (text.first == s.frame) InjectTextInput(text.second.c_str());
        if (s.frame == 1000) SetInjectedKey(1, true);
        if (s.frame == 1002) SetInjectedKey(0x1C, true);   // a text entry that ignores Esc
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
    // Text as an input method commits it (u8"" literals: the sources' texts are Shift-JIS).
    int TypeText(int at, const char8_t* utf8)
    {
        texts.push_back({at, reinterpret_cast<const char*>(utf8)});
        return at + 1;
    }
    void Install() { SetModalFrameHook(Advance, this); }
    ~DialogScript()
    {
        SetModalFrameHook(nullptr, nullptr);
        ClearInjectedInput();
    }
};
