// Player movement on the cell and pixel maps: falling and landing, walls,
// ledges, ceilings, gates, sealed footprints and the goal door.
#include <algorithm>

#include "play/player_draw.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/graphics.h"

namespace {

// 20 x 14 cells; row 10 is the floor unless a test says otherwise.
std::string Map(const char* rows)
{
    // The rows always follow a "map" line, so a test that needs a rule such as "combat 1" or
    // "restrict jump" puts that line in front of the returned text, not inside the rows.
    return std::string("map\n") + rows;
}

// The start cell 1 is in column 2, row 3, so the player begins at x 80, y 127 with its feet in the
// air. The floor of row 10 starts at pixel row 320, which makes a drop of 192 pixels to y 319.
// Tests that need a standing player therefore call TickUntilLanded first.
const char* FLOOR_ROWS =
    "....................\n"
    "....................\n"
    "....................\n"
    "..1.................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "####################\n"
    "....................\n"
    "....................\n"
    "....................\n";

// Ticks until the player stands (bounded), the player's lowest row on the way.
void TickUntilLanded(int player = 0, int limit = 200)
{
    // At least one tick is played even if the player already stands, and these ticks carry no
    // input. Both the stored airborne flag and a fresh look at the ground must agree before the
    // player counts as landed.
    for (int i = 0; i < limit; i++) {
        PlayTick();
        if (!Players[player].airborne && !IsPlayerAirborne(player)) return;
    }
    // FAIL returns from this helper only. The calling test records the failure but goes on with
    // its next line.
    FAIL() << "never landed";
}

class PlayerMove : public GameGlobalsTest {};

// The sequence matters: the start position is checked before any movement tick of the test, the
// falling state while the player is still in the air, and the reset values after the landing. Row
// 10 starts at 320, so standing means y 319.
TEST_F(PlayerMove, FallsFromTheStartCellAndLandsOnTheFloor)
{
    StartMapStage(Map(FLOOR_ROWS));
    SkipToLivePlay();
    EXPECT_EQ(Players[0].x, 2 * 32 + 16);
    EXPECT_EQ(Players[0].y, 3 * 32 + 31);
    // Six ticks are few enough to catch the player in the middle of the 192 pixel drop, where the
    // fall pose is expected and the speed must not pass its cap.
    PlayTicks(6);
    EXPECT_EQ(Players[0].airborne, 1);
    EXPECT_EQ(Players[0].action, ACT_FALL);
    EXPECT_LE(Players[0].fallSpeed, PLAYER_MAX_FALL_SPEED);
    TickUntilLanded();
    EXPECT_EQ(Players[0].y, 10 * 32 - 1);   // feet on the row above the floor's first pixel row
    // Landing has to clear both the speed and the tick count of the fall, or the next fall would
    // start with leftovers from this one.
    EXPECT_EQ(Players[0].fallSpeed, 0);
    EXPECT_EQ(Players[0].fallTick, 0);
    EXPECT_EQ(Players[0].action, ACT_STAND);
}

TEST_F(PlayerMove, TheFieldsBottomEdgeIsAFloor)
{
    // No row holds a floor tile, and the start cell is in the last of the 14 rows. Its feet are at
    // 13 * 32 + 31 = 447, the last pixel row of a field 448 pixels high, so only the field's edge
    // can hold the player up.
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1.................\n"));
    SkipToLivePlay();
    EXPECT_EQ(Players[0].y, 447);
    EXPECT_FALSE(IsPlayerAirborne(0));
    PlayTicks(5);
    EXPECT_EQ(Players[0].y, 447);
    EXPECT_EQ(Players[0].airborne, 0);
}

TEST_F(PlayerMove, StandsWhileAnyFeetPixelIsOverTheLedge)
{
    // Floor under columns 0-3 (x 0..127) and 6-7 (x 192..255).
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1.................\n"
        "####..##............\n"
        "....................\n....................\n....................\n"));
    struct Case {
        int x;
        bool airborne;
    };
    // The feet cover the columns x - 8 to x + 8. At 135 the left end is 127, the last floor pixel
    // of the first ledge, and at 136 it is 128, over the gap. At 184 the right end is 192, the
    // first pixel of the second ledge, and at 183 it is 191. The last pair repeats this at the
    // second ledge's right end, 255.
    const Case cases[] = {{135, false}, {136, true}, {184, false}, {183, true}, {255 + 8, false}, {255 + 9, true}};
    for (const Case& c : cases) {
        // The position is written straight into the player and no tick is played, so the check
        // sees exactly this x and the feet row 319 just above the floor at 320.
        Players[0].x = c.x;
        Players[0].y = 319;
        EXPECT_EQ(IsPlayerAirborne(0), c.airborne) << "x " << c.x;
    }
}

