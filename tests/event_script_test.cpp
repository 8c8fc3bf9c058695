// The scene player on the started game: small scripts of our own run frame by
// frame through RunFrame (timing of each kind of step, the advance and skip keys,
// actors, balloons, the portrait, the hand-overs), and the authored scenes checked
// against their tables and the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <string>

#include "frontend/event_script.h"
#include "frontend/main_menu.h"
#include "game_reset.h"
#include "harness_run.h"
#include "play/run_state.h"
#include "progress/quest_tables.h"
#include "quest_support.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// The skip key of a scene, handed to SetInjectedKey directly. The advance key has no constant
// here, because BlockKey reads it from the current key bindings.
constexpr int KEY_SPACE = 0x39;

// Builds a message step for the small scripts. With frames at 0 the message stays until a key ends
// it, while 100 ends it by itself on its hundredth frame. The voice is set only when a path is
// given, and a text longer than the field is cut with its terminator kept.
EventCommand Message(const char* text, int32_t face = -1, int32_t motion = PORTRAIT_STILL, int32_t frames = 0,
                     const char* voice = nullptr) {
    EventCommand c = MakeEventCommand(EVENT_OP_MESSAGE, face, motion, frames);
    std::snprintf(c.text, sizeof c.text, "%s", text);
    if (voice) {
        c.hasVoice = 1;
        std::snprintf(c.path, sizeof c.path, "%s", voice);
    }
    return c;
}

// Runs each test on a script table of its own: SetUp points EventScriptTable at Scripts, Play
// fills a row and starts it, and Frame drives the whole game one frame at a time. The tests then
// read the player's globals, so these have to be put back to a known state around each test.
class EventScene : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        EnsurePlayKit();
        // The table is static and outlives a test, so it is zeroed here. Otherwise the steps left
        // by an earlier, longer script would follow the steps that a test writes.
        std::memset(Scripts, 0, sizeof Scripts);
        EventScriptTable = Scripts;
        // StartEventScript switches actors off but keeps their idle and moving animations, so a
        // full reset between tests has to be done here.
        for (EventActor& a : EventActors) a = EventActor{};
        EventPortraitX = PORTRAIT_HOME_X;
        EventPortraitY = PORTRAIT_HOME_Y;
        TransitionState = TRANSITION_NONE;
        TransitionLevel = 0;
        ClearInjectedInput();
        ClearPlayedSounds();
        // The advance key starts as neither held nor locked, so that the first PressBlock of a
        // test counts as a new press.
        ActionInputs[0][CONTROL_BLOCK].held = ActionInputs[0][CONTROL_BLOCK].locked = 0;
        // RunFrame works on the current screen, so the scene player gets its turn only while this
        // mode is set.
        ScreenMode = SCREEN_EVENT_SCRIPT;
    }
    void TearDown() override {
        // The authored table goes back in place, since the pointer is global and tests outside
        // this fixture would otherwise find the small scripts.
        EventScriptTable = EventScripts;
        StopSoundHandle(SoundSlots[SOUND_BGM]);
        StopSoundHandle(SoundSlots[SOUND_EVENT_VOICE]);
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_OPENING;
        ClearInjectedInput();
    }
    // Script 0 is the one played unless a test says otherwise.
    void Play(std::initializer_list<EventCommand> commands, int script = 0) {
        // Only the listed entries are written and the rest of the row keeps what it had, which is
        // zero after SetUp. The list must fit in EVENT_SCRIPT_LENGTH. No frame runs here, so a
        // test may still add steps to the row before its first Frame.
        int i = 0;
        for (const EventCommand& c : commands) Scripts[script][i++] = c;
        StartEventScript(script);
    }
    // One whole game frame, with drawing sent to the back buffer first and shown at the end, so a
    // scene runs under the same frame code as the other screens.
    static void Frame() {
        SetDrawTarget(DRAW_TARGET_BACK);
        RunFrame();
        FlipScreen();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    // Frames until the step changes (at most limit).
    static int FramesOfStep(int limit = 2000) {
        // The frame on which the step changes is counted too, so a step that is over at once gives
        // 1 and never 0. If the step has not changed after limit frames the result is -1, which
        // matches no expected length.
        int step = EventStep;
        for (int n = 1; n <= limit; n++) {
            Frame();
            if (EventStep != step) return n;
        }
        return -1;
    }
    static void BlockKey(bool down) { SetInjectedKey(ActionInputs[0][CONTROL_BLOCK].keyCode, down); }
    // The key is down for one frame only. The game sees the release on the next frame, so two
    // presses need at least one Frame between them, or they would read as one held key.
    static void PressBlock() {
        BlockKey(true);
        Frame();
        BlockKey(false);
    }
    static EventCommand Scripts[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH];
};
EventCommand EventScene::Scripts[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH];

// The usual last step of the small scripts. It also gives FramesOfStep a following step to arrive
// at.
const EventCommand END_MENU = MakeEventCommand(EVENT_OP_END, EVENT_END_MAIN_MENU);

TEST_F(EventScene, StepsTakeTheirFrames) {
    // Waits of 0 and -5 still take one frame, as does a step that has nothing to do. A fade to
    // black by 8 needs 32 frames, because 31 steps give 248 and the full value is 255. The
    // prologue page covers 440 in 220 frames, which is 2 per frame.
    struct Case {
        const char* what;
        EventCommand command;
        int frames;
    } cases[] = {
        {"wait 40", MakeEventCommand(EVENT_OP_WAIT, 40), 40},
        {"wait 0", MakeEventCommand(EVENT_OP_WAIT, 0), 1},
        {"wait -5", MakeEventCommand(EVENT_OP_WAIT, -5), 1},
        {"wait 1", MakeEventCommand(EVENT_OP_WAIT, 1), 1},
        {"fade to black by 8", MakeEventCommand(EVENT_OP_FADE, FADE_TO_BLACK, 8), 32},
        {"fade to black by 0 does nothing", MakeEventCommand(EVENT_OP_FADE, FADE_TO_BLACK, 0), 1},
        {"black at once", MakeEventCommand(EVENT_OP_FADE, FADE_BLACK_NOW), 1},
        {"sound", MakeEventCommand(EVENT_OP_SOUND), 1},
        {"create", MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 0, 0, 3), 1},
        {"move an absent actor", MakeEventCommand(EVENT_OP_MOVE_ACTOR, 5, ACTOR_DIR_RIGHT, 1, 50), 1},
        {"prologue page from 200 to 640", MakeEventCommand(EVENT_OP_PROLOGUE_PAGE, 0, 32, 200, 640), 220},
        {"prologue page 9 does nothing", MakeEventCommand(EVENT_OP_PROLOGUE_PAGE, 9, 32, 0, 640), 1},
        {"unknown op", MakeEventCommand(77), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites entries 0 and 1 and starts the script again, so the cases do not
        // depend on their order.
        Play({c.command, END_MENU});
        EXPECT_EQ(FramesOfStep(), c.frames);
    }
}

