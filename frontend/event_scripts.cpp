// The ten scenes of the quest mode, command by command. The figures stand on the
// ground line at y 186 (their feet at 250); a figure leaves by walking off the
// screen's edge.
#include "frontend/event_script.h"
#include "shell/sound.h"

#include <initializer_list>

namespace {

// Builds the table of scenes at compile time, one helper call for each command. A helper packs its
// arguments into the numbered fields that the scene player reads for that op, so its argument
// order can differ from the command's; CopyText joins the file names and texts into the fixed
// arrays. The enums name indexes into the face, figure and picture tables. A scene sets its
// picture and figures first, lets them speak and move, and closes with End, which hands over to a
// quest, another script or the ending.
constexpr int32_t GROUND = 186;

// Joins up to three strings into a fixed array, cutting off whatever goes beyond size - 1 so that
// the closing zero has room; size must be at least 1. The cut counts bytes, so an overlong text
// could lose half of a two-byte character. It raises no error, so keep the lengths in mind when
// adding lines.
constexpr void CopyText(char* out, int size, const char* a, const char* b = "", const char* c = "") {
    int n = 0;
    for (const char* part : {a, b, c})
        for (const char* p = part; *p && n < size - 1; p++) out[n++] = *p;
    out[n] = 0;
}

// A voiced message: face, portrait motion, the voice's name in Data\Voice, the
// text; autoFrames ends it by itself (a speaker who is cut off).
constexpr EventCommand Say(int32_t face, int32_t motion, const char* voice, const char* text,
                           int32_t autoFrames = 0, uint8_t runCondition = 0) {
    // The face goes to a1, the motion to a2 and autoFrames to a3; a4 has no use in a message. With
    // autoFrames at 0 the message waits for the advance key. With 100 it also ends by itself after
    // 100 frames, whether or not the text was read.
    EventCommand c = MakeEventCommand(EVENT_OP_MESSAGE, face, motion, autoFrames, 0, runCondition);
    // Without this flag the player would ignore the path and show the message silently.
    c.hasVoice = 1;
    // The folder takes 11 characters and the ending 4, so in a path of 64 with its closing zero
    // the name may have up to 48. "Q1_OLG_01" gives 24 characters in all.
    CopyText(c.path, sizeof c.path, "Data\\Voice\\", voice, ".wav");
    // At most 257 bytes fit, which is 128 two-byte characters, and each line break mark counts as
    // one of them.
    CopyText(c.text, sizeof c.text, text);
    return c;
}

// The step ends in the frame that starts the sound, so the next command does not wait for the
// sound to finish. Placed before a Create or a Move, it begins together with what is seen.
constexpr EventCommand Sound(const char* name) {
    EventCommand c = MakeEventCommand(EVENT_OP_SOUND);
    CopyText(c.path, sizeof c.path, "Data\\Sound\\", name, ".wav");
    return c;
}

// The slot comes first here but travels in a4, while the animation, x and y fill a1 to a3. Later
// commands address the figure by this slot. Reusing a slot replaces the figure in it, as scene 4
// does with the flash in slot 3; a slot of -1 would take the first free one.
constexpr EventCommand Create(int32_t slot, int32_t animation, int32_t x, int32_t y = GROUND) {
    return MakeEventCommand(EVENT_OP_CREATE_ACTOR, animation, x, y, slot);
}
// Needs an active actor, so it must come after Create. A figure that walks without it keeps its
// standing animation, as the companion does in several scenes. Scenes also use it to change a pose
// in mid-talk and later to put the usual pair back.
constexpr EventCommand Anims(int32_t slot, int32_t idle, int32_t moving) {
    return MakeEventCommand(EVENT_OP_SET_ACTOR_ANIMS, slot, idle, moving);
}
// The distance is speed times frames: Move(2, RIGHT, 2, 20) takes the companion of scene 0 from x
// 250 to 290. The step ends at once, so several figures can walk together; a following command
// with runCondition 1 waits for them all. To leave the screen the distance must exceed the
// figure's x: 4 x 70 = 280 takes the heroine from 180 to -100.
constexpr EventCommand Move(int32_t slot, int32_t direction, int32_t speed, int32_t frames) {
    return MakeEventCommand(EVENT_OP_MOVE_ACTOR, slot, direction, speed, frames);
}
// The speed is negative for upwards, and its size decides the height: -5 rises 4 x 5 + 5 x (4 + 3
// + 2 + 1) = 70 pixels. landingY is where the fall stops, so it should be the figure's own
// standing height. runCondition does not wait for a jump; use Wait for that.
constexpr EventCommand Jump(int32_t slot, int32_t speed, int32_t landingY = GROUND) {
    return MakeEventCommand(EVENT_OP_JUMP_ACTOR, slot, speed, landingY);
}
// Facing is separate from walking, so a figure leaving to the left needs this before its Move. It
// lasts until FaceRight or a new Create in the slot.
constexpr EventCommand FaceLeft(int32_t slot) { return MakeEventCommand(EVENT_OP_FACE_ACTOR, slot, 0); }
// Create already leaves a figure facing right, so this is needed only to turn one back.
constexpr EventCommand FaceRight(int32_t slot) { return MakeEventCommand(EVENT_OP_FACE_ACTOR, slot, 1); }
// The offset counts from where the figure's frame is drawn, and the balloon follows the figure.
// The defaults suit the standing people; the cat in scene 1 passes 24 and -36 instead. The balloon
// comes from the same animation table as the figures, and without an active figure in the slot
// nothing appears.
constexpr EventCommand Pop(int32_t slot, int32_t balloon, int32_t dx = 16, int32_t dy = -44) {
    return MakeEventCommand(EVENT_OP_BALLOON, slot, balloon, dx, dy);
}
// Takes effect in the same frame, and a balloon over the figure goes with it. The slot is then
// free, which scene 4 uses to fill slots 0 to 2 anew for each place.
constexpr EventCommand Remove(int32_t slot) { return MakeEventCommand(EVENT_OP_REMOVE_ACTOR, slot); }
// With runCondition 1 the count starts only when no figure walks any more, so Wait(10, 1) means
// the end of the walks and then 10 frames more. Without it the count runs while they walk.
constexpr EventCommand Wait(int32_t frames, uint8_t runCondition = 0) {
    return MakeEventCommand(EVENT_OP_WAIT, frames, 0, 0, 0, runCondition);
}
// Puts the first line at y 32 and the seventh at 32 + 6 x 64 = 416, and lets the cover run to 640.
// From 0 a page takes 320 frames. From 200 the cover jumps to 202 after the first frame and the
// page takes 220, which suits a page whose upper lines are empty or may appear at once.
constexpr EventCommand Page(int32_t page, int32_t revealFrom) {
    return MakeEventCommand(EVENT_OP_PROLOGUE_PAGE, page, 32, revealFrom, 640);
}
// 1 hides the window and 0 shows it. The scenes only ever hide it, because the next message brings
// it back by itself. The portrait is not drawn while the window is hidden.
constexpr EventCommand Window(int32_t hidden) { return MakeEventCommand(EVENT_OP_TEXT_WINDOW, hidden); }
// The step is the change of blackness per frame and is read only by the two gradual modes; 8 makes
// a fade of 32 frames. Left at 0 in a gradual mode, it makes the command pass without changing
// anything. The next command runs only when the fade is complete.
constexpr EventCommand Fade(int32_t mode, int32_t step = 0) { return MakeEventCommand(EVENT_OP_FADE, mode, step); }
// -1 stops the music. A track plays on in a loop across the following steps until another Music or
// the end of the scene's music elsewhere.
constexpr EventCommand Music(int32_t track) { return MakeEventCommand(EVENT_OP_BGM, track); }
// Takes a Place, or -1 for no picture, as in the prologue. To change the place within a scene,
// fade to black first and remove the old figures, since the picture changes at once and the
// figures stay.
constexpr EventCommand Picture(int32_t picture) { return MakeEventCommand(EVENT_OP_PICTURE, picture); }
// SPACE has no effect before this command has run, so its place in the script decides how early
// the scene can be skipped. Scene 8 leaves it out and so must be watched to its end.
constexpr EventCommand AllowSkip() { return MakeEventCommand(EVENT_OP_ALLOW_SKIP, 1); }
// The argument depends on the kind: the quest for EVENT_END_START_QUEST, the script for
// EVENT_END_NEXT_SCRIPT, and unused for the ending. A runCondition of 1 lets the last walks finish
// first, as in scene 7, which has no Wait before its End. A skip goes straight to this command and
// ignores the condition.
constexpr EventCommand End(int32_t kind, int32_t argument, uint8_t runCondition = 0) {
    return MakeEventCommand(EVENT_OP_END, kind, argument, 0, 0, runCondition);
}

// Faces (see FacePortraits) and figures (see DemoActorAnimFrames).
enum Face : int32_t {
    // The numbers are positions in FacePortraits, so the two must be changed together. The table
    // holds 20 faces, of which 0 to 14 have names here; a message with a number outside the table
    // keeps the portrait of the message before.
    MERU = 0, MERU_SMILE = 1, MERU_STARTLED = 2, MERU_TROUBLED = 3,
    PIKO = 4, ELDER = 5, TIARA = 6, GALD = 7, TIARA_SMILE = 8, OLGA = 9,
    NOX = 10, NOX_FURIOUS = 11, LUNA = 12, LUNA_ANGRY = 13, CHILD = 14,
};
// Figures and balloons share one table, so their numbers must not overlap: the B_ names take 39 to
// 44 and F_FLASH the last place, 45. A new entry needs DEMO_ANIM_COUNT raised as well, or the
// player refuses its number and the Create or Pop does nothing.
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
// The number passed to Picture. The five values fill the range 0 to EVENT_PICTURE_COUNT - 1; a
// number beyond it leaves the old picture standing.
enum Place : int32_t { TOWER = 0, VILLAGE = 1, FOREST = 2, CASTLE = 3, FORTRESS = 4 };

// Short forms that keep the rows of the table readable; RIGHT adds to x and DOWN adds to y.
constexpr int32_t UP = ACTOR_DIR_UP, RIGHT = ACTOR_DIR_RIGHT, LEFT = ACTOR_DIR_LEFT, DOWN = ACTOR_DIR_DOWN;
// HOP returns to rest by itself, while SINK keeps the portrait 20 pixels lower until the message
// ends.
constexpr int32_t STILL = PORTRAIT_STILL, HOP = PORTRAIT_HOP, SINK = PORTRAIT_SINK;

}   // namespace

