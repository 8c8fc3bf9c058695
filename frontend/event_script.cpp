// The scene player: one command of the current script per frame at most, then the
// actors, balloons, portrait and fade drawn over the scene, the advance key, the
// step's end and the skip.
#include "frontend/event_script.h"

#include <cstring>

#include "frontend/ending.h"
#include "frontend/main_menu.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Plays a scene as a small state machine: EventScript and EventStep pick a command from
// EventScriptTable, RunCommand acts on it, and EventStepDone tells EndStep to clear the per-step
// state and move on. The actor, balloon and portrait commands only set state, which is moved and
// drawn later in the same frame. A message stays the current command until the advance key or its
// countdown ends it. StartEventScript puts the scene at step 0; once ActOnEnd has set EventEnded,
// the step stays where it is until another script is started.
const EventCommand (*EventScriptTable)[EVENT_SCRIPT_LENGTH] = EventScripts;

int32_t EventScript;
int32_t EventStep;
// Set by a finished command, the countdown or the advance key. EndStep consumes it at the end of
// the same frame, so two of them together still advance by one step.
uint8_t EventStepDone;
// While this is set, ActOnEnd, EndStep and the skip key do nothing; StartEventScript clears it.
uint8_t EventEnded;
// Worked out anew by UpdateActors after the command has run, so runCondition looks at the frame
// before. Jumps do not set it.
uint8_t EventActorsMoving;
uint8_t EventTextShown;
// Frames left until the message ends by itself; 0 means that no countdown runs.
int32_t EventAutoAdvance;
uint8_t EventVoicePlayed;
uint8_t EventSoundPlayed;
int32_t EventWaitCounter;
// From 0, clear, to 255, black. It outlives the step, so a scene can be rebuilt under black, and
// above 0 it blocks the advance and skip keys.
int32_t EventFadeAlpha;
uint8_t EventPictureShown;
uint8_t EventTextWindowVisible;
uint8_t EventSkipAllowed;
int32_t PrologueRevealY;
uint8_t EventPortraitShown;
int32_t EventPortraitFace;
int32_t EventPortraitX = PORTRAIT_HOME_X;
int32_t EventPortraitY = PORTRAIT_HOME_Y;
// Keeps a message, which runs again every frame, from restarting its portrait motion; EndStep
// clears it.
uint8_t EventPortraitSlid;
uint8_t EventPortraitSlideIn;
uint8_t EventPortraitSlide2;
// Shared by both motions: the hop's speed in pixels per frame, or the sink's distance below the
// home position.
int32_t EventPortraitCounter;
EventActor EventActors[EVENT_ACTOR_COUNT];
EventBalloon EventBalloons[EVENT_BALLOON_COUNT];