TEST_F(EventScene, AdvanceKeyActsOnlyOnMessages) {
    Play({MakeEventCommand(EVENT_OP_WAIT, 40), END_MENU});
    BlockKey(true);
    Frames(10);
    BlockKey(false);
    EXPECT_EQ(EventStep, 0);
    // One count for each of the ten frames: the held key neither ends the wait nor speeds it up.
    EXPECT_EQ(EventWaitCounter, 10);
}

TEST_F(EventScene, KeyRevealsThenEndsAndHoldingDoesNotChain) {
    Play({Message("ながいながい、とてもながいメッセージです。↓二行目もあります。"), Message("つぎのことば"),
          Message("さいご"), END_MENU});
    // Two frames are too few to type out this long text, so the press that follows meets a message
    // still being revealed.
    Frames(2);
    PressBlock();   // still typing: the whole text comes up
    EXPECT_EQ(EventStep, 0);
    // A forced reveal sets the count to this fixed high value instead of the length of the text.
    EXPECT_EQ(TextRevealCount, 10000);
    EXPECT_EQ(TextRevealForced, 1);
    Frame();
    PressBlock();   // the next press ends it
    EXPECT_EQ(EventStep, 1);
    EXPECT_LE(TextRevealCount, 1);   // restarted (the frame's tail has counted one)
    Frame();
    BlockKey(true);   // pressed and held: the second message comes up whole, then stays
    // The first of these frames takes the press as a new one and reveals the text. The following
    // ones show that the same held key is not taken again to end the message.
    Frames(2);
    EXPECT_EQ(EventStep, 1);
    Frames(60);
    EXPECT_EQ(EventStep, 1);
    BlockKey(false);
    // The player has to see the key up for a frame before the next press can count.
    Frame();
    PressBlock();
    EXPECT_EQ(EventStep, 2);
}

TEST_F(EventScene, TimedMessageEndsOnItsFrameAndCutsItsVoice) {
    // A long file as the voice, so that the cut can be seen.
    std::string voice = BgmTrackFile(BGM_KAIWA);
    Play({Message("とちゅうで", 0, PORTRAIT_STILL, 100, voice.c_str()), MakeEventCommand(EVENT_OP_WAIT, 50), END_MENU});
    // The message began on the first of these frames, so after 99 it is on its last but one and
    // both text and voice must still be there.
    Frames(99);
    EXPECT_EQ(EventStep, 0);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_EVENT_VOICE]), 1);
    Frame();
    EXPECT_EQ(EventStep, 1);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_EVENT_VOICE]), 0);
    // The automatic advance belongs to the timed message alone and is off again once the next step
    // is reached.
    EXPECT_EQ(EventAutoAdvance, 0);
}

TEST_F(EventScene, TenCreatesTakeTenFramesAndFillFreeSlots) {
    // Starts the script on an empty row and fills the row afterwards in a loop. This works because
    // a step is read only when a frame runs.
    Play({});
    // The tenth create asks for slot -1. Slots 0 to 8 are taken by then, so it lands in slot 9
    // with x at 10 * 9 = 90.
    for (int i = 0; i < 10; i++) Scripts[0][i] = MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 10 * i, 20, i == 9 ? -1 : i);
    Scripts[0][10] = END_MENU;
    Frames(9);
    EXPECT_EQ(EventStep, 9);
    Frame();
    EXPECT_EQ(EventStep, 10);
    for (int i = 0; i < 10; i++) EXPECT_EQ(EventActors[i].active, 1) << i;
    EXPECT_EQ(EventActors[9].x, 90);   // slot -1 took the lowest free slot
    EXPECT_EQ(EventActors[10].active, 0);
}

TEST_F(EventScene, FullActorTableTakesNoMore) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 1, 2, -1), END_MENU});
    // The actors are filled in after Play, because starting a script switches them off. The x of
    // 500 marks them: a create that overwrote one would leave its own x of 1.
    for (int i = 0; i < EVENT_ACTOR_COUNT; i++) EventActors[i].active = 1, EventActors[i].x = 500;
    Frame();
    // A create that finds no free slot still counts as done, so a full table cannot hold up the
    // scene.
    EXPECT_EQ(EventStep, 1);
    for (const EventActor& a : EventActors) EXPECT_EQ(a.x, 500);
}

// The last argument of the wait is its run condition, and 1 holds the step back until no actor
// moves. The actor goes from 100 to 102 on frame 2 and reaches 110 on frame 6. Frame 7 still holds
// the wait, and on frame 8 it runs and, being one frame long, ends.
TEST_F(EventScene, WaitForActorsRunsTwoFramesAfterTheLastMove) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 100, 50, 0), MakeEventCommand(EVENT_OP_MOVE_ACTOR, 0, ACTOR_DIR_RIGHT, 2, 5),
          MakeEventCommand(EVENT_OP_WAIT, 1, 0, 0, 0, 1), END_MENU});
    Frames(2);   // the create, then the move command (which moves at once)
    EXPECT_EQ(EventActors[0].x, 102);
    Frames(4);   // the last move frame
    EXPECT_EQ(EventActors[0].x, 110);
    // The flag is still set at the end of the last move frame, which is where the extra frame
    // before the wait comes from.
    EXPECT_EQ(EventActorsMoving, 1);
    Frame();
    EXPECT_EQ(EventStep, 2);
    Frame();
    EXPECT_EQ(EventStep, 3);
}

