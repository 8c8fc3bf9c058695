// The scripted scenes: a small interpreter of constant command lists that runs as
// its own screen (actors, balloons, a portrait, voiced messages, fades, music,
// pictures and the prologue pages).
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

constexpr int EVENT_SCRIPT_COUNT = 10;
constexpr int EVENT_SCRIPT_LENGTH = 192;
constexpr int EVENT_ACTOR_COUNT = 32;
constexpr int EVENT_BALLOON_COUNT = 8;
constexpr int DEMO_ANIM_COUNT = 46;
constexpr int DEMO_ANIM_FRAMES = 12;
constexpr int FACE_PORTRAIT_COUNT = 20;
constexpr int PROLOGUE_PAGE_COUNT = 4;
constexpr int PROLOGUE_LINE_COUNT = 7;
constexpr int PROLOGUE_LINE_SIZE = 64;
constexpr int EVENT_PICTURE_COUNT = 5;
constexpr int32_t PORTRAIT_HOME_X = 20;
constexpr int32_t PORTRAIT_HOME_Y = 304;

enum EventOp : int32_t {
    EVENT_OP_MESSAGE = 0,
    EVENT_OP_SOUND = 1,
    EVENT_OP_CREATE_ACTOR = 2,
    EVENT_OP_SET_ACTOR_ANIMS = 3,
    EVENT_OP_MOVE_ACTOR = 4,
    EVENT_OP_JUMP_ACTOR = 5,
    EVENT_OP_FACE_ACTOR = 6,
    EVENT_OP_BALLOON = 7,
    EVENT_OP_REMOVE_ACTOR = 8,
    EVENT_OP_WAIT = 9,
    EVENT_OP_PROLOGUE_PAGE = 10,
    EVENT_OP_SET_PORTRAIT = 11,
    EVENT_OP_SLIDE_PORTRAIT = 12,
    EVENT_OP_TEXT_WINDOW = 13,
    EVENT_OP_FADE = 14,
    EVENT_OP_BGM = 15,
    EVENT_OP_PICTURE = 16,
    EVENT_OP_ALLOW_SKIP = 17,
    EVENT_OP_END = 18,
};
constexpr int EVENT_OP_COUNT = 19;

enum ActorDirection : int32_t {
    ACTOR_DIR_UP = 0,
    ACTOR_DIR_RIGHT = 1,
    ACTOR_DIR_LEFT = 2,
    ACTOR_DIR_DOWN = 3,
};

enum EventFadeMode : int32_t {
    FADE_TO_BLACK = 0,
    FADE_FROM_BLACK = 1,
    FADE_BLACK_NOW = 2,
    FADE_CLEAR_NOW = 3,
};

enum PortraitMotion : int32_t {
    PORTRAIT_STILL = 0,
    PORTRAIT_HOP = 1,
    PORTRAIT_SINK = 2,
};

enum EventEndKind : int32_t {
    EVENT_END_START_QUEST = 0,
    EVENT_END_MAIN_MENU = 2,
    EVENT_END_NEXT_SCRIPT = 3,
    EVENT_END_ENDING = 4,
};

struct EventCommand {
    int32_t op;            // EventOp
    int32_t a1;
    int32_t a2;
    int32_t a3;
    int32_t a4;
    uint8_t runCondition;  // 1: waits until no actor moved in the previous frame
    uint8_t hasVoice;      // 1: a message plays path as its voice
    char path[64];         // voice or sound file, relative to the program folder
    char text[258];        // Shift-JIS; "↓" breaks the line
};

// A command with its arguments; its path and text start empty.
constexpr EventCommand MakeEventCommand(int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0,
                                        int32_t a4 = 0, uint8_t runCondition = 0) {
    EventCommand c{};
    c.op = op;
    c.a1 = a1;
    c.a2 = a2;
    c.a3 = a3;
    c.a4 = a4;
    c.runCondition = runCondition;
    return c;
}

struct EventActor {
    uint8_t active;
    int32_t x;
    int32_t y;
    int32_t currentAnimation;   // DemoActorAnimFrames index, -1 draws nothing
    int32_t idleAnimation;
    int32_t movingAnimation;
    int32_t frame;
    int32_t frameWait;
    uint8_t mirrored;           // 1: the left-facing pose below the frame
    int32_t direction;          // ActorDirection
    int32_t speed;
    int32_t moveFramesLeft;
    uint8_t jumping;
    int32_t landingY;
    int32_t gravityTick;        // 0..4
    int32_t verticalSpeed;      // negative upwards, at most 4
};

struct EventBalloon {
    uint8_t active;
    int32_t actorSlot;
    int32_t animation;          // -1 draws nothing
    int32_t frame;
    int32_t frameWait;
    int32_t dx;
    int32_t dy;
};

struct FacePortrait {
    int32_t graphicSlot;
    int32_t srcX;
    int32_t srcY;
    int32_t width;
    int32_t height;
};

// ---- Constant content ---------------------------------------------------------------
extern const EventCommand EventScripts[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH];
extern const AnimFrame DemoActorAnimFrames[DEMO_ANIM_COUNT][DEMO_ANIM_FRAMES];
extern const FacePortrait FacePortraits[FACE_PORTRAIT_COUNT];
extern const char ProloguePages[PROLOGUE_PAGE_COUNT][PROLOGUE_LINE_COUNT][PROLOGUE_LINE_SIZE];
// The scripts the player reads: EventScripts, unless a test puts its own in.
extern const EventCommand (*EventScriptTable)[EVENT_SCRIPT_LENGTH];

// ---- Scene state ----------------------------------------------------------------------
extern int32_t EventScript;
extern int32_t EventStep;
extern uint8_t EventStepDone;
extern uint8_t EventEnded;
extern uint8_t EventActorsMoving;
extern uint8_t EventTextShown;
extern int32_t EventAutoAdvance;
extern uint8_t EventVoicePlayed;
extern uint8_t EventSoundPlayed;
extern int32_t EventWaitCounter;
extern int32_t EventFadeAlpha;
extern uint8_t EventPictureShown;
extern uint8_t EventTextWindowVisible;
extern uint8_t EventSkipAllowed;
extern int32_t PrologueRevealY;
extern uint8_t EventPortraitShown;
extern int32_t EventPortraitFace;
extern int32_t EventPortraitX;
extern int32_t EventPortraitY;
extern uint8_t EventPortraitSlid;
extern uint8_t EventPortraitSlideIn;
extern uint8_t EventPortraitSlide2;
extern int32_t EventPortraitCounter;
extern EventActor EventActors[EVENT_ACTOR_COUNT];
extern EventBalloon EventBalloons[EVENT_BALLOON_COUNT];

// Prepares script 0..9 (another value changes nothing); the caller switches to the
// scene's screen.
void StartEventScript(int32_t script);
// One frame of the scene screen.
void RunEventScript();