TEST_F(PlayerMove, WalksTwoPixelsATickAndStopsAtWallsAndTheFieldEdge)
{
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1...#.............\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    PlayTick(INPUT_RIGHT);
    EXPECT_EQ(Players[0].x, 82);
    EXPECT_EQ(Players[0].facing, 0);
    EXPECT_EQ(Players[0].action, ACT_WALK);
    // Sixty ticks could cover 120 pixels, but only 101 lie between 82 and 183, so the wall must be
    // what stops the walk. Steps of two from 82 reach 182, so the last one is cut to a single
    // pixel to close the gap.
    PlayTicks(60, INPUT_RIGHT);
    EXPECT_EQ(Players[0].x, 6 * 32 - 9);   // body's right column touches the wall's left one
    // At most 200 pixels of walking for the 175 from 183 down to 8. There the body's left column,
    // x - 8, is column 0 of the field.
    PlayTicks(100, INPUT_LEFT);
    EXPECT_EQ(Players[0].x, 8);
    EXPECT_EQ(Players[0].facing, 1);
    PlayTick();
    EXPECT_EQ(Players[0].action, ACT_STAND);   // idle settles the walk
}

// The upper floor covers x 0 to 159, so the feet lose their last support at x 168, where x - 8 is
// 160. From x 80 that takes 44 ticks of two pixels, within the 60 played. The lower floor, row 12,
// catches the player at y 383.
TEST_F(PlayerMove, WalkingOffALedgeFallsToTheFloorBelow)
{
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1.................\n"
        "#####...............\n"
        "....................\n"
        "####################\n"
        "....................\n"));
    SkipToLivePlay();
    // The flag is gathered over the whole walk because the player may already have landed again by
    // the time the loop ends.
    bool fell = false;
    for (int i = 0; i < 60; i++) {
        PlayTick(INPUT_RIGHT);
        if (Players[0].airborne) fell = true;
    }
    EXPECT_TRUE(fell);
    TickUntilLanded();
    EXPECT_EQ(Players[0].y, 12 * 32 - 1);
    EXPECT_GT(Players[0].x, 5 * 32 + 8);
}

// The lowest y reached in the ticks after a jump from the floor.
int HighestPointOfJump(int ticks)
{
    PlayTick(INPUT_JUMP);
    // Pixel rows count downwards, so the highest point is the smallest y. The jump tick itself is
    // included, since under a low ceiling much of the rise may already be over after it.
    int top = Players[0].y;
    for (int i = 0; i < ticks; i++) {
        PlayTick();
        top = std::min(top, Players[0].y);
    }
    return top;
}

TEST_F(PlayerMove, CeilingStopsTheRise)
{
    // A wall two cells above the floor: the head stops at its bottom row.
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "..#.................\n"
        "..1.................\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    // The wall fills pixel rows 256 to 287. The body reaches from y - 22 to y, so from the
    // standing y 319 the feet can rise only 9 pixels, to 310.
    EXPECT_EQ(HighestPointOfJump(30), 9 * 32 + 22);   // top row y - 22 = 288, just below the wall
    // A plain wall must survive the blow, unlike the magic block in the head butt test.
    EXPECT_EQ(FieldCells[8][2].tile, TILE_WALL);
    EXPECT_EQ(Players[0].y, 319);
}

TEST_F(PlayerMove, CornerPixelOfTheBodyMeetsTheCeiling)
{
    // Wall cell at column 3 (x 96..127): only the body's right column can reach it.
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "...#................\n"
        "..1.................\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    // One pixel decides the outcome: at 88 the right column is 96, the wall's first, and at 87 it
    // is 95. The second jump can start right away because the 30 ticks of the first one leave time
    // to land after a rise of only 9 pixels.
    Players[0].x = 88;   // x + 8 = 96
    EXPECT_EQ(HighestPointOfJump(30), 9 * 32 + 22);
    Players[0].x = 87;   // x + 8 = 95: clear of the wall
    EXPECT_LT(HighestPointOfJump(30), 9 * 32 + 22);
}