// Seven steps of one frame each on the actor in slot 4, so every Frame below adds exactly one
// command and the checks read what that command left behind.
TEST_F(EventScene, ActorCommandsChangeTheirFields) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 1, 300, 186, 4), MakeEventCommand(EVENT_OP_FACE_ACTOR, 4, 0),
          MakeEventCommand(EVENT_OP_SET_ACTOR_ANIMS, 4, 2, 1), MakeEventCommand(EVENT_OP_JUMP_ACTOR, 4, -3, 186),
          MakeEventCommand(EVENT_OP_MOVE_ACTOR, 4, ACTOR_DIR_UP, 1, 1), MakeEventCommand(EVENT_OP_FACE_ACTOR, 4, 5),
          MakeEventCommand(EVENT_OP_REMOVE_ACTOR, 4), END_MENU});
    Frames(2);
    EXPECT_EQ(EventActors[4].mirrored, 1);
    // Still the animation the actor was created with, since no idle animation has been given to it
    // yet.
    EXPECT_EQ(EventActors[4].currentAnimation, 1);
    Frame();   // the idle animation takes over in the actor update
    EXPECT_EQ(EventActors[4].currentAnimation, 2);
    EXPECT_EQ(EventActors[4].idleAnimation, 2);
    Frame();
    EXPECT_EQ(EventActors[4].jumping, 1);
    // The jump moves the actor on the very frame of its command: from the ground at 186 by -3 to
    // 183.
    EXPECT_EQ(EventActors[4].y, 183);
    Frame();   // moving up one pixel, the walking animation while it moves
    // Jump and move add up in the same frame: 183 less 3 for the jump and less 1 for the move
    // gives 179.
    EXPECT_EQ(EventActors[4].y, 179);
    EXPECT_EQ(EventActors[4].currentAnimation, 1);
    Frame();
    // A facing of 5 leaves the actor mirrored, as the earlier facing of 0 had set it.
    EXPECT_EQ(EventActors[4].mirrored, 1);
    Frame();
    EXPECT_EQ(EventActors[4].active, 0);
}

TEST_F(EventScene, JumpRisesFallsAndLands) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 0, 100, 0), MakeEventCommand(EVENT_OP_JUMP_ACTOR, 0, -4, 100), MakeEventCommand(EVENT_OP_WAIT, 100),
          END_MENU});
    Frames(2);
    int top = EventActors[0].y, frames = 0;
    // The limit of 200 frames keeps a jump that never lands from hanging the test.
    while (EventActors[0].jumping && frames < 200) {
        Frame();
        top = std::min(top, EventActors[0].y);
        frames++;
    }
    EXPECT_LT(top, 60);
    // Landing does not put the actor back exactly on the ground line: it may come to rest up to 4
    // pixels below 100, so a range is checked and not one value.
    EXPECT_GE(EventActors[0].y, 100);
    EXPECT_LT(EventActors[0].y, 105);
    EXPECT_EQ(EventActors[0].verticalSpeed, 0);
}

TEST_F(EventScene, EndedAnimationsRemoveActorsAndBalloons) {
    // 27 is a sparkle that ends; 39 a balloon that ends after its icon's 41 frames.
    auto framesOf = [](int animation) {
        // An animation frame with duration d stays for d + 1 game frames. The sum stops after the
        // frame whose nextFrame is negative, because that is where the animation ends.
        int frames = 0;
        for (int f = 0; f < DEMO_ANIM_FRAMES; f++) {
            frames += DemoActorAnimFrames[animation][f].duration + 1;
            if (DemoActorAnimFrames[animation][f].nextFrame < 0) break;
        }
        return frames;
    };
    int sparkleFrames = framesOf(27), balloonFrames = framesOf(39);
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 27, 0, 0, 1), MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 0, 0, 2),
          MakeEventCommand(EVENT_OP_BALLOON, 2, 39, 8, -30), MakeEventCommand(EVENT_OP_WAIT, 500), END_MENU});
    // The sparkle is created on frame 1 and that frame counts as its first, so it is gone on frame
    // number sparkleFrames.
    Frames(sparkleFrames - 1);
    EXPECT_EQ(EventActors[1].active, 1);
    Frame();
    EXPECT_EQ(EventActors[1].active, 0);
    // The balloon's first frame is frame 3, so its last of 45 is frame 47. This runs up to frame
    // 46, taking off the sparkleFrames already played, and relies on the sparkle being over by
    // then.
    Frames(2 + balloonFrames - 1 - sparkleFrames);   // the balloon started on frame 3
    EXPECT_EQ(EventBalloons[0].active, 1);
    Frame();
    EXPECT_EQ(EventBalloons[0].active, 0);
    // The icon's 41 frames and 4 more for the frames that come before it.
    EXPECT_EQ(balloonFrames, 45);
}

TEST_F(EventScene, BalloonGoesWithItsActor) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 0, 0, 3), MakeEventCommand(EVENT_OP_BALLOON, 3, 40, 0, -20), MakeEventCommand(EVENT_OP_BALLOON, 7, 40),
          MakeEventCommand(EVENT_OP_REMOVE_ACTOR, 3), MakeEventCommand(EVENT_OP_WAIT, 100), END_MENU});
    // One frame each for the create and the two balloon commands. The second balloon names an
    // absent actor, so it must not use up a balloon slot.
    Frames(3);
    EXPECT_EQ(EventBalloons[0].active, 1);
    EXPECT_EQ(EventBalloons[1].active, 0);   // actor 7 is not there
    // The balloon animation is far from over here, so only the removal of its actor can have taken
    // it away.
    Frame();
    EXPECT_EQ(EventBalloons[0].active, 0);
}

// Each message carries a motion for the portrait. The hop returns home by itself, while the sink
// stays down until the next message puts the portrait back, so the third message must start from
// home.
TEST_F(EventScene, PortraitHopsAndSinksOncePerMessage) {
    Play({Message("あ", 0, PORTRAIT_HOP), Message("い", 1, PORTRAIT_SINK), Message("う", 2, PORTRAIT_STILL),
          END_MENU});
    int top = 1000, frames = 0;
    for (; frames < 40; frames++) {
        Frame();
        top = std::min(top, EventPortraitY);
        // The counter starts at 0, so this is the fourteenth frame, by which the hop is over. The
        // rest of the 40 frames show that it does not start again while the same message stays up.
        if (frames == 13) { EXPECT_EQ(EventPortraitY, PORTRAIT_HOME_Y); }
    }
    EXPECT_EQ(top, 283);
    EXPECT_EQ(EventPortraitY, PORTRAIT_HOME_Y);
    EXPECT_EQ(EventPortraitSlideIn, 0);
    EXPECT_EQ(EventPortraitShown, 1);
    // A text of one character is fully shown by now, so a single press ends the message.
    PressBlock();
    EXPECT_EQ(EventStep, 1);
    EXPECT_EQ(EventPortraitY, PORTRAIT_HOME_Y);
    Frames(10);
    EXPECT_EQ(EventPortraitY, 313);
    // The sink goes on from 313 to 324, the place where the portrait rests while this message
    // lasts.
    Frames(30);
    EXPECT_EQ(EventPortraitY, 324);
    EXPECT_EQ(EventPortraitFace, 1);
    PressBlock();
    EXPECT_EQ(EventPortraitY, PORTRAIT_HOME_Y);
    Frames(20);
    EXPECT_EQ(EventPortraitY, PORTRAIT_HOME_Y);
    EXPECT_EQ(EventPortraitFace, 2);
}