// constinit makes the compiler build the whole table, so it is ready before any code runs. Unused
// places of the 192 are all zero, and op 0 is a message, so a script without an End would run into
// empty messages: close each one with End. The row number is the script number: the prologue in
// row 8 continues with row 0, and DrawSceneProp goes by rows 1 to 4. The quest number matches the
// row in rows 0 to 6, but row 9 starts quest 7.
constinit const EventCommand EventScripts[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH] = {
    // 0: the morning after the theft, in the tower. Reached from the prologue
    // without a wipe, so it opens under black.
    {
        Fade(FADE_BLACK_NOW),
        Wait(40),
        Picture(TOWER),
        Create(0, F_MERU_ASLEEP, 180),
        Create(1, F_OLGA, 420),
        FaceLeft(1),
        Create(2, F_PIKO, 250, 140),
        Music(BGM_KAIWA),
        Fade(FADE_FROM_BLACK, 8),
        AllowSkip(),
        Say(OLGA, STILL, "Q1_OLG_01", "メル！　いつまで寝ているんだい。"),
        Pop(0, B_SURPRISE),
        Anims(0, F_MERU_STARTLED, F_MERU_WALK),
        Jump(0, -6),
        Wait(30),
        Anims(0, F_MERU, F_MERU_WALK),
        Say(MERU_STARTLED, HOP, "Q1_MEL_01", "ひゃっ！？　オ、オルガ先生！"),
        Say(PIKO, STILL, "Q1_PIC_01", "だから起こしたのに。↓メル、たいへんなんだよ！"),
        Say(OLGA, STILL, "Q1_OLG_02", "国じゅうの星晶が、ゆうべ一晩で消えてしまった。↓魔導師ノクスのしわざだよ。"),
        Say(MERU_TROUBLED, SINK, "Q1_MEL_02", "そんな……。星晶がなくなったら、↓この国の光も消えてしまいます！"),
        Say(OLGA, STILL, "Q1_OLG_03", "そこで、おまえの出番というわけさ。↓星晶の光を追えるのは、", 100),
        Say(MERU_STARTLED, HOP, "Q1_MEL_03", "わ、わたしですか！？↓まだブロックもうまく作れないのに！"),
        Pop(1, B_SWEAT),
        Say(OLGA, STILL, "Q1_OLG_04", "だからこそ、今から修行場でおさらいだよ。↓作って、こわして、道をひらく。それだけさ。"),
        Move(2, RIGHT, 2, 20),
        Say(PIKO, STILL, "Q1_PIC_02", "ぼくもついて行くよ！　道案内はまかせて。", 0, 1),
        Pop(0, B_SONG),
        Anims(0, F_MERU_CHEER, F_MERU_WALK),
        Say(MERU_SMILE, HOP, "Q1_MEL_04", "……うん。やってみる！"),
        Anims(0, F_MERU, F_MERU_WALK),
        FaceLeft(0),
        FaceLeft(2),
        Move(0, LEFT, 4, 70),
        Move(2, LEFT, 5, 70),
        Wait(10, 1),
        Window(1),
        Fade(FADE_TO_BLACK, 8),
        End(EVENT_END_START_QUEST, 0),
    },
    // 1: the village has lost the crystal of its well.
    {
        Picture(VILLAGE),
        Create(0, F_MERU, 120),
        Create(1, F_PIKO, 180, 130),
        Create(2, F_CHILD, 380),
        Create(3, F_CAT, 250),
        Anims(0, F_MERU, F_MERU_WALK),
        Anims(1, F_PIKO, F_PIKO_DART),
        Anims(2, F_CHILD, F_CHILD_RUN),
        FaceLeft(2),
        Wait(40),
        Music(BGM_KAIWA),
        AllowSkip(),
        Say(CHILD, STILL, "Q2_KID_01", "あっ、魔法塔のおねえちゃんだ！"),
        Move(2, LEFT, 3, 30),
        Say(CHILD, HOP, "Q2_KID_02", "たいへんなの！　井戸の星晶がなくなって、↓スライムがいっぱい出てきたの！", 0, 1),
        Pop(0, B_SURPRISE),
        Say(MERU_STARTLED, HOP, "Q2_MEL_01", "この村の星晶も！？"),
        Say(PIKO, STILL, "Q2_PIC_01", "星晶の光がなくなると、↓魔物たちが元気になっちゃうんだ。"),
        Pop(3, B_SWEAT, 24, -36),
        Say(CHILD, SINK, "Q2_KID_03", "おばあちゃんが、↓北の畑にひかるものが落ちていったって……", 120),
        Say(MERU, STILL, "Q2_MEL_02", "北の畑だね。まかせて、見てくるよ！"),
        Pop(2, B_HEART),
        Say(CHILD, HOP, "Q2_KID_04", "ほんと！？　ありがとう、おねえちゃん！"),
        Wait(30),
        Say(PIKO, STILL, "Q2_PIC_02", "スライムはブロックでふさいで進むといいよ。↓ぶつかると痛いからね！"),
        Say(MERU_SMILE, HOP, "Q2_MEL_03", "うん。行こう、ピコ！"),
        Sound("SE_WING"),
        Move(1, RIGHT, 6, 90),
        Move(0, RIGHT, 4, 140),
        Wait(20, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 1),
    },
    // 2: a knight lost in the forest, and a bird with a shard.
    {
        Picture(FOREST),
        Create(0, F_MERU, 80),
        Create(1, F_PIKO, 140, 130),
        Create(2, F_GALD, 360),
        Create(3, F_BIRD, 466, 130),
        Anims(2, F_GALD, F_GALD_WALK),
        Anims(3, F_BIRD, F_BIRD_FLY),
        FaceLeft(2),
        FaceLeft(3),
        Wait(40),
        Music(BGM_KAIWA),
        AllowSkip(),
        Say(GALD, STILL, "Q3_GAL_01", "む、そこの者！　あやしい者ではないな？"),
        Pop(0, B_SWEAT),
        Say(MERU_TROUBLED, STILL, "Q3_MEL_01", "あ、あやしくないです！↓魔法塔の見習い術士、メルです。"),
        Say(GALD, STILL, "Q3_GAL_02", "魔法塔の……。これは失礼した。↓私は王国騎士団のガルド。"),
        Say(GALD, SINK, "Q3_GAL_03", "星晶をさがして森に入ったのだが、↓はずかしながら、道に迷ってしまってな。"),
        Say(PIKO, HOP, "Q3_PIC_01", "騎士さまが迷子！？"),
        Pop(2, B_ANGER),
        Say(GALD, STILL, "Q3_GAL_04", "こほん。……この森は、木々が勝手に道を", 100),
        Sound("SE_WING"),
        Move(3, UP, 4, 50),
        Pop(0, B_SURPRISE),
        Say(MERU_STARTLED, HOP, "Q3_MEL_02", "あっ、鳥さんが！", 0, 1),
        Say(PIKO, STILL, "Q3_PIC_02", "あの鳥、星晶のかけらをくわえてたよ！↓森の奥へ飛んでいった！"),
        Say(GALD, STILL, "Q3_GAL_05", "よし、メル殿。↓道をひらくのは君の魔法にまかせよう。"),
        Say(MERU_SMILE, HOP, "Q3_MEL_03", "はい！　ブロックで道をつくります！"),
        Move(0, RIGHT, 4, 150),
        Move(1, RIGHT, 6, 100),
        Wait(20),
        FaceRight(2),
        Move(2, RIGHT, 3, 100),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 2),
    },
    // 3: the queen's hall, and monsters from the crystal chamber below.
    {
        Picture(CASTLE),
        Create(0, F_MERU, 140),
        Create(1, F_PIKO, 200, 130),
        Create(2, F_GALD, 40),
        Create(3, F_TIARA, 390),
        Anims(3, F_TIARA, F_TIARA_WALK),
        FaceLeft(3),
        Wait(40),
        Music(BGM_KAIWA),
        AllowSkip(),
        Say(GALD, STILL, "Q4_GAL_01", "陛下、森の星晶のかけらを↓メル殿がとりもどしてくれました。"),
        Say(TIARA, STILL, "Q4_TIA_01", "ようこそ、小さな術士さん。↓わたくしがこの国の女王、ティアラです。"),
        Pop(0, B_SWEAT),
        Say(MERU_TROUBLED, SINK, "Q4_MEL_01", "じょ、女王さま……！↓お、お目にかかれて光栄です！"),
        Say(TIARA_SMILE, STILL, "Q4_TIA_02", "ふふ、そんなにかたくならないで。"),
        Say(TIARA, STILL, "Q4_TIA_03", "でも、かけらだけでは足りないのです。↓城の地下の、星晶の間から", 120),
        Sound("SE_APPEAR"),
        Create(4, F_SLIME, 560),
        Anims(4, F_SLIME, F_SLIME_HOP),
        FaceLeft(4),
        Pop(3, B_SURPRISE),
        Say(GALD, HOP, "Q4_GAL_02", "魔物だ！　陛下、おさがりください！"),
        Move(4, LEFT, 2, 40),
        Say(PIKO, HOP, "Q4_PIC_01", "地下から魔物があふれてきてる！", 0, 1),
        Say(MERU, STILL, "Q4_MEL_02", "わたしが地下へ行きます。↓星晶の間を、取りもどしてきます！"),
        Say(TIARA, STILL, "Q4_TIA_04", "……わかりました。↓どうか気をつけて、メル。"),
        Jump(4, -5),
        FaceRight(4),
        Move(4, RIGHT, 4, 40),
        Say(MERU_SMILE, HOP, "Q4_MEL_03", "行ってきます！"),
        Move(0, RIGHT, 5, 110),
        Move(1, RIGHT, 6, 90),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 3),
    },
    // 4: the forest altar, the tower, then the queen's hall.
    {
        Picture(FOREST),
        Create(0, F_MERU, 200),
        Create(1, F_PIKO, 260, 130),
        Create(2, F_CRYSTAL, 474, 130),
        Anims(0, F_MERU, F_MERU_WALK),
        FaceRight(0),
        Wait(40),
        Music(BGM_KAIWA),
        AllowSkip(),
        Say(PIKO, HOP, "Q5_PIC_01", "あった！　森の祭壇の星晶だよ！"),
        Move(0, RIGHT, 2, 60),
        Say(MERU_SMILE, STILL, "Q5_MEL_01", "これでみっつめ……。↓少しずつ、光が戻ってきてるね。", 0, 1),
        Sound("SE_WARP"),
        Create(3, F_FLASH, 400),
        Create(4, F_LUNA, 400),
        Pop(0, B_SURPRISE),
        Say(LUNA, STILL, "Q5_LUN_01", "ごくろうさま、見習いさん。↓その星晶、わたしがいただくわ。"),
        Say(MERU_STARTLED, HOP, "Q5_MEL_02", "だ、だれ！？"),
        Say(LUNA, STILL, "Q5_LUN_02", "わたしはルゥナ。ノクスさまの", 100),
        Remove(2),
        Sound("SE_WARP"),
        Create(3, F_FLASH, 400),
        Remove(4),
        Say(MERU_TROUBLED, SINK, "Q5_MEL_03", "星晶が……！　待って！"),
        Fade(FADE_TO_BLACK, 8),
        Window(1),
        Remove(0),
        Remove(1),
        Picture(TOWER),
        Create(0, F_MERU, 160),
        Create(1, F_PIKO, 220, 130),
        Create(2, F_OLGA, 400),
        FaceLeft(2),
        Fade(FADE_FROM_BLACK, 8),
        Say(OLGA, STILL, "Q5_OLG_01", "ルゥナ……。ノクスが連れている、↓腕のいい術士の娘だね。"),
        Say(MERU_TROUBLED, STILL, "Q5_MEL_04", "あの子も、ブロックを使っていました。"),
        Say(OLGA, SINK, "Q5_OLG_02", "ノクスはもともと、この塔の術士だったのさ。↓星晶の力にとりつかれるまではね。"),
        Pop(1, B_QUESTION),
        Say(PIKO, STILL, "Q5_PIC_02", "ノクスのお城は、北の山の上だよね。↓どうやって行くの？"),
        Say(OLGA, STILL, "Q5_OLG_03", "山道は、王家の許しがないと通れない。↓女王さまにお願いしておいで。"),
        Say(MERU, HOP, "Q5_MEL_05", "はい、先生！"),
        Fade(FADE_TO_BLACK, 8),
        Window(1),
        Remove(0),
        Remove(1),
        Remove(2),
        Picture(CASTLE),
        Create(0, F_MERU, 160),
        Create(1, F_PIKO, 220, 130),
        Create(2, F_TIARA, 400),
        Create(3, F_GALD, 500),
        FaceLeft(2),
        FaceLeft(3),
        Fade(FADE_FROM_BLACK, 8),
        Say(TIARA, STILL, "Q5_TIA_01", "話はオルガから聞きました。↓北の山道を通る許しをあたえます。"),
        Say(GALD, STILL, "Q5_GAL_01", "山道には魔物が多い。↓くれぐれも油断めさるな。"),
        Say(TIARA_SMILE, HOP, "Q5_TIA_02", "それから……これを。↓わたくしの、羽根のお守りです。"),
        Pop(0, B_HEART),
        Say(MERU_SMILE, HOP, "Q5_MEL_06", "ありがとうございます！↓かならず戻ります！"),
        FaceLeft(0),
        FaceLeft(1),
        Move(0, LEFT, 4, 60),
        Move(1, LEFT, 5, 60),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 4),
    },
    // 5: the sorcerer at his fortress gate.
    {
        Picture(FORTRESS),
        Create(0, F_MERU, 100),
        Create(1, F_PIKO, 160, 130),
        Anims(0, F_MERU, F_MERU_WALK),
        FaceRight(0),
        Wait(40),
        Music(BGM_BOSS),
        AllowSkip(),
        Say(PIKO, STILL, "Q6_PIC_01", "ここがノクスのお城……。↓空気がひんやりしてる。"),
        Say(MERU_TROUBLED, SINK, "Q6_MEL_01", "こわくない、こわくない……。"),
        Sound("SE_APPEAR"),
        Create(2, F_SMOKE, 400),
        Create(3, F_NOX, 400),
        Anims(3, F_NOX, F_NOX_FLOAT),
        FaceLeft(3),
        Pop(0, B_SURPRISE),
        Say(NOX, STILL, "Q6_NOX_01", "よく来たな、塔の小娘。"),
        Say(MERU_STARTLED, HOP, "Q6_MEL_02", "魔導師ノクス……！"),
        Anims(3, F_NOX_LAUGH, F_NOX_FLOAT),
        Say(NOX, STILL, "Q6_NOX_02", "星晶の光は、ひとりじめしてこそ美しい。↓この国の光は、すべて我がものだ。"),
        Anims(3, F_NOX, F_NOX_FLOAT),
        Say(MERU, STILL, "Q6_MEL_03", "光は、みんなのものです！↓星晶を返してください！"),
        Say(NOX_FURIOUS, HOP, "Q6_NOX_03", "ならば我が城をこえてみるがいい。↓ブロックひとつで何ができるか", 120),
        Sound("SE_WARP"),
        Create(2, F_FLASH, 400),
        Remove(3),
        Say(PIKO, HOP, "Q6_PIC_02", "消えちゃった！"),
        Say(MERU, STILL, "Q6_MEL_04", "……行こう、ピコ。↓ここまで来たら、前に進むだけだよ。"),
        Move(0, RIGHT, 4, 150),
        Move(1, RIGHT, 5, 120),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 5),
    },
    // 6: the queen comes along for the last climb.
    {
        Picture(CASTLE),
        Create(0, F_MERU, 140),
        Create(1, F_PIKO, 200, 130),
        Create(2, F_TIARA, 400),
        Create(3, F_GALD, 40),
        Anims(2, F_TIARA, F_TIARA_WALK),
        FaceLeft(2),
        Wait(40),
        Music(BGM_QUEEN),
        AllowSkip(),
        Say(GALD, STILL, "Q7_GAL_01", "メル殿が城の門をやぶったと聞き、↓陛下がじきじきに来られたぞ。"),
        Say(TIARA, STILL, "Q7_TIA_01", "メル。ここから先は、わたくしも行きます。"),
        Pop(0, B_SURPRISE),
        Say(MERU_STARTLED, HOP, "Q7_MEL_01", "女王さまが！？　あぶないです！"),
        Say(TIARA_SMILE, STILL, "Q7_TIA_02", "ふふ。わたくしも昔は、↓塔でブロックを学んだのですよ。"),
        Say(PIKO, HOP, "Q7_PIC_01", "ええっ！　女王さまも術士だったの！？"),
        Move(2, LEFT, 2, 40),
        Say(TIARA, STILL, "Q7_TIA_03", "ノクスは、わたくしと同じ師のもとで↓学んだ人。止めるのは、わたくしのつとめです。", 0, 1),
        Say(MERU, STILL, "Q7_MEL_02", "……わかりました。↓いっしょに、光をとりもどしましょう！"),
        Pop(2, B_SONG),
        Say(GALD, SINK, "Q7_GAL_02", "陛下をたのむぞ、メル殿。↓私はここで、門を守る。"),
        FaceRight(2),
        Move(0, RIGHT, 4, 140),
        Move(1, RIGHT, 5, 120),
        Move(2, RIGHT, 4, 100),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 6),
    },
    // 7: the light is back in the village; the heroine runs off to go on learning.
    {
        Picture(VILLAGE),
        Create(0, F_MERU, 200),
        Create(1, F_PIKO, 260, 130),
        Create(2, F_TIARA, 380),
        Create(3, F_CHILD, 470),
        Create(4, F_OLGA, 540),
        FaceLeft(2),
        FaceLeft(3),
        FaceLeft(4),
        Wait(40),
        Music(BGM_ZERIN_G),
        AllowSkip(),
        Say(CHILD, HOP, "ED_KID_01", "見て！　井戸の星晶が光ってる！"),
        Create(5, F_SPARKLE, 300, 60),
        Create(6, F_SPARKLE, 430, 90),
        Say(TIARA, STILL, "ED_TIA_01", "星晶はすべて、もとの場所に戻りました。↓メル、あなたのおかげです。"),
        Say(MERU_SMILE, HOP, "ED_MEL_01", "ピコや、みんながいてくれたからです。"),
        Pop(1, B_HEART),
        Say(OLGA, STILL, "ED_OLG_01", "ノクスも、星晶の光で目がさめたようだね。↓しばらくは塔で、わたしが見張るさ。"),
        Say(PIKO, HOP, "ED_PIC_01", "ねえメル、これからどうするの？"),
        Anims(0, F_MERU_CHEER, F_MERU_WALK),
        Say(MERU, STILL, "ED_MEL_02", "もっと修行して、↓一人前のブロック術士になる！"),
        Say(OLGA, SINK, "ED_OLG_02", "それじゃあ、まずは寝坊をなおすことから", 100),
        Pop(0, B_SWEAT),
        Say(MERU_TROUBLED, HOP, "ED_MEL_03", "せ、先生ー！"),
        Anims(0, F_MERU_WAVE, F_MERU_WALK),
        Say(MERU_SMILE, STILL, "ED_MEL_04", "みんな、ありがとう！　行ってきます！"),
        FaceLeft(0),
        FaceLeft(1),
        Move(1, LEFT, 5, 70),
        Move(0, LEFT, 4, 80),
        Window(1),
        End(EVENT_END_ENDING, 0, 1),
    },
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
    // 9: the rival's challenge, after the sorcerer is back in the tower.
    {
        Picture(FORTRESS),
        Create(0, F_MERU, 400),
        Create(1, F_PIKO, 460, 130),
        Create(2, F_LUNA, 120),
        FaceLeft(0),
        FaceLeft(1),
        Wait(40),
        Music(BGM_QUEEN),
        AllowSkip(),
        Say(LUNA, STILL, "Q8_LUN_01", "来たわね、メル。"),
        Say(MERU, STILL, "Q8_MEL_01", "ルゥナ！　手紙をくれたのは、あなた？"),
        Say(LUNA_ANGRY, SINK, "Q8_LUN_02", "ノクスさまは塔に戻ったけれど、↓わたしの勝負は、まだ終わっていないわ。"),
        Pop(1, B_SWEAT),
        Say(PIKO, STILL, "Q8_PIC_01", "まだやるの！？"),
        Say(LUNA, STILL, "Q8_LUN_03", "この城の奥に、ノクスさまの試練があるの。↓先に奥までたどりついたほうの勝ちよ。"),
        Say(MERU_SMILE, HOP, "Q8_MEL_02", "……わかった。その勝負、受けるよ！"),
        Pop(2, B_ANGER),
        Say(LUNA_ANGRY, HOP, "Q8_LUN_04", "ふん、余裕ね。↓あとで泣いても知らないんだ", 120),
        Sound("SE_WARP"),
        Create(3, F_FLASH, 120),
        Remove(2),
        Say(PIKO, STILL, "Q8_PIC_02", "先に行っちゃった！　メル、急ごう！"),
        Move(0, LEFT, 4, 130),
        Move(1, LEFT, 5, 110),
        Wait(10, 1),
        Window(1),
        End(EVENT_END_START_QUEST, 7),
    },
};