TEST_F(PlayerMove, HeadButtBreaksAMagicBlockAndEndsTheRise)
{
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "..m.................\n"
        "..1.................\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    PlayTick(INPUT_JUMP);
    // Stays -1 if the block is never broken. The loop ends on the very tick the cell becomes
    // empty, so that the speed checked below is the one left by the blow, before gravity adds to
    // it.
    int broke = -1;
    for (int i = 0; i < 10 && broke < 0; i++) {
        PlayTick();
        if (FieldCells[8][2].tile == TILE_EMPTY) broke = i;
    }
    ASSERT_GE(broke, 0);
    EXPECT_EQ(Players[0].fallSpeed, 0);
    // The tile and its entry in SolidCells must change together. A stale entry would disagree with
    // the empty cell on the map.
    EXPECT_EQ(SolidCells[8][2], 0);
    TickUntilLanded();
    EXPECT_EQ(Players[0].y, 319);
}

TEST_F(PlayerMove, HeldJumpJumpsAgainOnEveryLandingAndTheRuleForbidsIt)
{
    StartMapStage(Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    int jumps = 0;
    for (int i = 0; i < 80; i++) {
        PlayTick(INPUT_JUMP);
        // The speed equals the jump speed on a tick that starts a jump, so this counts takeoffs
        // and not ticks in the air.
        if (Players[0].fallSpeed == PLAYER_JUMP_SPEED) jumps++;
    }
    EXPECT_GE(jumps, 2);

    StartMapStage("restrict jump\n" + Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    // The same held key under the rule: the player must still be on the floor at y 319 after 20
    // ticks.
    PlayTicks(20, INPUT_JUMP);
    EXPECT_EQ(Players[0].y, 319);
    EXPECT_EQ(Players[0].airborne, 0);
}

// As the checks show, airJumpState is 0 when no jump has been made, 1 after a jump from the floor
// and 2 once the air jump is spent. A press counts as fresh only after a tick without the key,
// which clears jumpHeld.
TEST_F(PlayerMove, CombatAirJumpNeedsAFreshPressAndFollowsALedgeExceptInOldReplays)
{
    StartMapStage("combat 1\n" + Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    PlayTick(INPUT_JUMP);
    EXPECT_EQ(Players[0].airJumpState, 1);
    PlayTicks(3, INPUT_JUMP);   // held: no air jump
    EXPECT_EQ(Players[0].airJumpState, 1);
    PlayTick();
    EXPECT_EQ(Players[0].jumpHeld, 0);
    PlayTick(INPUT_JUMP);
    EXPECT_EQ(Players[0].airJumpState, 2);
    EXPECT_EQ(Players[0].fallSpeed, PLAYER_JUMP_SPEED);
    // The key is released for a tick here too, so the next press is a fresh one. What refuses it
    // is the spent air jump, not a key still held down.
    PlayTick();
    PlayTick(INPUT_JUMP);   // only one air jump
    EXPECT_NE(Players[0].fallSpeed, PLAYER_JUMP_SPEED);

    // Walking off a ledge keeps the air jump, but not under the oldest replays' rules.
    const std::string ledge = "combat 1\n" + Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "...1................\n"
        "####................\n"
        "....................\n....................\n"
        "####################\n");
    // The newer rules let state 0 go straight to 2 in the air after a ledge. Under version 0 the
    // same press leaves it at 0.
    for (int version : {104, 0}) {
        SCOPED_TRACE(testing::Message() << "rules of version " << version);
        StartMapStage(ledge);
        SkipToLivePlay();
        ReplayVersion = static_cast<uint8_t>(version);
        // Starting at x 112, the feet leave the floor's last pixel, 127, at x 136, which takes 12
        // ticks of two pixels. Stopping at the first airborne tick leaves nearly the whole fall to
        // row 13 for the air jump.
        for (int i = 0; i < 20 && !Players[0].airborne; i++) PlayTick(INPUT_RIGHT);
        ASSERT_EQ(Players[0].airborne, 1);
        EXPECT_EQ(Players[0].airJumpState, 0);
        PlayTick(INPUT_JUMP);
        EXPECT_EQ(Players[0].airJumpState, version == 0 ? 0 : 2);
    }
    // The loop ends with version 0, so the global is put back by hand.
    ReplayVersion = 104;
}

TEST_F(PlayerMove, FloorSpikesCountOnlyWithoutOtherSupportAndPushOutKeepsTheBodyMovable)
{
    // Spikes under columns 2-3, a wall from column 4 on.
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1.................\n"
        "..^^################\n"
        "....................\n....................\n....................\n"));
    struct Case {
        int x;
        bool spikes;
    };
    // The spikes cover x 64 to 127 and the wall begins at 128. At 119 the feet end on 127, with
    // spikes alone below them. At 120 they reach 128, and that one pixel of wall is enough to make
    // the spikes not count. At 200 there is only wall below, and at 40 nothing at all.
    const Case cases[] = {{80, true}, {119, true}, {120, false}, {200, false}, {40, false}};
    for (const Case& c : cases) {
        Players[0].x = c.x;
        Players[0].y = 319;
        EXPECT_EQ(IsPlayerOnFloorSpikes(0), c.spikes) << "x " << c.x;
    }
    // Pushed out next to the field's edge, the body stays where it can still move.
    Players[0].x = 637;
    Players[0].y = 200;
    PushPlayerOutOfWalls(0, 0);
    // The body's right column, x + 8, ends on the last column of the field. The other corner below
    // gives x 8, with the left column at 0, and y 23, with the top row y - 22 at 1.
    EXPECT_EQ(Players[0].x, FIELD_WIDTH - 9);
    Players[0].x = 2;
    Players[0].y = 10;
    PushPlayerOutOfWalls(0, 1);
    EXPECT_EQ(Players[0].x, 8);
    EXPECT_EQ(Players[0].y, 23);
}