// Nine steps of one frame each. The text window command takes 0 to show and 1 to hide, while the
// portrait and the picture are hidden by an argument of -1.
TEST_F(EventScene, WindowPortraitPictureAndFadeCommands) {
    Play({MakeEventCommand(EVENT_OP_PICTURE, 2), MakeEventCommand(EVENT_OP_TEXT_WINDOW, 0), MakeEventCommand(EVENT_OP_SET_PORTRAIT, 5),
          MakeEventCommand(EVENT_OP_SET_PORTRAIT, 40), MakeEventCommand(EVENT_OP_FADE, FADE_BLACK_NOW), MakeEventCommand(EVENT_OP_FADE, FADE_CLEAR_NOW),
          MakeEventCommand(EVENT_OP_SET_PORTRAIT, -1), MakeEventCommand(EVENT_OP_TEXT_WINDOW, 1), MakeEventCommand(EVENT_OP_PICTURE, -1), END_MENU});
    Frames(4);
    EXPECT_EQ(EventPictureShown, 1);
    EXPECT_EQ(EventTextWindowVisible, 1);
    EXPECT_EQ(EventPortraitShown, 1);
    EXPECT_EQ(EventPortraitFace, 5);   // face 40 is not in the table: nothing changes
    Frame();
    EXPECT_EQ(EventFadeAlpha, 255);
    Frame();
    EXPECT_EQ(EventFadeAlpha, 0);
    Frames(3);
    EXPECT_EQ(EventPortraitShown, 0);
    EXPECT_EQ(EventTextWindowVisible, 0);
    EXPECT_EQ(EventPictureShown, 0);
}

// On a lit screen two separate presses are enough to reveal this message and end it. Here the fade
// is left at full black, so neither press may move the scene on.
TEST_F(EventScene, AdvanceWaitsWhileTheScreenIsDark) {
    Play({MakeEventCommand(EVENT_OP_FADE, FADE_BLACK_NOW), Message("くらやみ"), END_MENU});
    Frames(5);
    PressBlock();
    Frame();
    PressBlock();
    EXPECT_EQ(EventStep, 1);
}

TEST_F(EventScene, SkipEndsTheSceneOnceAllowed) {
    Play({MakeEventCommand(EVENT_OP_BGM, BGM_KAIWA), MakeEventCommand(EVENT_OP_WAIT, 5), MakeEventCommand(EVENT_OP_ALLOW_SKIP, 1), MakeEventCommand(EVENT_OP_WAIT, 500),
          END_MENU});
    // The music starts on frame 1 and the wait covers frames 2 to 6, so skipping becomes possible
    // on frame 7. The space press on frame 3 comes too early.
    Frames(2);
    SetInjectedKey(KEY_SPACE, true);   // before the skip is allowed: nothing
    Frame();
    SetInjectedKey(KEY_SPACE, false);
    // This reaches frame 9, in the long wait. The early press was not kept for later, or the scene
    // would have ended once skipping was allowed.
    Frames(6);
    EXPECT_EQ(EventStep, 3);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    SetInjectedKey(KEY_SPACE, true);
    Frame();
    // The skip carries out the script's own end step, so the wipe leads to the main menu that
    // END_MENU names, and the scene's music stops.
    EXPECT_EQ(EventEnded, 1);
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 0);
}

TEST_F(EventScene, PrologueIgnoresSpaceAndGoesOnToTheFirstScene) {
    // This test needs the authored scripts, so it swaps the table back before starting one.
    EventScriptTable = EventScripts;
    StartEventScript(8);
    SetInjectedKey(KEY_SPACE, true);
    Frames(100);
    // The key is first held for a long time and then pressed anew, so both ways of using it are
    // covered.
    SetInjectedKey(KEY_SPACE, false);
    Frame();
    SetInjectedKey(KEY_SPACE, true);
    Frame();
    EXPECT_EQ(EventScript, 8);
    EXPECT_EQ(EventSkipAllowed, 0);
    EXPECT_EQ(EventEnded, 0);
    SetInjectedKey(KEY_SPACE, false);
    // The prologue has to run out at its own pace. The limit only stops a prologue that never
    // hands over.
    for (int n = 0; n < 3000 && EventScript == 8; n++) Frame();
    EXPECT_EQ(EventScript, 0);
    EXPECT_EQ(EventStep, 0);
    EXPECT_EQ(ScreenMode, SCREEN_EVENT_SCRIPT);
}

TEST_F(EventScene, NextScriptStartsOnTheNextFrame) {
    // Script 4 is filled first because Play also starts what it fills: the second call makes
    // script 2 the running one and leaves script 4 waiting in the table.
    Play({MakeEventCommand(EVENT_OP_WAIT, 500), END_MENU}, 4);
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 0, 0, 0, 0), MakeEventCommand(EVENT_OP_END, EVENT_END_NEXT_SCRIPT, 4)}, 2);
    // The second frame runs the end step, which resets the scene for script 4 and clears the
    // actor. No step of script 4 has run yet, and its wait counts its first frame on the next one.
    Frames(2);
    EXPECT_EQ(EventScript, 4);
    EXPECT_EQ(EventStep, 0);
    EXPECT_EQ(EventActors[0].active, 0);
    Frame();
    EXPECT_EQ(EventWaitCounter, 1);
}

