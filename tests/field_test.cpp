/*
 * Starts stages from text fixtures or raw bytes and checks the field the game builds from them.
 * The data path is the same almost throughout: a StageData becomes the current stage, the game
 * globals are set, StartStage builds the cell grid and the per-pixel collision map, and a test
 * then strikes, toggles or draws and reads those globals back. CheckFieldMapsConsistent is the
 * recurring check that grid and pixels still agree. DrawStageMap does more than draw: it also
 * advances tile animation and bomb regrowth, so tests call it in loops to pass time. Whether time
 * passes depends on PlayFrozen and the sub-step counters, which have to be set after the stage
 * starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/field.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "tools/stagemap/stagemap.h"

namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal checks need a function returning void. A
// fixture that fails to load is therefore reported with the loader's message, and the test carries
// on with whatever the stage then holds.
StageData ReadFixture(const char* name) {
    StageData stage;
    char error[256] = {};
    std::string path = std::string(GAME_SOURCE_DIR) + "/tests/stages/" + name + ".txt";
    EXPECT_TRUE(LoadStageMapFile(path.c_str(), &stage, error, sizeof error)) << error;
    return stage;
}

// The stage, player count and game type are globals, so they are set before StartStage is called.
// Every player slot is cleared, not just the first `players` ones, so nothing carries over when a
// test starts several stages.
void StartWith(const StageData& stage, int players = 1) {
    SetCurrentStage(stage);
    PlayerCount = static_cast<uint8_t>(players);
    GameType = GAME_SIMPLE;
    std::memset(Players, 0, sizeof Players);
    // The hit box must be filled in after the memset, which would otherwise wipe it to zero.
    for (PlayerState& p : Players) {
        p.hitWidth = 8;
        p.hitHeight = 22;
    }
    StartStage();
}

void StartFixture(const char* name, int players = 1) { StartWith(ReadFixture(name), players); }

const char* const FIXTURES[] = {"flat_goal", "walls_ledges", "gates_switches", "two_players",
                                "mirrors_magic"};

}  // namespace

class Field : public GameGlobalsTest {};

TEST_F(Field, FixturesBuildMapsThatAgreeWithTheirLayer) {
    for (const char* name : FIXTURES) {
        StageData stage = ReadFixture(name);
        StartWith(stage, 2);
        EXPECT_TRUE(CheckFieldMapsConsistent()) << name;
        // The layer is one flat array of rows 20 cells wide, while the grid is indexed
        // [row][column]: row 12, column 3 is byte 12 * 20 + 3 = 243.
        for (int r = 0; r < FIELD_ROWS; ++r)
            for (int c = 0; c < FIELD_COLUMNS; ++c)
                ASSERT_EQ(FieldCells[r][c].tile, stage.blockLayer.cells[r * 20 + c]) << name;
        // A freshly started stage is held in its intro, which is why tests that need running play
        // set PlayFrozen themselves afterwards.
        EXPECT_EQ(PlayFrozen, PLAY_INTRO);
        EXPECT_EQ(StageIntroState, INTRO_DARKEN);
        EXPECT_EQ(StageEndState, CLEAR_PLAYING);
    }
    // Solid set: walls, magic and bomb blocks, spikes and closed gates, and nothing else.
    const int solid[] = {1, 2, 4, 5, 6, 7, 10, 11, 13, 15, 23, 24, 25, 26, 27};
    // Goes through every tile kind, so a kind wrongly solid fails just as one wrongly passable
    // does. A new solid kind has to be added to the list above.
    for (int t = 0; t < TILE_KIND_COUNT; ++t)
        EXPECT_EQ(IsTileSolid(t), std::find(std::begin(solid), std::end(solid), t) != std::end(solid)) << t;
}

TEST_F(Field, StartPointsCountersAndRules) {
    StartFixture("two_players", 2);
    // A start cell turns into the middle of its width and its bottom pixel row: column 1 gives x =
    // 48, and row 12 gives y = 415.
    EXPECT_EQ(Players[0].x, 1 * 32 + 16);
    EXPECT_EQ(Players[0].y, 12 * 32 + 31);
    EXPECT_EQ(Players[1].x, 2 * 32 + 16);

    StageData stage = ReadFixture("mirrors_magic");
    // Two of the three rule bits are set and the block one is left out, so the checks below also
    // show that the bits do not spill into each other.
    stage.header.restrictions = RESTRICT_NO_JUMP | RESTRICT_NO_ATTACK;
    stage.header.combatRules = 2;   // only 1 means combat rules
    StartWith(stage);
    EXPECT_EQ(MedalTotal, 2);       // the hidden medal counts too
    EXPECT_EQ(CandleTotal, 1);
    EXPECT_EQ(BombRegrowSlots[10][11].armed, 1);
    EXPECT_EQ(BombRegrowSlots[10][12].armed, 0);
    EXPECT_EQ(NoJumpRule, 1);
    EXPECT_EQ(NoBlockRule, 0);
    EXPECT_EQ(NoAttackRule, 1);
    EXPECT_EQ(CombatRules, 0);
    // Magic blocks in place at the start show at rest; a gate holds its last frame.
    EXPECT_EQ(FieldCells[7][6].animFrame, 13);
    StartFixture("gates_switches");
    // The gate rests at frame 18 and the switch at frame 5, whereas a gate that has just been
    // flipped begins at frame 0.
    EXPECT_EQ(FieldCells[12][3].animFrame, 18);
    EXPECT_EQ(FieldCells[9][3].animFrame, 5);
}

TEST_F(Field, OutOfRangeBytesStayOffTheTables) {
    StageData stage = ReadFixture("flat_goal");
    stage.blockLayer.cells[5 * 20 + 5] = 30;
    stage.blockLayer.cells[5 * 20 + 6] = 255;
    stage.backgroundLayer.cells[0] = 255;
    stage.header.backgroundSet = 200;
    // A start cell beyond the field is pulled in to the last column and row, 19 and 13, so the
    // player is expected at x = 624, y = 447.
    stage.header.startX[0] = 255;
    stage.header.startY[0] = 255;
    stage.items[0] = ItemPlacement{1, 20, 3, 4, 0};   // a medal outside the field
    // Row 14 is one past the last row, as column 20 above is one past the last column. Only the
    // third medal, at column 3, row 3, may count towards the total.
    stage.items[1] = ItemPlacement{1, 3, 14, 4, 0};
    stage.items[2] = ItemPlacement{1, 3, 3, 4, 0};
    uint8_t before[STAGE_DATA_BYTES];
    EncodeStageData(stage, before);
    StartWith(stage);
    EXPECT_EQ(FieldCells[5][5].tile, TILE_EMPTY);
    EXPECT_EQ(FieldCells[5][6].tile, TILE_EMPTY);
    EXPECT_EQ(StageTileSet(), 0);
    EXPECT_EQ(Players[0].x, 19 * 32 + 16);
    EXPECT_EQ(Players[0].y, 13 * 32 + 31);
    EXPECT_EQ(MedalTotal, 1);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    // Drawn before the comparison so that the background byte 255, still in the stage, passes
    // through the drawing code as well.
    DrawStageMap();
    StageData after;
    CopyCurrentStage(&after);
    uint8_t image[STAGE_DATA_BYTES];
    EncodeStageData(after, image);
    EXPECT_EQ(std::memcmp(before, image, sizeof image), 0);   // the stage keeps its bytes
}

TEST_F(Field, BreakingBlocksEmptiesTheCellAndItsPixels) {
    StartFixture("mirrors_magic");
    // DestroyBlockAt takes column then row, the reverse of the FieldCells index: (6, 7) here is
    // FieldCells[7][6] below.
    DestroyBlockAt(6, 7);    // magic block
    DestroyBlockAt(11, 10);  // bomb block
    DestroyBlockAt(6, 9);    // mirror: nothing
    DestroyBlockAt(0, 0);    // wall: nothing
    DestroyBlockAt(-1, 3);
    DestroyBlockAt(20, 3);
    EXPECT_EQ(FieldCells[7][6].tile, TILE_EMPTY);
    EXPECT_EQ(FieldCells[10][11].tile, TILE_EMPTY);
    EXPECT_EQ(FieldCells[9][6].tile, TILE_MIRROR);
    EXPECT_EQ(FieldCells[0][0].tile, TILE_WALL);
    // CollisionMap is indexed [y][x] in pixels. The cell at column 6, row 7 covers x 192 to 223
    // and y 224 to 255, so this reads its bottom left pixel, and the next line reads the first
    // column of pixels beyond its right edge.
    EXPECT_EQ(CollisionMap[7 * 32 + 31][6 * 32].solid, 0);
    EXPECT_EQ(CollisionMap[7 * 32][7 * 32].solid, 1);   // the neighbour is untouched
    EXPECT_TRUE(CheckFieldMapsConsistent());
}

TEST_F(Field, SwitchesFlipEveryGateAndSwitchOfTheirColour) {
    StartFixture("gates_switches");
    DestroyBlockAt(3, 9);   // switch 1, state A
    // Striking a switch changes it instead of emptying its cell. Cells of one colour do not all
    // take one state: after this strike the two switches differ, and so do the two gates.
    EXPECT_EQ(FieldCells[9][3].tile, TILE_SWITCH1_B);
    EXPECT_EQ(FieldCells[11][3].tile, TILE_SWITCH1_A);
    EXPECT_EQ(FieldCells[12][3].tile, TILE_GATE1_OFF);
    EXPECT_EQ(FieldCells[12][5].tile, TILE_GATE1_ON);
    EXPECT_EQ(FieldCells[12][3].animFrame, 0);   // plays its change from the start
    EXPECT_EQ(FieldCells[12][7].tile, TILE_GATE2_ON);   // other colours stay
    EXPECT_EQ(CollisionMap[12 * 32 + 5][3 * 32 + 5].solid, 0);
    EXPECT_EQ(CollisionMap[12 * 32 + 5][5 * 32 + 5].solid, 1);
    EXPECT_TRUE(CheckFieldMapsConsistent());

    // The argument counts colours from zero: 1 drives the second colour and 2 the third.
    ToggleSwitchColour(1);
    ToggleSwitchColour(2);
    EXPECT_EQ(FieldCells[12][9].tile, TILE_GATE2_ON);
    EXPECT_EQ(FieldCells[12][11].tile, TILE_GATE3_OFF);
    EXPECT_EQ(FieldCells[9][9].tile, TILE_SWITCH3_B);
    // 3 and -1 lie just outside the three colours and must leave the maps in agreement.
    ToggleSwitchColour(3);
    ToggleSwitchColour(-1);
    EXPECT_TRUE(CheckFieldMapsConsistent());
}

TEST_F(Field, GoalDoorsOpenAndCellTestsStayInTheField) {
    StartFixture("two_players", 2);
    OpenGoalDoors();
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_OPEN);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    EXPECT_TRUE(IsCellEmpty(5, 5));
    // Outside the field these tests answer false, whichever question is asked. A cell that is not
    // solid is therefore not necessarily empty, and callers cannot treat one as the opposite of
    // the other.
    EXPECT_FALSE(IsCellEmpty(-1, 5));
    EXPECT_FALSE(IsCellEmpty(5, 14));
    EXPECT_TRUE(IsCellSolid(0, 13));
    EXPECT_FALSE(IsCellSolid(20, 0));
    EXPECT_TRUE(IsCellWall(0, 0));
    EXPECT_FALSE(IsCellWall(5, 5));
    // SetCellTile keeps the collision pixels in step with the cell, which is why the check below
    // still passes, unlike after the direct write further down.
    SetCellTile(5, 5, TILE_MAGIC_BLOCK);
    EXPECT_TRUE(IsCellMagicBlock(5, 5));
    EXPECT_FALSE(IsCellMagicBlock(5, -1));
    EXPECT_TRUE(CheckFieldMapsConsistent());
    FieldCells[3][3].tile = TILE_WALL;   // a change that skipped the pixels is caught
    EXPECT_FALSE(CheckFieldMapsConsistent());
}

TEST_F(Field, BombBlockRegrowsAfterTheCountUnlessAPlayerStandsInIt) {
    StartFixture("mirrors_magic");
    PlayFrozen = PLAY_RUNNING;
    // With one sub-step per frame and index 0, each DrawStageMap call is a drawing one, so the
    // loops below count calls directly.
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    DestroyBlockAt(11, 10);
    Players[0].x = 11 * 32 + 16;   // standing in the bomb cell
    Players[0].y = 10 * 32 + 31;
    // 260 calls are well past the 201 that regrowth takes, so only the player standing there can
    // be keeping the cell empty.
    for (int i = 0; i < 260; ++i) DrawStageMap();
    EXPECT_EQ(FieldCells[10][11].tile, TILE_EMPTY);
    Players[0].x = 2 * 32 + 16;    // steps out: the count is already full
    DrawStageMap();
    EXPECT_EQ(FieldCells[10][11].tile, TILE_BOMB_BLOCK);
    EXPECT_EQ(BombRegrowSlots[10][11].ticks, 0);
    EXPECT_TRUE(CheckFieldMapsConsistent());

    // The count went back to 0 when the block returned, so this second round starts afresh: 200
    // calls leave the cell empty and the 201st fills it.
    DestroyBlockAt(11, 10);
    for (int i = 0; i < 200; ++i) DrawStageMap();
    EXPECT_EQ(FieldCells[10][11].tile, TILE_EMPTY);
    DrawStageMap();
    EXPECT_EQ(FieldCells[10][11].tile, TILE_BOMB_BLOCK);
    PlayFrozen = PLAY_INTRO;
}

TEST_F(Field, TileAnimationsStayInsideTheirRows) {
    for (int s = 0; s < TILE_SET_COUNT; ++s) {
        for (int t = 1; t < TILE_KIND_COUNT; ++t) {
            // Walk the chain from the start frame and from frame 0: every frame is a
            // 32 x 32 rectangle of the block or switch picture.
            for (int start : {0, int(TileAnimFrames[s][t][0].firstFrame)}) {
                int f = start;
                // A chain over TILE_ANIM_FRAMES frames must repeat within that many steps, so
                // twice as many visit every frame it can reach.
                for (int step = 0; step < 2 * TILE_ANIM_FRAMES; ++step) {
                    const TileAnimFrame& frame = TileAnimFrames[s][t][f];
                    ASSERT_EQ(frame.width, 32) << s << " " << t << " " << f;
                    ASSERT_EQ(frame.height, 32);
                    ASSERT_TRUE(frame.graphicSlot == 1 || frame.graphicSlot == 31);
                    // Checked before f takes the value, since the failed ASSERT ends the test
                    // before the next step could index past the row.
                    ASSERT_LT(frame.nextFrame, TILE_ANIM_FRAMES);
                    f = frame.nextFrame;
                }
            }
        }
    }
    // Source positions are multiples of 32: 608 is column 19 and 192 is row 6. Frame 22 then leads
    // to frame 23, which is taken from row 3.
    const TileAnimFrame& lastAppear = TileAnimFrames[3][TILE_MAGIC_BLOCK][22];
    EXPECT_EQ(lastAppear.srcX, 608);
    EXPECT_EQ(lastAppear.srcY, 192);
    EXPECT_EQ(lastAppear.nextFrame, 23);
    EXPECT_EQ(TileAnimFrames[3][TILE_MAGIC_BLOCK][23].srcY, 96);
    EXPECT_EQ(TileAnimFrames[2][TILE_MAGIC_BLOCK][4].duration, 1);
    EXPECT_EQ(TileAnimFrames[2][TILE_BOMB_BLOCK][3].srcX, 608);
    EXPECT_EQ(TileAnimFrames[1][TILE_BOMB_BLOCK][0].duration, 255);
    EXPECT_EQ(TileAnimFrames[0][TILE_GATE2_OFF][0].srcX, 576);
    EXPECT_EQ(TileAnimFrames[0][TILE_GATE2_OFF][0].srcY, 32);
    EXPECT_EQ(TileAnimFrames[0][TILE_WALL_E][0].srcX, 13 * 32);
}

TEST_F(Field, TilesAnimateOncePerDrawnFrameWhilePlayRuns) {
    StageData stage = ReadFixture("flat_goal");   // an open door loops 4 frames of 3 draws
    StartWith(stage);
    FieldCell& door = FieldCells[12][18];
    SubStepsPerFrame = 2;
    SubStepIndex = 0;
    PlayFrozen = PLAY_INTRO;
    for (int i = 0; i < 6; ++i) DrawStageMap();
    EXPECT_EQ(door.animFrame, 0);
    EXPECT_EQ(door.animTimer, 0);
    PlayFrozen = PLAY_RUNNING;
    for (int i = 0; i < 6; ++i) DrawStageMap();   // not a drawing sub-step
    EXPECT_EQ(door.animTimer, 0);
    // Index 1 is the last of the two sub-steps, the one that draws. Three calls use up the first
    // frame's 3 draws, so the door moves to frame 1 with its timer back at 0.
    SubStepIndex = 1;
    for (int i = 0; i < 3; ++i) DrawStageMap();
    EXPECT_EQ(door.animFrame, 1);
    EXPECT_EQ(door.animTimer, 0);
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    PlayFrozen = PLAY_INTRO;
}

TEST_F(Field, DrawStageMapDrawsBackgroundAndTilesAtTheirCells) {
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    // Black is made the transparent colour, so the parts of the block picture left cleared let the
    // pixels beneath show.
    SetTransparentColor(0, 0, 0);
    StartFixture("flat_goal");   // background tile 3 everywhere, walls around
    const unsigned red = MakeColorValue(255, 0, 0), green = MakeColorValue(0, 255, 0);
    // The wall of tile set 0 is the cell at (32, 0) of the block picture; only its
    // left half is inked, so what lies under its right half shows through.
    const int block = CreateEmptyGraphic(640, 256);
    SetDrawTarget(block);
    ClearDrawTarget();
    DrawRectangle(32, 0, 48, 32, red, 1);
    const int background = CreateEmptyGraphic(320, 256);
    SetDrawTarget(background);
    ClearDrawTarget();
    // Background tile 3 starts at x = 3 * 32 = 96 in its picture.
    DrawRectangle(96, 0, 128, 32, green, 1);
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    // DrawStageMap finds its pictures through these slots, so the test's own are swapped in and
    // the old handles put back before the kit ends.
    const int savedBlock = GraphicSlots[GRAPHIC_BLOCK], savedBackground = GraphicSlots[GRAPHIC_BG];
    GraphicSlots[GRAPHIC_BLOCK] = block;
    GraphicSlots[GRAPHIC_BG] = background;
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    DrawStageMap();
    std::vector<uint32_t> pixels(640 * 480);
    ReadDrawTargetPixels(pixels.data());
    // The mask drops the top byte, leaving only the colour to compare.
    auto at = [&](int x, int y) { return pixels[y * 640 + x] & 0xFFFFFF; };
    // Within a wall cell, offset 4 falls in the inked half (0 to 15) and offset 28 in the bare
    // half, where green would appear if the background were drawn there.
    EXPECT_EQ(at(5 * 32 + 10, 5 * 32 + 10), 0x00FF00u);   // an empty cell shows its background
    EXPECT_EQ(at(0 * 32 + 4, 3 * 32 + 4), 0xFF0000u);     // a wall cell: the wall ...
    EXPECT_EQ(at(0 * 32 + 28, 3 * 32 + 4), 0u);           // ... and no background under it
    GraphicSlots[GRAPHIC_BLOCK] = savedBlock;
    GraphicSlots[GRAPHIC_BG] = savedBackground;
    EndKit();
}

TEST_F(Field, AnyStageBytesBuildAFieldThatStaysInBounds) {
    // Every byte at 255, then a few stages of arbitrary bytes (a fixed generator).
    uint32_t state = 12345;
    for (int round = 0; round < 8; ++round) {
        uint8_t image[STAGE_DATA_BYTES];
        for (uint8_t& b : image) {
            // The multiplication wraps in unsigned arithmetic, which is well defined, and the byte
            // is taken from the top because the low bits of such a generator repeat after short
            // periods. The fixed seed makes a failing round repeatable.
            state = state * 1103515245u + 12345u;
            b = round == 0 ? 255 : static_cast<uint8_t>(state >> 24);
        }
        StageData stage;
        DecodeStageData(image, &stage);
        StartWith(stage, 2);
        EXPECT_TRUE(CheckFieldMapsConsistent()) << round;
        for (const PlayerState& p : Players) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, FIELD_WIDTH);
            EXPECT_LT(p.y, FIELD_HEIGHT);
        }
        PlayFrozen = PLAY_RUNNING;
        for (int tick = 0; tick < 4; ++tick) DrawStageMap();
        // Strikes every cell in turn. A struck switch can change gates elsewhere in the field,
        // before or behind the sweep, and the maps must still agree at the end.
        for (int r = 0; r < FIELD_ROWS; ++r)
            for (int c = 0; c < FIELD_COLUMNS; ++c) DestroyBlockAt(c, r);
        EXPECT_TRUE(CheckFieldMapsConsistent()) << round;
        PlayFrozen = PLAY_INTRO;
    }
}

TEST_F(Field, ReplayPlaybackKeepsItsLogAndStartsFromTheRecordedValues) {
    StageData stage = ReadFixture("two_players");
    ReplayInputLog[0][5] = 0x04;
    // Live play stamps 104 here, so a 0 that survives StartStage shows that playback left the
    // recorded version alone.
    ReplayVersion = 0;
    ReplayStartLives[1] = 2;
    ReplayStartMagic[1] = 9;
    // The globals are set by hand because StartWith would force GAME_SIMPLE, and the game type is
    // what makes StartStage keep the log and take lives and magic from the recorded values.
    SetCurrentStage(stage);
    PlayerCount = 2;
    GameType = GAME_REPLAY;
    StartStage();
    EXPECT_EQ(ReplayInputLog[0][5], 0x04);
    EXPECT_EQ(ReplayVersion, 0);
    EXPECT_EQ(Players[1].lives, 2);
    EXPECT_EQ(Players[1].magic, 9);
    StartFixture("two_players", 2);   // live play starts a fresh log
    EXPECT_EQ(ReplayInputLog[0][5], 0);
    EXPECT_EQ(ReplayVersion, 104);
}