TEST_F(PlayerMove, CrouchingShrinksTheContactBoxAndStopsWalking)
{
    StartMapStage(Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    int x = Players[0].x;
    // Right is held together with down, so the unchanged x shows that crouching wins over walking.
    // Without it five ticks would have moved the player 10 pixels.
    PlayTicks(5, INPUT_DOWN | INPUT_RIGHT);
    EXPECT_EQ(Players[0].crouching, 1);
    EXPECT_EQ(Players[0].hitWidth, 4);
    EXPECT_EQ(Players[0].hitHeight, 12);
    EXPECT_EQ(Players[0].action, ACT_CROUCH);
    EXPECT_EQ(Players[0].x, x);
    // One tick without input is enough to stand up again. The box must return to its full 8 and
    // 22, the same reach that the wall and ceiling tests measure.
    PlayTick();
    EXPECT_EQ(Players[0].crouching, 0);
    EXPECT_EQ(Players[0].hitWidth, 8);
    EXPECT_EQ(Players[0].hitHeight, 22);
    EXPECT_EQ(Players[0].action, ACT_STAND);
}

// A closed gate and a sealed enemy's footprint block like walls, except for a
// player already inside one, who may walk out of it.
TEST_F(PlayerMove, ClosedGatesAndSealedFootprintsLetAPlayerInsideWalkOut)
{
    const std::string map = Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "......1...P.........\n"
        "####################\n"
        "....................\n....................\n....................\n");
    // Both kinds of obstacle fill the same cell, x 192 to 223, so one set of positions serves for
    // both passes.
    for (int kind = 0; kind < 2; kind++) {
        SCOPED_TRACE(kind == 0 ? "gate" : "sealed footprint");
        StartMapStage(map);
        SkipToLivePlay();
        EXPECT_EQ(Players[0].x, 6 * 32 + 16);
        // Close a gate on the player, or seal an enemy over its cell.
        if (kind == 0) {
            // SetCellTile takes the column first, while FieldCells is indexed by row first. The
            // gate is placed open and then closed by the toggle, with the player already standing
            // in it at x 208.
            SetCellTile(6, 9, TILE_GATE1_OFF);
            ToggleSwitchColour(0);
            ASSERT_EQ(FieldCells[9][6].tile, TILE_GATE1_ON);
        } else {
            // The grid holds one entry per pixel, so sealing the cell takes 32 by 32 writes, again
            // with the row as the first index.
            for (int y = 9 * 32; y < 10 * 32; y++)
                for (int x = 6 * 32; x < 7 * 32; x++) OccupancyGrid[y][x] = 1;
        }
        // The flags are read after a tick has run with the player's body inside the closed cell.
        PlayTick();
        EXPECT_EQ(kind == 0 ? Players[0].insideGateBlock : Players[0].insideSealedEnemy, 1);
        PlayTicks(20, INPUT_LEFT);
        // Twenty ticks move the full 40 pixels, from 208 to 168, so the cell never held the player
        // back. The body now covers 160 to 176, clear of the cell's left edge at 192, and both
        // flags must have dropped.
        EXPECT_EQ(Players[0].x, 6 * 32 + 16 - 40);
        EXPECT_EQ(Players[0].insideGateBlock, 0);
        EXPECT_EQ(Players[0].insideSealedEnemy, 0);
        PlayTicks(20, INPUT_RIGHT);
        EXPECT_EQ(Players[0].x, 6 * 32 - 9);   // outside again, the cell blocks
        // The marks were written by hand, so they are also wiped by hand before the next stage or
        // test.
        for (int y = 0; y < FIELD_HEIGHT; y++)
            for (int x = 0; x < FIELD_WIDTH; x++) OccupancyGrid[y][x] = 0;
    }
}