// The ending hand-over acts once: a skip pressed on the frame it runs finds the
// scene already over and leaves the music of the next screen alone.
TEST_F(EventScene, EndingHandOverActsOnce) {
    Play({MakeEventCommand(EVENT_OP_BGM, BGM_KAIWA), MakeEventCommand(EVENT_OP_ALLOW_SKIP, 1), MakeEventCommand(EVENT_OP_END, EVENT_END_ENDING)});
    // The music and the permission to skip take these two frames, so the space press below falls
    // on exactly the frame of the end step.
    Frames(2);
    SetInjectedKey(KEY_SPACE, true);
    Frame();
    EXPECT_EQ(ScreenMode, SCREEN_ENDING);
    EXPECT_EQ(EventEnded, 1);
    // A skip that acted would have stopped the music, as it does in SkipEndsTheSceneOnceAllowed.
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

// The quest hand-over starts the scene's quest; a first stage that cannot be
// read goes back to the main menu.
TEST_F(EventScene, QuestEndStartsTheQuestAndStaysPutWhileTheWipeCovers) {
    for (bool present : {true, false}) {
        // Both rounds run inside one test, so SetUp does not come between them. The wipe and the
        // screen left by the first round are put back by hand.
        TransitionState = TRANSITION_NONE;
        TransitionLevel = 0;
        ScreenMode = SCREEN_EVENT_SCRIPT;
        const std::string folder = MakeStageProgramFolder("scene_quest_end", true);
        if (present) WriteQuestStages(folder, 3);
        Play({MakeEventCommand(EVENT_OP_END, EVENT_END_START_QUEST, 3)});
        Frame();
        EXPECT_EQ(EventEnded, 1);
        EXPECT_EQ(GameType, GAME_QUEST);
        EXPECT_EQ(QuestFlowActive, 1);
        EXPECT_EQ(QuestIndex, 3);
        // The quest state is set in both cases, but medals are counted only when the stages are
        // there: 21 for the stages written for quest 3, and 0 without them.
        EXPECT_EQ(QuestMedalTotal, present ? 21 : 0);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, present ? SCREEN_PLAY : SCREEN_MAIN_MENU);
        // Long enough for the wipe to cover the screen and change the mode. The scene goes on
        // getting frames until then, and EventStep must stay on the end step so that the hand-over
        // does not run twice.
        for (int n = 0; n < 60; n++) Frame();
        EXPECT_EQ(ScreenMode, present ? SCREEN_PLAY : SCREEN_MAIN_MENU);
        EXPECT_EQ(EventStep, 0);
        EnterTestProgramFolder();
    }
}

// A script with no end runs out at its last entry and stays there; a skip finds
// no end to act on and changes nothing.
TEST_F(EventScene, ScriptWithoutAnEndStopsAtItsLastEntry) {
    Play({MakeEventCommand(EVENT_OP_ALLOW_SKIP, 1)});
    // Every remaining entry becomes a wait of one frame, so the script uses one frame per entry
    // and reaches its end after EVENT_SCRIPT_LENGTH frames. The 20 extra frames show that the step
    // stays there, one past the last index.
    for (int i = 1; i < EVENT_SCRIPT_LENGTH; i++) Scripts[0][i] = MakeEventCommand(EVENT_OP_WAIT, 1);
    Frames(EVENT_SCRIPT_LENGTH + 20);
    EXPECT_EQ(EventStep, EVENT_SCRIPT_LENGTH);
    SetInjectedKey(KEY_SPACE, true);
    Frame();
    EXPECT_EQ(EventStep, EVENT_SCRIPT_LENGTH);
    EXPECT_EQ(EventEnded, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(ScreenMode, SCREEN_EVENT_SCRIPT);
}

TEST_F(EventScene, StartResetsTheSceneButKeepsActorAnimations) {
    Play({MakeEventCommand(EVENT_OP_CREATE_ACTOR, 3, 10, 10, 0), MakeEventCommand(EVENT_OP_SET_ACTOR_ANIMS, 0, 4, 5),
          MakeEventCommand(EVENT_OP_BALLOON, 0, 41), MakeEventCommand(EVENT_OP_FADE, FADE_BLACK_NOW), MakeEventCommand(EVENT_OP_WAIT, 100), END_MENU});
    // Five steps and one frame of the wait, so that the step, the fade, the wait counter, the
    // actor and the balloon all hold something for the restart to clear.
    Frames(6);
    StartEventScript(0);
    EXPECT_EQ(EventStep, 0);
    EXPECT_EQ(EventFadeAlpha, 0);
    EXPECT_EQ(EventWaitCounter, 0);
    EXPECT_EQ(EventActors[0].active, 0);
    EXPECT_EQ(EventActors[0].idleAnimation, 4);
    EXPECT_EQ(EventActors[0].movingAnimation, 5);
    EXPECT_EQ(EventBalloons[0].active, 0);
    // Scripts are numbered 0 to 9, so 10 is the first number past the table.
    StartEventScript(10);   // no such script: nothing changes
    EXPECT_EQ(EventScript, 0);
}

// Every authored scene, played with the advance key tapped, reaches its hand-over.
class AuthoredScene : public EventScene, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        EventScene::TearDown();
        EnterTestProgramFolder();
    }
};

TEST_P(AuthoredScene, PlaysToItsHandOver) {
    int s = GetParam();
    const int quest = s == 9 ? 7 : s;   // the quest each scene leads into
    const std::string folder = MakeStageProgramFolder("scene_" + std::to_string(s), true);
    // Scripts 7 and 8 lead to the ending and to the next script. Only the others load a quest
    // stage, and without these files they would fall back to the main menu.
    if (s != 7 && s != 8) WriteQuestStages(folder, quest);
    EventScriptTable = EventScripts;
    StartEventScript(s);
    int frames = 0;
    // Each kind of hand-over shows in a different place: the ending changes the screen, the
    // prologue changes the script, and a quest start sets EventEnded. The loop therefore watches
    // all three, with 6000 frames as the limit for a scene that is stuck.
    for (; frames < 6000 && ScreenMode == SCREEN_EVENT_SCRIPT && !EventEnded && EventScript == s; frames++) {
        // The key is down on frames 0, 8, 16 and so on, and up for the seven between, so each one
        // is a new press. One press can reveal a message and the next one end it.
        BlockKey(frames % 8 == 0);
        Frame();
    }
    BlockKey(false);
    EXPECT_LT(frames, 6000);
    if (s == 7) {
        EXPECT_EQ(ScreenMode, SCREEN_ENDING);
    } else if (s == 8) {
        EXPECT_EQ(EventScript, 0);
    } else {
        EXPECT_EQ(EventEnded, 1);
        EXPECT_EQ(GameType, GAME_QUEST);
        EXPECT_EQ(QuestIndex, quest);
        EXPECT_EQ(QuestStageIndex, 0);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
        // The first stage is already loaded while the wipe is still covering the screen, not only
        // once play begins.
        EXPECT_STREQ(CurrentStageHeader.name, QuestStageTable[quest][0].code);
    }
    // The heroine has walked off the screen (none stands in the prologue).
    const EventActor& heroine = EventActors[0];
    EXPECT_TRUE(!heroine.active || heroine.x <= -64 || heroine.x >= 640) << heroine.x;
}

