// The ten scenes of the quest mode, command by command. The figures stand on the
// ground line at y 186 (their feet at 250); a figure leaves by walking off the
// screen's edge.
#include "frontend/event_script.h"
#include "shell/sound.h"

#include <initializer_list>

namespace {

constexpr int32_t GROUND = 186;

constexpr void CopyText(char* out, int size, const char* a, const char* b = "", const char* c = "") {
    int n = 0;
    for (const char* part : {a, b, c})
        for (const char* p = part; *p && n < size - 1; p++) out[n++] = *p;
    out[n] = 0;
}

constexpr EventCommand Op(int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
                          uint8_t runCondition = 0) {
    EventCommand c{};
    c.op = op;
    c.a1 = a1;
    c.a2 = a2;
    c.a3 = a3;
    c.a4 = a4;
    c.runCondition = runCondition;
    return c;
}

// A voiced message: face, portrait motion, the voice's name in Data\Voice, the
// text; autoFrames ends it by itself (a speaker who is cut off).
constexpr EventCommand Say(int32_t face, int32_t motion, const char* voice, const char* text,
                           int32_t autoFrames = 0, uint8_t runCondition = 0) {
    EventCommand c = Op(EVENT_OP_MESSAGE, face, motion, autoFrames, 0, runCondition);
    c.hasVoice = 1;
    CopyText(c.path, sizeof c.path, "Data\\Voice\\", voice, ".wav");
    CopyText(c.text, sizeof c.text, text);
    return c;
}

constexpr EventCommand Sound(const char* name) {
    EventCommand c = Op(EVENT_OP_SOUND);
    CopyText(c.path, sizeof c.path, "Data\\Sound\\", name, ".wav");
    return c;
}

constexpr EventCommand Create(int32_t slot, int32_t animation, int32_t x, int32_t y = GROUND) {
    return Op(EVENT_OP_CREATE_ACTOR, animation, x, y, slot);
}
constexpr EventCommand Anims(int32_t slot, int32_t idle, int32_t moving) {
    return Op(EVENT_OP_SET_ACTOR_ANIMS, slot, idle, moving);
}
constexpr EventCommand Move(int32_t slot, int32_t direction, int32_t speed, int32_t frames) {
    return Op(EVENT_OP_MOVE_ACTOR, slot, direction, speed, frames);
}
constexpr EventCommand Jump(int32_t slot, int32_t speed, int32_t landingY = GROUND) {
    return Op(EVENT_OP_JUMP_ACTOR, slot, speed, landingY);
}
constexpr EventCommand FaceLeft(int32_t slot) { return Op(EVENT_OP_FACE_ACTOR, slot, 0); }
constexpr EventCommand FaceRight(int32_t slot) { return Op(EVENT_OP_FACE_ACTOR, slot, 1); }
constexpr EventCommand Pop(int32_t slot, int32_t balloon, int32_t dx = 16, int32_t dy = -44) {
    return Op(EVENT_OP_BALLOON, slot, balloon, dx, dy);
}
constexpr EventCommand Remove(int32_t slot) { return Op(EVENT_OP_REMOVE_ACTOR, slot); }
constexpr EventCommand Wait(int32_t frames, uint8_t runCondition = 0) {
    return Op(EVENT_OP_WAIT, frames, 0, 0, 0, runCondition);
}
constexpr EventCommand Page(int32_t page, int32_t revealFrom) {
    return Op(EVENT_OP_PROLOGUE_PAGE, page, 32, revealFrom, 640);
}
constexpr EventCommand Window(int32_t hidden) { return Op(EVENT_OP_TEXT_WINDOW, hidden); }
constexpr EventCommand Fade(int32_t mode, int32_t step = 0) { return Op(EVENT_OP_FADE, mode, step); }
constexpr EventCommand Music(int32_t track) { return Op(EVENT_OP_BGM, track); }
constexpr EventCommand Picture(int32_t picture) { return Op(EVENT_OP_PICTURE, picture); }
constexpr EventCommand AllowSkip() { return Op(EVENT_OP_ALLOW_SKIP, 1); }
constexpr EventCommand End(int32_t kind, int32_t argument, uint8_t runCondition = 0) {
    return Op(EVENT_OP_END, kind, argument, 0, 0, runCondition);
}

// Faces (see FacePortraits) and figures (see DemoActorAnimFrames).
enum Face : int32_t {
    MERU = 0, MERU_SMILE = 1, MERU_STARTLED = 2, MERU_TROUBLED = 3,
    PIKO = 4, ELDER = 5, TIARA = 6, GALD = 7, TIARA_SMILE = 8, OLGA = 9,
    NOX = 10, NOX_FURIOUS = 11, LUNA = 12, LUNA_ANGRY = 13, CHILD = 14,
};
enum Figure : int32_t {
    F_MERU = 0, F_MERU_WALK = 1, F_MERU_STARTLED = 2, F_MERU_JUMP = 3, F_MERU_CHEER = 4,
    F_MERU_DOWN = 5, F_MERU_CAST = 6, F_PIKO = 7, F_PIKO_DART = 8, F_TIARA = 9, F_TIARA_WALK = 10,
    F_TIARA_STARTLED = 11, F_OLGA = 12, F_OLGA_WALK = 13, F_GALD = 14, F_GALD_WALK = 15, F_NOX = 16,
    F_NOX_FLOAT = 17, F_NOX_LAUGH = 18, F_SLIME = 19, F_SLIME_HOP = 20, F_BIRD = 21, F_BIRD_FLY = 22,
    F_CAT = 23, F_CAT_WALK = 24, F_CHILD = 25, F_CHILD_RUN = 26, F_SPARKLE = 27, F_SMOKE = 28,
    F_CIRCLE = 29, F_WARP = 30, F_CHEST = 31, F_CHEST_OPEN = 32, F_CRYSTAL = 33, F_GATE = 34,
    F_MERU_ASLEEP = 35, F_MERU_WAVE = 36, F_LUNA = 37, F_LUNA_WALK = 38, B_SURPRISE = 39,
    B_QUESTION = 40, B_SONG = 41, B_HEART = 42, B_SWEAT = 43, B_ANGER = 44, F_FLASH = 45,
};
enum Place : int32_t { TOWER = 0, VILLAGE = 1, FOREST = 2, CASTLE = 3, FORTRESS = 4 };

constexpr int32_t UP = ACTOR_DIR_UP, RIGHT = ACTOR_DIR_RIGHT, LEFT = ACTOR_DIR_LEFT, DOWN = ACTOR_DIR_DOWN;
constexpr int32_t STILL = PORTRAIT_STILL, HOP = PORTRAIT_HOP, SINK = PORTRAIT_SINK;

}   // namespace