class PlayerGoal : public GameGlobalsTest {};

TEST_F(PlayerGoal, AnOpenDoorUnderTheFeetClearsTheStage)
{
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1O.D..............\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    PlayTick();
    EXPECT_EQ(StageEndState, CLEAR_PLAYING);
    // The body's right column touches the door's first pixel, 96, after only four ticks, at x 88.
    // The stage still being in play after eight shows that the cell under x itself decides, not
    // the body's outline.
    PlayTicks(8, INPUT_RIGHT);   // x 80 -> 96: the feet cell is the door's
    EXPECT_EQ(Players[0].x >> 5, 3);
    EXPECT_EQ(StageEndState, CLEAR_PLAYING);   // tested at the start of the next tick
    PlayTick();
    EXPECT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(ReplayPromptPending, 1);

    // A closed door does nothing.
    StartMapStage(Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1D................\n"
        "####################\n"
        "....................\n....................\n....................\n"));
    SkipToLivePlay();
    // One tick more than the feet need to reach column 3, because the door is tested at the start
    // of a tick. An open door would have cleared the stage by now.
    PlayTicks(9, INPUT_RIGHT);
    EXPECT_EQ(Players[0].x >> 5, 3);
    EXPECT_EQ(StageEndState, CLEAR_PLAYING);
}

// Who stands in the door and who still has lives are separate questions. In the first case the
// player in the door has none left, and the other player's 3 are enough for the clear.
TEST_F(PlayerGoal, TwoPlayersClearWhileEitherStillHasLives)
{
    const std::string map = Map(
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n"
        "..1O......2.........\n"
        "####################\n"
        "....................\n....................\n....................\n");
    struct Case {
        int lives1, lives2;
        bool clears;
    };
    const Case cases[] = {{0, 3, true}, {3, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.lives1 << " " << c.lives2);
        StartMapStage(map, 2);
        SkipToLivePlay();
        // Lives are set only once play is live, and just one tick follows, so the door is tested
        // with exactly these numbers.
        Players[0].lives = static_cast<int8_t>(c.lives1);
        Players[1].lives = static_cast<int8_t>(c.lives2);
        Players[0].x = 3 * 32 + 16;   // the first player lies in the door
        PlayTick();
        // Comparing the two truth values checks both directions, so the case with no lives on
        // either side must not reach the celebration.
        EXPECT_EQ(StageEndState == CLEAR_CELEBRATE, c.clears);
    }
}

class PlayerAnimation : public GameGlobalsTest {};