// The upper bound of Range is left out, so this gives one test for each script from 0 to
// EVENT_SCRIPT_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(EveryScript, AuthoredScene, ::testing::Range(0, EVENT_SCRIPT_COUNT));

// ---- The authored scenes ---------------------------------------------------------------

bool FileExists(const std::string& gamePath) {
    // The scripts write their paths relative to the game folder and with backslashes, which stat
    // would take as part of a file name, so they are turned round first. A folder with a matching
    // name does not count as a file.
    std::string path = std::string(GAME_BUILD_DIR) + "/" + gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives the index of the first end step, or -1 when the script has none. Callers check for -1
// before using it as an index.
int FindEnd(const EventCommand* script) {
    for (int i = 0; i < EVENT_SCRIPT_LENGTH; i++)
        if (script[i].op == EVENT_OP_END) return i;
    return -1;
}

// Both bounds belong to the range.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }


// Checks the authored data against the limits of the tables it points into. The ranges are often
// narrower than what the player accepts, since they describe what the authored scenes use.
TEST(EventScripts, EachHasOneEndAndKeepsInsideItsTables) {
    for (int s = 0; s < EVENT_SCRIPT_COUNT; s++) {
        SCOPED_TRACE("script " + std::to_string(s));
        const EventCommand* script = EventScripts[s];
        int end = FindEnd(script);
        ASSERT_GE(end, 0);
        for (int i = end + 1; i < EVENT_SCRIPT_LENGTH; i++) {
            EventCommand zero{};
            // Comparing whole entries byte by byte also finds a leftover text or path, not just a
            // second command.
            EXPECT_EQ(std::memcmp(&script[i], &zero, sizeof zero), 0) << "entry " << i << " after the end";
        }
        for (int i = 0; i <= end; i++) {
            SCOPED_TRACE("step " + std::to_string(i));
            const EventCommand& c = script[i];
            EXPECT_TRUE(InRange(c.op, 0, EVENT_OP_COUNT - 1));
            EXPECT_LE(c.runCondition, 1);
            // Every message has a voice and no other kind of step does.
            EXPECT_EQ(c.hasVoice, c.op == EVENT_OP_MESSAGE ? 1 : 0);
            switch (c.op) {
            case EVENT_OP_MESSAGE:
                EXPECT_TRUE(InRange(c.a1, -1, FACE_PORTRAIT_COUNT - 1));
                EXPECT_TRUE(InRange(c.a2, 0, 2));
                // The length in frames: 0 for a message that waits for the key, or one of the two
                // lengths used for timed messages.
                EXPECT_TRUE(c.a3 == 0 || c.a3 == 100 || c.a3 == 120);
                EXPECT_TRUE(FileExists(c.path)) << c.path;
                EXPECT_NE(c.text[0], 0);
                // The terminator must lie inside the field, or reading the text would run on into
                // what follows it.
                EXPECT_NE(std::memchr(c.text, 0, sizeof c.text), nullptr);
                break;
            case EVENT_OP_SOUND:
                EXPECT_TRUE(std::strcmp(c.path, "Data\\Sound\\SE_APPEAR.wav") == 0 ||
                            std::strcmp(c.path, "Data\\Sound\\SE_WING.wav") == 0 ||
                            std::strcmp(c.path, "Data\\Sound\\SE_WARP.wav") == 0)
                    << c.path;
                EXPECT_TRUE(FileExists(c.path)) << c.path;
                break;
            case EVENT_OP_CREATE_ACTOR:
                EXPECT_TRUE(InRange(c.a1, 0, DEMO_ANIM_COUNT - 1));
                // The scenes name their slots outright and keep to the first ten, so -1 for any
                // free slot is not allowed here although the player takes it.
                EXPECT_TRUE(InRange(c.a4, 0, 9));
                break;
            case EVENT_OP_SET_ACTOR_ANIMS:
                EXPECT_TRUE(InRange(c.a1, 0, 9));
                // Animations from 39 to 44 are balloons and are kept out of the actors' idle and
                // moving animations.
                EXPECT_TRUE(InRange(c.a2, 0, 38));
                EXPECT_TRUE(InRange(c.a3, 0, 38));
                break;
            case EVENT_OP_MOVE_ACTOR:
                EXPECT_TRUE(InRange(c.a2, 0, 3));
                EXPECT_GE(c.a3, 1);
                EXPECT_GE(c.a4, 1);
                // A move names its actor in the same argument as the commands below, so it shares
                // their slot check.
                [[fallthrough]];
            case EVENT_OP_JUMP_ACTOR:
            case EVENT_OP_FACE_ACTOR:
            case EVENT_OP_REMOVE_ACTOR:
                EXPECT_TRUE(InRange(c.a1, 0, 9));
                break;
            case EVENT_OP_BALLOON:
                EXPECT_TRUE(InRange(c.a1, 0, 9));
                EXPECT_TRUE(InRange(c.a2, 39, 44));
                break;
            case EVENT_OP_WAIT: EXPECT_GE(c.a1, 1); break;
            case EVENT_OP_PROLOGUE_PAGE:
                EXPECT_TRUE(InRange(c.a1, 0, PROLOGUE_PAGE_COUNT - 1));
                // A page runs from its third argument up to its fourth, so the start has to be the
                // smaller one.
                EXPECT_LT(c.a3, c.a4);
                break;
            case EVENT_OP_SET_PORTRAIT: EXPECT_TRUE(InRange(c.a1, -1, FACE_PORTRAIT_COUNT - 1)); break;
            case EVENT_OP_FADE:
                EXPECT_TRUE(InRange(c.a1, 0, 3));
                // Only the two gradual fades use a step size. It has to be at least 1, because a
                // fade by 0 passes without doing anything.
                if (c.a1 <= FADE_FROM_BLACK) { EXPECT_GE(c.a2, 1); }
                break;
            case EVENT_OP_BGM: EXPECT_TRUE(InRange(c.a1, -1, BGM_TRACK_COUNT - 1)); break;
            case EVENT_OP_PICTURE: EXPECT_TRUE(InRange(c.a1, -1, EVENT_PICTURE_COUNT - 1)); break;
            default: break;
            }
        }
    }
}

TEST(EventScripts, FollowTheirSceneStructure) {
    struct Shape {
        int32_t endKind, endArgument;
        // 1 makes the end wait until the actors stand still. Only the scene that leads to the
        // ending uses it.
        uint8_t endRunCondition;
        int32_t track;   // the first track started
    } shapes[EVENT_SCRIPT_COUNT] = {
        {EVENT_END_START_QUEST, 0, 0, BGM_KAIWA}, {EVENT_END_START_QUEST, 1, 0, BGM_KAIWA},
        {EVENT_END_START_QUEST, 2, 0, BGM_KAIWA}, {EVENT_END_START_QUEST, 3, 0, BGM_KAIWA},
        {EVENT_END_START_QUEST, 4, 0, BGM_KAIWA}, {EVENT_END_START_QUEST, 5, 0, BGM_BOSS},
        {EVENT_END_START_QUEST, 6, 0, BGM_QUEEN}, {EVENT_END_ENDING, 0, 1, BGM_ZERIN_G},
        {EVENT_END_NEXT_SCRIPT, 0, 0, BGM_ZERIN_G}, {EVENT_END_START_QUEST, 7, 0, BGM_QUEEN},
    };
    for (int s = 0; s < EVENT_SCRIPT_COUNT; s++) {
        SCOPED_TRACE("script " + std::to_string(s));
        const EventCommand* script = EventScripts[s];
        int end = FindEnd(script);
        ASSERT_GE(end, 0);
        EXPECT_EQ(script[end].a1, shapes[s].endKind);
        // The ending takes no argument that matters here, so its second field is left unchecked.
        if (shapes[s].endKind != EVENT_END_ENDING) { EXPECT_EQ(script[end].a2, shapes[s].endArgument); }
        EXPECT_EQ(script[end].runCondition, shapes[s].endRunCondition);
        // -2 stands for no track found yet, which keeps it apart from both a track number and the
        // -1 a music step may carry.
        int firstTrack = -2, skipAt = -1, wait40 = -1, pages = 0, slotMinusOne = 0;
        for (int i = 0; i < end; i++) {
            const EventCommand& c = script[i];
            // A music step with -1 starts no track and is passed over.
            if (c.op == EVENT_OP_BGM && c.a1 >= 0 && firstTrack == -2) firstTrack = c.a1;
            if (c.op == EVENT_OP_ALLOW_SKIP && c.a1 == 1 && skipAt < 0) skipAt = i;
            if (c.op == EVENT_OP_WAIT && c.a1 == 40 && wait40 < 0) wait40 = i;
            if (c.op == EVENT_OP_PROLOGUE_PAGE) pages++;
            if (c.op == EVENT_OP_CREATE_ACTOR && c.a4 == -1) slotMinusOne++;
        }
        EXPECT_EQ(firstTrack, shapes[s].track);
        EXPECT_EQ(slotMinusOne, 0);
        // The prologue cannot be skipped and has none of the opening steps checked below, so its
        // round ends here.
        if (s == 8) {
            EXPECT_EQ(skipAt, -1);
            EXPECT_EQ(pages, 4);
            continue;
        }
        EXPECT_GE(skipAt, 0);
        EXPECT_GE(wait40, 0);
        // The opening wait of 40 comes before the permission to skip, so a scene cannot be skipped
        // in its first moments.
        EXPECT_LT(wait40, skipAt);
        EXPECT_EQ(script[0].op, s == 0 ? EVENT_OP_FADE : EVENT_OP_PICTURE);
        if (s == 0) { EXPECT_EQ(script[0].a1, FADE_BLACK_NOW); }
    }
}

// The voice files are named after the scene's quest and the face's speaker, each
// line its own; the texts fit the message window (24 characters, 5 lines).
TEST(EventScripts, VoicesMatchTheirSpeakersAndTextsFitTheWindow) {
    // Indexed by face number, so several faces may share a speaker. With script 0 and face 0 the
    // path has to begin with Data\Voice\Q1_MEL_.
    const char* speakers[FACE_PORTRAIT_COUNT] = {"MEL", "MEL", "MEL", "MEL", "PIC", "ELD", "TIA", "GAL", "TIA",
                                                 "OLG", "NOX", "NOX", "LUN", "LUN", "KID"};
    const char* prefixes[EVENT_SCRIPT_COUNT] = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "ED", "--", "Q8"};
    std::set<std::string> voices;
    for (int s = 0; s < EVENT_SCRIPT_COUNT; s++)
        for (const EventCommand& c : EventScripts[s]) {
            // The loop also passes the zeroed entries after the end step, and their hasVoice of 0
            // drops them here.
            if (c.op != EVENT_OP_MESSAGE || c.hasVoice != 1) continue;
            SCOPED_TRACE(c.path);
            // insert reports false for a path already in the set, so a voice file used twice
            // fails, even across two scripts.
            EXPECT_TRUE(voices.insert(c.path).second);
            std::string expected = std::string("Data\\Voice\\") + prefixes[s] + "_" +
                                   (InRange(c.a1, 0, 14) ? speakers[c.a1] : "???") + "_";
            EXPECT_EQ(std::string(c.path).substr(0, expected.size()), expected);
            std::string text = c.text;
            const std::string mark = "↓";
            int lines = 1;
            size_t from = 0;
            // Measures each line from the end of one mark to the start of the next, in bytes and
            // without the mark. A text with two marks passes here twice and ends with lines at 3.
            for (size_t at; (at = text.find(mark, from)) != std::string::npos; from = at + mark.size(), lines++)
                EXPECT_LE(at - from, 48u);
            // The last line has no mark after it, so the loop never sees it and it is measured
            // here.
            EXPECT_LE(text.size() - from, 48u);
            EXPECT_LE(lines, 5);
        }
    // Shows that the loop did find messages, since the checks inside it would pass unnoticed on an
    // empty table.
    EXPECT_GT(voices.size(), 80u);
}