namespace {

constexpr int32_t KEY_SPACE = 0x39;

// Whether the message of this frame was already wholly on screen.
bool MessageWhollyShown;

bool IsAnimation(int32_t a) { return a >= 0 && a < DEMO_ANIM_COUNT; }
bool IsAnimationOrNone(int32_t a) { return a == -1 || IsAnimation(a); }
bool IsFace(int32_t f) { return f >= 0 && f < FACE_PORTRAIT_COUNT; }

// Null for an empty slot or one out of range, so an actor command naming a figure that is not
// there passes without effect.
EventActor* ActiveActor(int32_t slot) {
    if (slot < 0 || slot >= EVENT_ACTOR_COUNT || !EventActors[slot].active) return nullptr;
    return &EventActors[slot];
}

void RestartTextReveal() {
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
}

void StopSlot(int32_t slot) { StopSoundHandle(SoundSlots[slot]); }

// EventEnded is set at once because the END command stays current and would otherwise begin the
// transition again on the next frame.
void HandOverToMainMenu() {
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    EventEnded = 1;
}

void ActOnEnd(const EventCommand& c) {
    if (EventEnded) return;
    // Only the voice is stopped here; a skip stops the music itself in ReadSkipKey.
    StopSlot(SOUND_EVENT_VOICE);
    switch (c.a1) {
    case EVENT_END_START_QUEST:
        // The scene names its quest; the prologue's way in has no quest select
        // to have chosen it, so the scene chooses it itself.
        if (c.a2 >= 0 && c.a2 < QUEST_COUNT) QuestIndex = static_cast<int8_t>(c.a2);
        StartQuest(c.a2);
        EventEnded = 1;
        break;
    case EVENT_END_MAIN_MENU:
        HandOverToMainMenu();
        break;
    case EVENT_END_NEXT_SCRIPT:
        // Goes back to step 0 with EventEnded clear, so the new script's first command runs on the
        // next frame.
        StartEventScript(c.a2);
        break;
    case EVENT_END_ENDING:
        StartEndingStage();
        ScreenMode = SCREEN_ENDING;
        // Marked ended too, so a skip in the same frame cannot hand over twice.
        EventEnded = 1;
        break;
    default:
        break;
    }
}

// ---- The commands ------------------------------------------------------------------------

void RunMessage(const EventCommand& c) {
    // Runs on every frame the message is up, so the once-only parts below are held back by flags
    // that EndStep clears. The result tells ReadAdvanceKey whether a press completes the text or
    // ends the step.
    MessageWhollyShown =
        DrawTypewriterText(216, 352, c.text, 16, MakeColorValue(255, 255, 255), "↓", TextRevealCount, 4);
    // -1 hides the portrait; any other number outside the face table leaves it as it was.
    if (c.a1 == -1) {
        EventPortraitShown = 0;
    } else if (IsFace(c.a1)) {
        EventPortraitShown = 1;
        EventPortraitFace = c.a1;
        if (!EventPortraitSlid) {
            if (c.a2 == PORTRAIT_HOP) {
                EventPortraitSlid = 1;
                EventPortraitSlideIn = 1;
                EventPortraitCounter = -6;
            } else if (c.a2 == PORTRAIT_SINK) {
                EventPortraitSlid = 1;
                EventPortraitSlide2 = 1;
                EventPortraitCounter = 0;
            } else {
                EventPortraitSlideIn = 0;
                EventPortraitCounter = 0;
            }
        }
    }
    EventTextShown = 1;
    // Armed only while 0, or each frame would set the countdown back. With a3 = 100 the step ends
    // in its 100th frame, as the countdown already runs in the frame that arms it.
    if (c.a3 >= 1 && EventAutoAdvance == 0) EventAutoAdvance = c.a3;
    if (c.hasVoice == 1 && !EventVoicePlayed) {
        PlayEventVoice(c.path);
        EventVoicePlayed = 1;
    }
    EventTextWindowVisible = 1;
}

void RunCreateActor(const EventCommand& c) {
    if (!IsAnimationOrNone(c.a1)) return;
    int32_t slot = c.a4;
    // -1 takes the first free slot. With all 32 taken the loop stops at 32 and the range check
    // below drops the command. A slot given by number is overwritten even while in use.
    if (slot == -1) {
        for (slot = 0; slot < EVENT_ACTOR_COUNT && EventActors[slot].active; slot++) {}
    }
    if (slot < 0 || slot >= EVENT_ACTOR_COUNT) return;
    EventActor& a = EventActors[slot];
    a.active = 1;
    a.frame = a.frameWait = a.direction = a.speed = a.moveFramesLeft = 0;
    a.mirrored = 0;
    // One animation serves for standing and walking until EVENT_OP_SET_ACTOR_ANIMS gives a pair.
    a.currentAnimation = a.idleAnimation = a.movingAnimation = c.a1;
    a.x = c.a2;
    a.y = c.a3;
}

void RunSetActorAnims(const EventCommand& c) {
    EventActor* a = ActiveActor(c.a1);
    // Both numbers are checked before either is written, so a bad one leaves the old pair whole.
    // currentAnimation follows later, when UpdateActor calls SwitchAnimation.
    if (!a || !IsAnimationOrNone(c.a2) || !IsAnimationOrNone(c.a3)) return;
    a->idleAnimation = c.a2;
    a->movingAnimation = c.a3;
    a->frame = 0;
    a->frameWait = 0;
}

// Only stores the walk; UpdateActor takes its first step in this same frame. A speed of 3 for 30
// frames covers 90 pixels. A new command replaces whatever is left of the old walk.
void RunMoveActor(const EventCommand& c) {
    EventActor* a = ActiveActor(c.a1);
    if (!a) return;
    a->direction = c.a2;
    a->speed = c.a3;
    a->moveFramesLeft = c.a4;
}

void RunJumpActor(const EventCommand& c) {
    EventActor* a = ActiveActor(c.a1);
    if (!a) return;
    a->jumping = 1;
    a->gravityTick = 0;
    a->verticalSpeed = c.a2;
    a->landingY = c.a3;
}

void RunFaceActor(const EventCommand& c) {
    EventActor* a = ActiveActor(c.a1);
    if (!a) return;
    // 0 faces left and 1 right; another value keeps the facing. Walking does not turn an actor by
    // itself.
    if (c.a2 == 0) a->mirrored = 1;
    if (c.a2 == 1) a->mirrored = 0;
}

void RunBalloon(const EventCommand& c) {
    if (!ActiveActor(c.a1) || !IsAnimationOrNone(c.a2)) return;
    for (EventBalloon& b : EventBalloons) {
        if (b.active) continue;
        // The values follow the order of the struct's fields: active, slot, animation, frame,
        // wait, dx, dy. With all eight balloons in use the loop ends without adding one.
        b = EventBalloon{1, c.a1, c.a2, 0, 0, c.a3, c.a4};
        return;
    }
}

// True when the step is over.
bool RunWait(const EventCommand& c) {
    // Counts before comparing, so 40 takes 40 frames including this one, and 0 or 1 takes a single
    // frame. The counter must return to 0 here because EndStep leaves it alone.
    EventWaitCounter++;
    if (EventWaitCounter < c.a1) return false;
    EventWaitCounter = 0;
    return true;
}

// Draws the whole page and then a black cover whose top edge sinks 2 pixels a frame, uncovering
// the lines from the top. From 480 on the cover lies below the screen and the page stands still:
// with a4 = 640 that lasts 80 frames.
bool RunProloguePage(const EventCommand& c) {
    if (c.a1 < 0 || c.a1 >= PROLOGUE_PAGE_COUNT) return true;
    unsigned black = MakeColorValue(0, 0, 0);
    FillScreen(black);
    for (int line = 0; line < PROLOGUE_LINE_COUNT; line++) {
        DrawShadowText(ProloguePages[c.a1][line], 320, c.a2 + 64 * line, MakeColorValue(255, 255, 255),
                       MakeColorValue(255, 0, 255), ALIGN_CENTRE);
    }
    DrawRectangle(0, PrologueRevealY, 640, 480, black, 1);
    // The larger value lets the edge jump ahead after the first frame: with a3 = 200 it goes from
    // 0 to 202, then 204.
    PrologueRevealY = (PrologueRevealY > c.a3 ? PrologueRevealY : c.a3) + 2;
    if (PrologueRevealY < c.a4) return false;
    // EndStep does not touch the edge, so it is set back here for the next page to start covered.
    PrologueRevealY = 0;
    return true;
}

void RunSetPortrait(const EventCommand& c) {
    if (c.a1 == -1) {
        EventPortraitShown = 0;
    } else if (IsFace(c.a1)) {
        EventPortraitShown = 1;
        EventPortraitFace = c.a1;
        EventPortraitX = PORTRAIT_HOME_X;
        EventPortraitY = PORTRAIT_HOME_Y;
        EventPortraitSlideIn = 0;
    }
}

void RunSlidePortrait() {
    if (!EventPortraitShown) return;
    EventPortraitX = PORTRAIT_HOME_X;
    EventPortraitY = PORTRAIT_HOME_Y;
    EventPortraitSlideIn = 1;
    EventPortraitCounter = -6;
}

// A fade without a step of at least 1 would never end: it acts as nothing.
bool RunFade(const EventCommand& c) {
    // A step of 8 takes 32 frames either way: 31 of them make 248, and the last is clamped to 255
    // or 0.
    switch (c.a1) {
    case FADE_TO_BLACK:
        if (c.a2 < 1) return true;
        EventFadeAlpha = EventFadeAlpha + c.a2 >= 255 ? 255 : EventFadeAlpha + c.a2;
        return EventFadeAlpha >= 255;
    case FADE_FROM_BLACK:
        if (c.a2 < 1) return true;
        EventFadeAlpha = EventFadeAlpha - c.a2 <= 0 ? 0 : EventFadeAlpha - c.a2;
        return EventFadeAlpha <= 0;
    case FADE_BLACK_NOW:
        EventFadeAlpha = 255;
        return true;
    case FADE_CLEAR_NOW:
        EventFadeAlpha = 0;
        return true;
    default:
        return true;
    }
}

void RunBgm(const EventCommand& c) {
    if (c.a1 == -1) {
        StopSlot(SOUND_BGM);
    } else if (c.a1 >= 0 && c.a1 < BGM_TRACK_COUNT) {
        LoadBgmTrack(c.a1);
        StartBgmLoop();
    }
}

void RunPicture(const EventCommand& c) {
    if (c.a1 == -1) {
        EventPictureShown = 0;
    } else if (c.a1 >= 0 && c.a1 < EVENT_PICTURE_COUNT) {
        LoadEventBackground(c.a1);
        EventPictureShown = 1;
    }
}

// Runs the command; true when it has finished.
bool RunCommand(const EventCommand& c) {
    switch (c.op) {
    case EVENT_OP_MESSAGE:
        RunMessage(c);
        // A message does not finish here; the advance key or the countdown ends it.
        return false;
    case EVENT_OP_SOUND:
        if (!EventSoundPlayed) {
            PlayEventSound(c.path);
            EventSoundPlayed = 1;
        }
        return true;
    case EVENT_OP_CREATE_ACTOR: RunCreateActor(c); return true;
    case EVENT_OP_SET_ACTOR_ANIMS: RunSetActorAnims(c); return true;
    case EVENT_OP_MOVE_ACTOR: RunMoveActor(c); return true;
    case EVENT_OP_JUMP_ACTOR: RunJumpActor(c); return true;
    case EVENT_OP_FACE_ACTOR: RunFaceActor(c); return true;
    case EVENT_OP_BALLOON: RunBalloon(c); return true;
    case EVENT_OP_REMOVE_ACTOR:
        if (EventActor* a = ActiveActor(c.a1)) a->active = 0;
        return true;
    case EVENT_OP_WAIT: return RunWait(c);
    case EVENT_OP_PROLOGUE_PAGE: return RunProloguePage(c);
    case EVENT_OP_SET_PORTRAIT: RunSetPortrait(c); return true;
    case EVENT_OP_SLIDE_PORTRAIT: RunSlidePortrait(); return true;
    case EVENT_OP_TEXT_WINDOW:
        if (c.a1 == 0) EventTextWindowVisible = 1;
        if (c.a1 == 1) EventTextWindowVisible = 0;
        return true;
    case EVENT_OP_FADE: return RunFade(c);
    case EVENT_OP_BGM: RunBgm(c); return true;
    case EVENT_OP_PICTURE: RunPicture(c); return true;
    case EVENT_OP_ALLOW_SKIP:
        EventSkipAllowed = c.a1 == 1;
        return true;
    case EVENT_OP_END:
        ActOnEnd(c);
        // False even after a change of script, or EndStep would step past the new script's first
        // command.
        return false;
    default:
        return true;   // an unknown op passes
    }
}

// A command held back by runCondition is tried again each frame. A walk of 20 frames begun in
// frame 1 ends in frame 20, the flag drops in frame 21, and the held command runs in frame 22.
void RunCurrentCommand() {
    if (EventScript < 0 || EventScript >= EVENT_SCRIPT_COUNT) return;
    if (EventStep < 0 || EventStep >= EVENT_SCRIPT_LENGTH) return;
    const EventCommand& c = EventScriptTable[EventScript][EventStep];
    if (c.runCondition == 1 && EventActorsMoving) return;
    if (RunCommand(c)) EventStepDone = 1;
}

// ---- Actors and balloons ---------------------------------------------------------------------

const AnimFrame* FrameOf(int32_t animation, int32_t frame) {
    // Null for -1 and for numbers outside the table. UpdateActor then draws nothing but still
    // moves the actor, while UpdateBalloons drops the balloon.
    if (!IsAnimation(animation) || frame < 0 || frame >= DEMO_ANIM_FRAMES) return nullptr;
    return &DemoActorAnimFrames[animation][frame];
}

// Draws at twice the source size. The mirrored pose is read from directly below: a frame of height
// 32 at srcY 64 is taken from 96.
void DrawAnimFrame(const AnimFrame& f, int32_t x, int32_t y, bool mirrored) {
    int32_t sy = mirrored ? f.srcY + f.height : f.srcY;
    DrawSlotStretched(x, y, f.graphicSlot, 2 * f.width, 2 * f.height, f.srcX, sy, f.srcX + f.width,
                      sy + f.height);
}

// Shows the frame for duration + 1 frames; false when the animation has ended.
bool AdvanceFrame(const AnimFrame& f, int32_t& frame, int32_t& wait) {
    if (wait < f.duration) {
        wait++;
        return true;
    }
    wait = 0;
    // A next frame outside 0..11 marks the end; an animation loops by pointing back to a frame of
    // its own.
    if (f.nextFrame < 0 || f.nextFrame >= DEMO_ANIM_FRAMES) return false;
    frame = f.nextFrame;
    return true;
}

void SwitchAnimation(EventActor& a, int32_t animation) {
    // Called every frame, so without this return the running animation would restart at frame 0
    // each time.
    if (a.currentAnimation == animation) return;
    a.currentAnimation = animation;
    a.frame = 0;
    a.frameWait = 0;
}

void MoveActor(EventActor& a) {
    switch (a.direction) {
    case ACTOR_DIR_UP: a.y -= a.speed; break;
    case ACTOR_DIR_RIGHT: a.x += a.speed; break;
    case ACTOR_DIR_LEFT: a.x -= a.speed; break;
    case ACTOR_DIR_DOWN: a.y += a.speed; break;
    default: break;
    }
}

// Gravity adds 1 to the speed on every fifth frame, up to 4. From -6 the actor rises four frames
// at 6, then five each at 5, 4, 3, 2 and 1: 24 + 75 = 99 pixels in 29 frames.
void StepJump(EventActor& a) {
    if (a.gravityTick < 4) {
        a.gravityTick++;
    } else {
        a.gravityTick = 0;
        if (a.verticalSpeed < 4) a.verticalSpeed++;
    }
    // Landing is tested only while falling, because at take-off y may already equal landingY.
    if (a.verticalSpeed >= 1 && a.y >= a.landingY) {
        a.jumping = 0;
        a.gravityTick = 0;
        a.landingY = 0;
        a.verticalSpeed = 0;
    } else {
        a.y += a.verticalSpeed;
    }
}

void UpdateActor(EventActor& a) {
    // Drawing comes before moving, so a new position or animation is seen from the next frame on.
    if (const AnimFrame* f = FrameOf(a.currentAnimation, a.frame)) {
        DrawAnimFrame(*f, a.x + f->offsetX, a.y + f->offsetY, a.mirrored);
        // An actor whose animation has ended is gone: it no longer moves.
        if (!AdvanceFrame(*f, a.frame, a.frameWait)) {
            a.active = 0;
            return;
        }
    }
    if (a.moveFramesLeft >= 1) {
        SwitchAnimation(a, a.movingAnimation);
        a.moveFramesLeft--;
        EventActorsMoving = 1;
        MoveActor(a);
    } else {
        SwitchAnimation(a, a.idleAnimation);
    }
    if (a.jumping) StepJump(a);
}

// The flag is cleared before the loop, so one walking actor is enough to set it. Slots run from
// high to low, which draws a lower slot over a higher one.
void UpdateActors() {
    EventActorsMoving = 0;
    for (int slot = EVENT_ACTOR_COUNT - 1; slot >= 0; slot--) {
        if (EventActors[slot].active) UpdateActor(EventActors[slot]);
    }
}

void UpdateBalloons() {
    for (EventBalloon& b : EventBalloons) {
        if (!b.active || b.animation == -1) continue;
        const EventActor* a = ActiveActor(b.actorSlot);
        const AnimFrame* actorFrame = a ? FrameOf(a->currentAnimation, a->frame) : nullptr;
        const AnimFrame* f = FrameOf(b.animation, b.frame);
        // A balloon whose figure has gone goes with it.
        if (!actorFrame || !f) {
            b.active = 0;
            continue;
        }
        // Placed from the actor's current position and frame offset, so the balloon travels with a
        // walking figure.
        DrawAnimFrame(*f, a->x + actorFrame->offsetX + b.dx, a->y + actorFrame->offsetY + b.dy, false);
        if (!AdvanceFrame(*f, b.frame, b.frameWait)) b.active = 0;
    }
}

// ---- Portrait, overlay, keys and the step's end --------------------------------------------------

void UpdatePortrait() {
    // Hiding the text window hides the portrait too, although EventPortraitShown stays set.
    if (EventPortraitShown && EventTextWindowVisible && IsFace(EventPortraitFace)) {
        const FacePortrait& face = FacePortraits[EventPortraitFace];
        DrawGraphicPart(EventPortraitX, EventPortraitY, face.srcX, face.srcY, face.width, face.height,
                        GraphicSlots[face.graphicSlot], 1, 0);
    }
    // The speed runs from -6 upwards by 1 a frame: the portrait climbs 21 pixels, is back at home
    // after 13 frames, and the 14th would put it 7 too low, which ends the hop at home.
    if (EventPortraitSlideIn) {
        EventPortraitY += EventPortraitCounter;
        EventPortraitCounter++;
        if (EventPortraitY >= PORTRAIT_HOME_Y + 1) {
            EventPortraitY = PORTRAIT_HOME_Y;
            EventPortraitSlideIn = 0;
        }
    }
    // Sinks 1 pixel a frame to 20 below home and stays there until EndStep puts it back.
    if (EventPortraitSlide2) {
        EventPortraitY = PORTRAIT_HOME_Y + EventPortraitCounter;
        EventPortraitCounter++;
        if (EventPortraitY >= PORTRAIT_HOME_Y + 20) {
            EventPortraitY = PORTRAIT_HOME_Y + 20;
            EventPortraitSlide2 = 0;
        }
    }
}

// Holds back only the keys; commands, actors and the countdown go on.
bool ScenePaused() { return TransitionState != TRANSITION_NONE || EventFadeAlpha > 0; }

void ReadAdvanceKey() {
    if (ScenePaused() || !EventTextShown) return;
    ActionInput& in = ActionInputs[0][CONTROL_BLOCK];
    bool down = IsKeyDown(in.keyCode) || (GetJoypadState(1) & in.padMask) != 0;
    if (!down) {
        in.held = in.hold = in.repeat = in.locked = 0;
        return;
    }
    // Stopping at 255 keeps held away from 1 while the key stays down, so the test below passes
    // only in the first frame of a press.
    if (in.held < 255) in.held++;
    if (in.hold < 255) in.hold++;
    if (in.held != 1 || in.locked) return;
    in.locked = 1;
    // The first press shows the whole text and the next one ends the step; locked makes the player
    // let go in between.
    if (!MessageWhollyShown) {
        TextRevealCount = 10000;
        TextRevealForced = 1;
    } else {
        EventStepDone = 1;
    }
}

void EndStep() {
    // Runs after the command, countdown and key, so their request takes effect in this frame.
    // Actors, balloons, picture, window and fade are left alone and carry over into the next step.
    if (EventEnded || !EventStepDone) return;
    StopSlot(SOUND_EVENT_VOICE);
    EventStep++;
    EventStepDone = EventTextShown = EventVoicePlayed = EventSoundPlayed = 0;
    EventPortraitSlid = EventPortraitSlideIn = EventPortraitSlide2 = 0;
    EventPortraitCounter = 0;
    EventAutoAdvance = 0;
    EventPortraitX = PORTRAIT_HOME_X;
    EventPortraitY = PORTRAIT_HOME_Y;
    RestartTextReveal();
}

// Once the scene has handed over, SPACE has nothing left to skip (and must not stop
// the music of the screen that follows).
void ReadSkipKey() {
    if (ScenePaused() || !EventSkipAllowed || EventEnded || ScreenMode != SCREEN_EVENT_SCRIPT) return;
    if (!KeyJustPressed(KEY_SPACE)) return;
    StopSlot(SOUND_BGM);
    StopSlot(SOUND_EVENT_VOICE);
    EventStepDone = 0;
    if (EventScript < 0 || EventScript >= EVENT_SCRIPT_COUNT) return;
    const EventCommand* script = EventScriptTable[EventScript];
    // Uses the script's own first END, so a skip leads to the same place as watching the scene.
    // Its runCondition is not consulted.
    for (int step = 0; step < EVENT_SCRIPT_LENGTH; step++) {
        if (script[step].op == EVENT_OP_END) {
            ActOnEnd(script[step]);
            return;
        }
    }
}

void DrawSceneProp() {
    static const int32_t propX[5] = {0, 424, 344, 384, 464};
    // In script 4 step 26 lies after the first fade to black, so the prop vanishes unseen before
    // the picture changes. Adding or removing commands before that point means changing the 26.
    bool shown = (EventScript >= 1 && EventScript <= 3) || (EventScript == 4 && EventStep <= 26);
    if (!shown) return;
    // The part is cut out anew each frame, so its handle must be deleted each frame or handles
    // would pile up.
    int sub = MakeSubGraphic(propX[EventScript], 240, 40, 32, GraphicSlots[GRAPHIC_DEM]);
    DrawGraphicStretched(458, 186, 538, 250, sub, 0);
    DeleteGraphic(sub);
}

void DrawEventPicture() {
    int sub = MakeSubGraphic(0, 0, 320, 240, GraphicSlots[GRAPHIC_EBG]);
    DrawGraphicStretched(0, 0, 640, 480, sub, DrawTransFlag);
    DeleteGraphic(sub);
}

}   // namespace