constinit const EventCommand EventScripts[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH] = {
    // 0: the morning after the theft, in the tower. Reached from the prologue
    // without a wipe, so it opens under black.
    {
        Fade(FADE_BLACK_NOW),
        Wait(40),
        Picture(TOWER),
        Create(0, F_OLGA, 420),
        FaceLeft(0),
        Create(1, F_MERU_ASLEEP, 180),
        Create(2, F_PIKO, 250, 140),
        Music(BGM_KAIWA),
        Fade(FADE_FROM_BLACK, 8),
        AllowSkip(),
        Say(OLGA, STILL, "Q1_OLG_01", "メル！　いつまで寝ているんだい。"),
        Pop(1, B_SURPRISE),
        Anims(1, F_MERU_STARTLED, F_MERU_WALK),
        Jump(1, -6),
        Wait(30),
        Anims(1, F_MERU, F_MERU_WALK),
        Say(MERU_STARTLED, HOP, "Q1_MEL_01", "ひゃっ！？　オ、オルガ先生！"),
        Say(PIKO, STILL, "Q1_PIC_01", "だから起こしたのに。↓メル、たいへんなんだよ！"),
        Say(OLGA, STILL, "Q1_OLG_02", "国じゅうの星晶が、ゆうべ一晩で消えてしまった。↓魔導師ノクスのしわざだよ。"),
        Say(MERU_TROUBLED, SINK, "Q1_MEL_02", "そんな……。星晶がなくなったら、↓この国の光も消えてしまいます！"),
        Say(OLGA, STILL, "Q1_OLG_03", "そこで、おまえの出番というわけさ。↓星晶の光を追えるのは、", 100),
        Say(MERU_STARTLED, HOP, "Q1_MEL_03", "わ、わたしですか！？↓まだブロックもうまく作れないのに！"),
        Pop(0, B_SWEAT),
        Say(OLGA, STILL, "Q1_OLG_04", "だからこそ、今から修行場でおさらいだよ。↓作って、こわして、道をひらく。それだけさ。"),
        Move(2, RIGHT, 2, 20),
        Say(PIKO, STILL, "Q1_PIC_02", "ぼくもついて行くよ！　道案内はまかせて。", 0, 1),
        Pop(1, B_SONG),
        Anims(1, F_MERU_CHEER, F_MERU_WALK),
        Say(MERU_SMILE, HOP, "Q1_MEL_04", "……うん。やってみる！"),
        Anims(1, F_MERU, F_MERU_WALK),
        FaceLeft(1),
        FaceLeft(2),
        Move(1, LEFT, 4, 70),
        Move(2, LEFT, 5, 70),
        Wait(10, 1),
        Window(1),
        Fade(FADE_TO_BLACK, 8),
        End(EVENT_END_START_QUEST, 0),
    },
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    // 8: the prologue, on the first play only; it cannot be skipped.
    {
        Music(-1),
        Picture(-1),
        Wait(80),
        Music(BGM_ZERIN_G),
        Page(0, 0),
        Page(1, 0),
        Page(2, 0),
        Page(3, 200),
        Wait(40),
        Music(-1),
        End(EVENT_END_NEXT_SCRIPT, 0),
    },
    {},
};