// The scene before quest 4 moves twice: each time to black, the window
// away, a new picture with its figures, and back from black; the first move
// leaves the altar prop behind it.
TEST(EventScripts, FifthSceneChangesPlaceTwice) {
    const EventCommand* script = EventScripts[4];
    int changes = 0;
    // Starts at 1 because entry 0 is the picture the scene opens with, which is not a change of
    // place.
    for (int i = 1; i < EVENT_SCRIPT_LENGTH && script[i].op != EVENT_OP_END; i++) {
        if (script[i].op != EVENT_OP_PICTURE) continue;
        changes++;
        if (changes == 1) { EXPECT_GT(i, 26); }
        // Walks back from the picture to the nearest fade before it, which has to be the one that
        // darkened the screen.
        int fade = i;
        while (fade > 0 && script[fade].op != EVENT_OP_FADE) fade--;
        EXPECT_EQ(script[fade].a1, FADE_TO_BLACK);
        EXPECT_EQ(script[fade].a2, 8);
        EXPECT_EQ(script[fade + 1].op, EVENT_OP_TEXT_WINDOW);
        EXPECT_EQ(script[fade + 1].a1, 1);
        // Together with the check above, this puts step 26 inside the first change: the fade comes
        // no later than it and the picture after it.
        if (changes == 1) { EXPECT_LE(fade, 26); }
        // Walks forward to the next fade, stopping at the end step so that it stays inside the
        // script.
        int back = i;
        while (script[back].op != EVENT_OP_FADE && script[back].op != EVENT_OP_END) back++;
        EXPECT_EQ(script[back].a1, FADE_FROM_BLACK);
        EXPECT_EQ(script[back].a2, 8);
        int removed = 0, created = 0;
        // Figures leave between the fade and the new picture, and new ones arrive between the
        // picture and the fade back, so both happen while the screen is black.
        for (int k = fade; k < i; k++) removed += script[k].op == EVENT_OP_REMOVE_ACTOR;
        for (int k = i; k < back; k++) created += script[k].op == EVENT_OP_CREATE_ACTOR;
        EXPECT_GE(removed, 2);
        EXPECT_GE(created, 3);
    }
    EXPECT_EQ(changes, 2);
}