TEST_F(PlayerAnimation, TableTimingMatchesThePoses)
{
    // A stand row of six frames of five ticks loops; a cast ends on its 13th tick.
    EXPECT_EQ(PlayerAnimFrameCounts[ACT_STAND], 6);
    // The last stand frame leads back to the first, while the last fall frame names itself as its
    // successor and so keeps the pose until the action changes.
    EXPECT_EQ(PlayerAnimFrames[ACT_STAND][5].nextFrame, 0);
    EXPECT_EQ(PlayerAnimFrames[ACT_FALL][4].nextFrame, 4);
    EXPECT_EQ(PlayerAnimFrames[ACT_KO][9].duration, PLAYER_ANIM_HOLD);
    EXPECT_EQ(PlayerAnimFrames[ACT_CAST][3].srcX, 120);
    EXPECT_EQ(PlayerAnimFrames[ACT_CAST][3].srcY, 128);
    EXPECT_EQ(PlayerAnimFrames[ACT_KO][2].srcX, 256 + 80);
    EXPECT_EQ(PlayerAnimFrames[ACT_WALK][7].srcX, 224);
    for (int a = 0; a < PLAYER_ACTION_ROWS; a++)
        for (int f = 0; f < PlayerAnimFrameCounts[a]; f++) {
            // Each frame's source rectangle has to lie within the character sheet, and its
            // successor must be a frame of the same row. A larger nextFrame would lead the
            // animation past the end of its row.
            const PlayerAnimFrame& fr = PlayerAnimFrames[a][f];
            EXPECT_LE(fr.srcX + fr.width, CHARACTER_SHEET_WIDTH) << a << " " << f;
            EXPECT_LE(fr.srcY + fr.height, CHARACTER_SHEET_HEIGHT) << a << " " << f;
            EXPECT_LT(fr.nextFrame, PlayerAnimFrameCounts[a]) << a << " " << f;
        }
}

TEST_F(PlayerAnimation, InvinciblePlayersBlinkAndHeldPosesStayPut)
{
    StartMapStage(Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    Players[0].invincibleTicks = 10;
    int hidden = 0;
    for (int i = 0; i < 8; i++) {
        PlayTick();
        // The flag adds 1 for each hidden tick, so eight ticks of blinking every other tick give
        // 4.
        hidden += Players[0].blinkHidden;
    }
    EXPECT_EQ(hidden, 4);   // drawn every other tick
    Players[0].lives = 0;
    Players[0].invincibleTicks = 10;
    PlayTicks(4);
    EXPECT_EQ(Players[0].blinkHidden, 0);   // out of lives: never blinks

    // Lying knocked out holds the last frame for good, however long.
    for (int i = 0; i < 400; i++) {
        PlayTick();
        EXPECT_EQ(Players[0].action, ACT_KO);
        // The first 40 ticks are left for the knockout animation to run up to frame 9, its held
        // one. After that each remaining tick must show the same frame, and ASSERT ends the test
        // at the first miss instead of reporting hundreds of them.
        if (i >= 40) {
            ASSERT_EQ(Players[0].animFrame, 9) << "tick " << i;
        }
    }
}

// The equipment dresses the drawn player: the accessory picture over the body,
// the costume overlay unless switched off, and the third character's own sheet.
TEST_F(PlayerAnimation, TheAccessoryTheOverlayAndTheThirdCharacterShowOnThePlayer)
{
    StartMapStage(Map(FLOOR_ROWS));
    SkipToLivePlay();
    TickUntilLanded();
    // Loads the graphics for one set of equipment, plays a tick so that the player is drawn, and
    // returns the pixels around it. Each call sets all three choices anew, so nothing carries over
    // from the call before.
    auto look = [](uint8_t accessory, uint8_t overlayOff, uint8_t character) {
        PlayerEquipment[0].accessory = accessory;
        PlayerEquipment[0].character = character;
        CostumeOverlayOff[0] = overlayOff;
        LoadCharacterGraphics();
        // The pose is put back to the first stand frame each time. Otherwise two pictures could
        // differ because the animation had moved on and not because of the equipment.
        Players[0].action = ACT_STAND;
        Players[0].animFrame = 0;
        Players[0].animTimer = 0;
        PlayTick();
        std::vector<uint32_t> all(640 * 480), box;
        ReadDrawTargetPixels(all.data());
        for (int y = Players[0].y - 47; y <= Players[0].y; y++)
            for (int x = Players[0].x - 24; x < Players[0].x + 24; x++) box.push_back(all[y * 640 + x] & 0xffffff);
        return box;
    };
    const std::vector<uint32_t> plain = look(EQUIPMENT_NONE, 0, 0);
    EXPECT_NE(look(15, 0, 0), plain);
    EXPECT_EQ(look(EQUIPMENT_NONE, 0, 0), plain);   // the last accessory picture stays loaded, undrawn
    EXPECT_NE(look(EQUIPMENT_NONE, 1, 0), plain);
    EXPECT_NE(look(EQUIPMENT_NONE, 0, 2), plain);
    // The third character is compared with herself, with and without the accessory, because her
    // sheet already differs from the plain picture.
    EXPECT_EQ(look(15, 0, 2), look(EQUIPMENT_NONE, 0, 2));   // she wears none
}

}  // namespace