void StartEventScript(int32_t script) {
    if (script < 0 || script >= EVENT_SCRIPT_COUNT) return;
    EventScript = script;
    EventStep = EventWaitCounter = EventAutoAdvance = EventFadeAlpha = PrologueRevealY = 0;
    EventPortraitFace = 0;
    EventStepDone = EventEnded = EventActorsMoving = EventTextShown = 0;
    EventVoicePlayed = EventSoundPlayed = EventTextWindowVisible = EventSkipAllowed = 0;
    EventPortraitShown = EventPictureShown = 0;
    for (EventActor& a : EventActors) {
        // Everything but the two animations is cleared; with active at 0 nothing shows until
        // EVENT_OP_CREATE_ACTOR, which sets both of them again.
        EventActor kept{};
        kept.idleAnimation = a.idleAnimation;
        kept.movingAnimation = a.movingAnimation;
        a = kept;
    }
    for (EventBalloon& b : EventBalloons) b = EventBalloon{};
    RestartTextReveal();
}

// The order is the layering: picture, prop and window lie under the text that the command draws,
// and the dimming comes last so that it covers everything. UpdateActors follows the command so
// that a walk starts at once, and EndStep follows everything that can finish a step.
void RunEventScript() {
    MessageWhollyShown = false;
    if (EventPictureShown) DrawEventPicture();
    DrawSceneProp();
    if (EventTextWindowVisible) DrawWindowFrame(196, 336, 51, 14, WINDOW_BROWN);
    RunCurrentCommand();
    UpdateActors();
    UpdateBalloons();
    UpdatePortrait();
    if (EventFadeAlpha >= 1) DimScreen(EventFadeAlpha);
    if (EventAutoAdvance >= 1) {
        EventAutoAdvance--;
        if (EventAutoAdvance == 0) EventStepDone = 1;
    }
    ReadAdvanceKey();
    EndStep();
    ReadSkipKey();
}