TEST(EventScripts, AnimationsKeepToTheirSheets) {
    for (int a = 0; a < DEMO_ANIM_COUNT; a++) {
        SCOPED_TRACE("animation " + std::to_string(a));
        // The animations come from one sheet, apart from 37 and 38 and from 45, which have sheets
        // of their own.
        int32_t slot = a == 37 || a == 38 ? GRAPHIC_ENE_04 : a == 45 ? GRAPHIC_EFT_05 : GRAPHIC_DEM;
        bool ends = false;
        int frames = 0;
        for (int f = 0; f < DEMO_ANIM_FRAMES; f++) {
            const AnimFrame& fr = DemoActorAnimFrames[a][f];
            EXPECT_EQ(fr.graphicSlot, slot);
            EXPECT_GT(fr.width, 0);
            EXPECT_TRUE(fr.nextFrame == -1 || InRange(fr.nextFrame, 0, DEMO_ANIM_FRAMES - 1));
            frames++;
            // A next frame that is not further on means the animation either loops back or, with
            // -1, ends. The frames after it are not part of the animation and are not checked.
            if (fr.nextFrame <= f) {
                ends = fr.nextFrame == -1;
                break;
            }
        }
        if (a >= 39 && a <= 44) {
            EXPECT_TRUE(ends);
            // The last frame of a balloon holds its icon: a duration of 40 gives 41 game frames.
            // The frames before it are short, at most 3 game frames each.
            EXPECT_EQ(DemoActorAnimFrames[a][frames - 1].duration, 40);
            for (int f = 0; f + 1 < frames; f++) EXPECT_LE(DemoActorAnimFrames[a][f].duration, 2);
        }
        if (a == 45) {
            EXPECT_TRUE(ends);
            EXPECT_EQ(frames, 11);
            EXPECT_EQ(DemoActorAnimFrames[a][0].width, 96);
            EXPECT_EQ(DemoActorAnimFrames[a][0].height, 96);
        }
    }
}

// A first start as a player sees it: the title's first-play question answered
// yes, the prologue, the first scene, and the first quest after it. The program folder
// is a temporary one, holding the data folder with its own first quest.
TEST(SceneFlow, FirstPlayWatchesThePrologueAndTheFirstSceneIntoTheFirstQuest) {
    // mkdtemp writes the final name into this array, so it has to be a writable copy and not a
    // pointer to the literal.
    char folder[] = "/tmp/scene_flow_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string dir = folder;
    ASSERT_EQ(mkdir((dir + "/Data").c_str(), 0755), 0);
    // The data is linked instead of copied. The Quest folder is left out so that the stages
    // written next go into the temporary folder and not through a link into the build's own data.
    for (const auto& item : std::filesystem::directory_iterator(GAME_BUILD_DIR "/Data"))
        if (item.path().filename() != "Quest")
            ASSERT_EQ(symlink(item.path().c_str(), (dir + "/Data/" + item.path().filename().string()).c_str()), 0);
    WriteQuestStages(dir, 0);
    std::string script = dir + "/taps.txt", dump = dir + "/end.json";
    {
        // The stream lives in its own block, so the file is closed and complete before the command
        // below reads it.
        std::ofstream out(script);
        // A tap of three frames every 30: down at 60, up at 63, down again at 90. The same key
        // answers the title's question and moves the messages on.
        for (int f = 60; f < 4000; f += 30) out << f << " key Z down\n" << f + 3 << " key Z up\n";
    }
    // The game runs as a separate process here, so nothing set by the other tests reaches it. The
    // dump is taken on frame 3999, the last of the 4000 when counting from 0.
    std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + dir + " --script " + script +
                          " --frames 4000 --dump 3999:" + dump + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string json = ReadTextFile(dump);
    EXPECT_EQ(ReadDumpNumber(json, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(json, "GameType"), GAME_QUEST);
    EXPECT_EQ(ReadDumpNumber(json, "QuestFlowActive"), 1);
    EXPECT_EQ(ReadDumpNumber(json, "QuestIndex"), 0);
    EXPECT_EQ(ReadDumpNumber(json, "QuestMedalTotal"), 10);
    // The last script to run was the first scene, so the prologue did hand over to it.
    EXPECT_EQ(ReadDumpNumber(json, "EventScript"), 0);
    // The two file names are searched for anywhere in the dump, since they only need to show that
    // these sounds were reached on the way.
    EXPECT_NE(json.find("BGM_ZERIN_G.ogg"), std::string::npos);   // the prologue's music
    EXPECT_NE(json.find("Q1_MEL_04.wav"), std::string::npos);     // the first scene's last line
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
