// The endless game: its state, the fall clock, the sinking of the field, the
// display beside the shaft, the crush, the top bonus, the medal and the
// two-player decision.
#include "modes/endless.h"

#include <cstring>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/stage_file.h"
#include "frontend/battle_result.h"
#include "frontend/message_box.h"
#include "modes/survival.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// 1 when the two players of a versus game share one shaft; SetEndlessPlayers derives it from the
// second player's start column.
uint8_t EndlessSharedField = 0;
uint8_t EndlessVersusDecided = 0;
int32_t EndlessScore = 0;
int32_t EndlessLevel = 0;
int32_t EndlessFallInterval = 0;
int32_t EndlessFallDistance = 0;
int32_t EndlessEnemyDensity = 0;
// Seconds until the next fall. It stands still while rows are sinking, because RunFallClock
// returns before it reaches the clock.
int32_t EndlessFallCountdown = 0;
int32_t EndlessSecondTicks = 0;
// Rows of the current fall still to sink. Above 0 the field is falling; at 0 the countdown runs.
int32_t EndlessRowsToFall = 0;
int32_t EndlessRowTimer = 0;
// Counts sunk rows, not ticks, until the next enemy is dropped.
int32_t EndlessRowsUntilEnemy = 0;
int32_t EndlessRowCount = 0;

// Indexed by the density, where a smaller number means more enemies: 0 drops one with each sunk
// row, 3 with every fourth.
const char* const EndlessDensityWords[4] = {"ぎっしり", "おおい", "ふつう", "すくない"};

namespace {

// Settings that hold from this level until the next level listed in the same table.
struct LevelRow {
    int16_t level;
    int16_t interval;   // seconds
    int16_t distance;   // rows
    int16_t density;
};

// Each table needs a row for level 0, because a new session looks that level up first. Levels rise
// by one, so no listed row is passed over, and the last row holds for all levels after it.
constexpr LevelRow StandardLevels[] = {
    {0, 20, 6, 2},   {3, 20, 7, 2},   {6, 20, 8, 2},   {9, 20, 9, 2},   {12, 20, 9, 2},  {15, 20, 6, 1},
    {18, 20, 7, 1},  {21, 20, 8, 1},  {24, 20, 9, 1},  {27, 20, 9, 1},  {30, 20, 6, 0},  {33, 20, 7, 0},
    {36, 20, 8, 0},  {39, 20, 9, 0},  {42, 20, 9, 0},  {45, 20, 10, 0}, {48, 20, 11, 0}, {51, 20, 12, 0},
    {54, 20, 13, 0}, {57, 20, 14, 0}, {60, 20, 15, 0},
};
constexpr LevelRow HighSpeedLevels[] = {
    {0, 10, 4, 3},  {4, 10, 5, 3},  {8, 10, 6, 3},  {12, 10, 7, 3}, {16, 10, 8, 3}, {20, 10, 4, 2}, {24, 10, 5, 2},
    {28, 10, 6, 2}, {32, 10, 7, 2}, {36, 10, 8, 2}, {40, 10, 4, 1}, {44, 10, 5, 1}, {48, 10, 6, 1}, {52, 10, 7, 1},
    {56, 10, 8, 1}, {60, 9, 8, 1},  {64, 8, 8, 1},  {68, 7, 8, 1},  {72, 6, 8, 1},  {76, 5, 8, 1},  {80, 5, 8, 1},
};
constexpr LevelRow BlitzStormLevels[] = {
    {0, 30, 10, 1},  {3, 25, 10, 1},  {6, 20, 10, 1},  {9, 30, 12, 1},  {12, 25, 12, 1}, {15, 20, 12, 1},
    {18, 30, 14, 1}, {21, 25, 14, 1}, {24, 20, 14, 1}, {27, 30, 10, 0}, {30, 25, 10, 0}, {33, 20, 10, 0},
    {36, 30, 12, 0}, {39, 25, 12, 0}, {42, 20, 12, 0}, {45, 30, 14, 0}, {48, 25, 14, 0}, {51, 20, 14, 0},
};
// Long pauses with deep falls alternate here with bursts of short ones: from level 1 through level
// 9 the field drops 2 rows every 3 seconds.
constexpr LevelRow ChaosLevels[] = {
    {0, 30, 12, 3},  {1, 3, 2, 3},    {10, 30, 12, 2}, {11, 10, 6, 1}, {14, 20, 5, 0}, {17, 2, 3, 3},
    {20, 30, 12, 2}, {21, 2, 2, 3},   {30, 30, 14, 2}, {31, 10, 7, 1}, {34, 20, 6, 0}, {37, 2, 4, 3},
    {40, 30, 12, 1}, {41, 1, 2, 3},   {50, 30, 16, 2}, {51, 10, 8, 1}, {54, 20, 7, 0}, {57, 2, 5, 3},
    {60, 30, 12, 0}, {61, 1, 2, 2},   {70, 30, 18, 2}, {71, 10, 9, 1}, {74, 20, 8, 0}, {77, 2, 6, 3},
    {80, 20, 14, 0},
};

struct LevelTable {
    const LevelRow* rows;
    int count;
};
// Indexed by the result of EndlessRuleSetOf, so the order of the tables is part of the meaning of
// a variant number.
constexpr LevelTable LevelTables[ENDLESS_RULE_SETS] = {
    {StandardLevels, sizeof StandardLevels / sizeof StandardLevels[0]},
    {HighSpeedLevels, sizeof HighSpeedLevels / sizeof HighSpeedLevels[0]},
    {BlitzStormLevels, sizeof BlitzStormLevels / sizeof BlitzStormLevels[0]},
    {ChaosLevels, sizeof ChaosLevels / sizeof ChaosLevels[0]},
};

constexpr int ROW_FIRST_DELAY = -20;   // the first row of a fall sinks after 40 ticks
constexpr int TOP_ROW_PIXELS = 32;
constexpr int SCORE_SHOT_KIND = 52;    // the attack a medal sends into the other shaft
constexpr int SCORE_SHOT_ANIMATION = 2;

int32_t PlayersInRun() {
    return PlayerCount == 2 ? 2 : 1;
}

void StopMusic() {
    StopSoundHandle(SoundSlots[SOUND_BGM]);
}

// A tile number outside the kinds gives frame 0 instead of an index outside the animation table.
int FirstFrameOf(int tile) {
    if (tile < 0 || tile >= TILE_KIND_COUNT) return 0;
    return TileAnimFrames[StageTileSet()][tile][0].firstFrame;
}

// Goes from the bottom up, so each row copies the one above before that one is overwritten; from
// the top down, row 0 would spread over the whole field. Row 0 itself keeps its old tiles until
// GenerateEndlessRow replaces them.
void SinkCellRows() {
    for (int row = FIELD_ROWS - 1; row >= 1; --row)
        for (int column = 0; column < FIELD_COLUMNS; ++column) {
            FieldCell& cell = FieldCells[row][column];
            cell.tile = FieldCells[row - 1][column].tile;
            cell.animTimer = 0;
            cell.animFrame = FirstFrameOf(cell.tile);
        }
}

// Every solid flag and collision pixel rewritten from the cells.
void RebuildFieldMaps() {
    for (int row = 0; row < FIELD_ROWS; ++row)
        for (int column = 0; column < FIELD_COLUMNS; ++column) {
            const int tile = FieldCells[row][column].tile;
            const int solid = IsTileSolid(tile) ? 1 : 0;
            SolidCells[row][column] = solid;
            // The pixels of a cell share one value, its tile and solid flag, so a cell's tile and
            // its collision cannot differ after this pass.
            const CollisionPixel pixel{tile, solid};
            for (int y = row * CELL_SIZE; y < (row + 1) * CELL_SIZE; ++y)
                for (int x = column * CELL_SIZE; x < (column + 1) * CELL_SIZE; ++x) CollisionMap[y][x] = pixel;
        }
}

void SinkOccupancy() {
    // Source and target overlap, which memmove allows and memcpy does not. The lowest cell row of
    // pixels falls off the end, and the top one is cleared below.
    std::memmove(&OccupancyGrid[CELL_SIZE][0], &OccupancyGrid[0][0],
                 sizeof(OccupancyGrid[0]) * (FIELD_HEIGHT - CELL_SIZE));
    std::memset(&OccupancyGrid[0][0], 0, sizeof(OccupancyGrid[0]) * CELL_SIZE);
}

// Moves enemies, pickups and generators along with the cells they stand on. What passes the bottom
// edge is removed: enemies through KillEnemy, the others by clearing their active flag.
void SinkPoolsOneRow() {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        if (Enemies[slot].Active != 1) continue;
        Enemies[slot].Y += CELL_SIZE;
        if (Enemies[slot].Y >= FIELD_HEIGHT) KillEnemy(slot);
    }
    for (PickupSlot& p : Pickups) {
        if (p.active != 1) continue;
        p.y += CELL_SIZE;
        if (p.y >= FIELD_HEIGHT) p.active = 0;
    }
    for (GeneratorSlot& g : Generators) {
        if (g.Active != 1) continue;
        g.Y += CELL_SIZE;
        if (g.Y >= FIELD_HEIGHT) g.Active = 0;
    }
}

// After a drop the counter is set to the density and the next drop comes when it is back at 0, so
// drops are density + 1 rows apart: a density of 2 gives one enemy every third row.
void CountDownEnemyDrop() {
    if (EndlessRowsUntilEnemy == 0) {
        EndlessRowsUntilEnemy = EndlessEnemyDensity;
        SpawnEndlessEnemy();
    } else {
        --EndlessRowsUntilEnemy;
    }
}

// The order matters: the distance is read before the level rises, the countdown after it. Under
// the standard rules the fall that leads from level 2 to 3 sinks 6 rows, and the one after it 7.
void StartFall() {
    EndlessRowsToFall = EndlessFallDistance;   // the distance of the level before the rise
    EndlessRowTimer = ROW_FIRST_DELAY;
    if (EndlessLevel < ENDLESS_LEVEL_MAX) ++EndlessLevel;
    SetEndlessLevelParameters();
    EndlessFallCountdown = EndlessFallInterval;
}

// Either sinks rows or counts down, not both on one tick. While rows remain, one sinks each time
// the row timer reaches ENDLESS_ROW_TICKS, and the clock and the top bonus wait.
void RunFallClock() {
    if (EndlessRowsToFall >= 1) {
        if (++EndlessRowTimer >= ENDLESS_ROW_TICKS) {
            EndlessRowTimer = 0;
            --EndlessRowsToFall;
            ScrollEndlessStage();
            QueueSound(SOUND_SE_BREAK, 100);
        }
        return;
    }
    if (EndlessSecondTicks >= PlayTicksPerSecond) {
        // Restarts at 1 because this tick already belongs to the new second; restarting at 0 would
        // make each second one tick too long.
        EndlessSecondTicks = 1;
        --EndlessFallCountdown;
    } else {
        ++EndlessSecondTicks;
    }
    // Must come before the test below: the bonus sets the countdown to 0, and the fall then starts
    // on the same tick.
    CheckEndlessTopBonus();
    if (EndlessFallCountdown <= 0) StartFall();
}

// StartFall has already loaded the next interval while rows still sink, so 0 is shown until the
// fall is over.
int32_t ShownCountdown() {
    return EndlessRowsToFall >= 1 ? 0 : EndlessFallCountdown;
}

void DrawFallLine() {
    SetBlendMode(BLEND_ADD, 255);
    // The line moves down one cell with each sunk row and rests at row 14. With 6 rows left it is
    // drawn at the top of row 8.
    const int y = (14 - EndlessRowsToFall) * CELL_SIZE;
    DrawLineSegment(0, y, 320, y, MakeColorValue(0, 255, 0));
    SetBlendMode(BLEND_NONE, 0);
    SetBlendMode(BLEND_ALPHA, 180);
    if (EndlessRowsToFall == 0)
        DrawGraphicPart(EndlessDropColumn * CELL_SIZE + 8, 8, 144, 24, 16, 16, GraphicSlots[GRAPHIC_CSR], 1, 0);
    SetBlendMode(BLEND_NONE, 0);
}

void DrawPanel() {
    const int32_t font = GraphicSlots[GRAPHIC_FONT_B];
    DrawBitmapText(360, 32, font, "ＬＥＶＥＬ", ALIGN_LEFT, 255, -1);
    DrawBitmapText(360, 96, font, "落下までの時間", ALIGN_LEFT, 255, -1);
    DrawBitmapText(360, 160, font, "落下距離", ALIGN_LEFT, 255, -1);
    DrawBitmapText(360, 224, font, "敵の数", ALIGN_LEFT, 255, -1);
    DrawNumber(EndlessLevel, 608, 40, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawNumber(ShownCountdown(), 608, 104, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawNumber(EndlessFallDistance, 608, 168, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    // Guards the lookup in the four density words.
    if (EndlessEnemyDensity >= 0 && EndlessEnemyDensity <= 3)
        DrawBitmapText(624, 224, font, EndlessDensityWords[EndlessEnemyDensity], ALIGN_RIGHT, 255, -1);
    if (EndlessVersus == 0) {
        DrawBitmapText(360, 352, font, "ポイント", ALIGN_LEFT, 255, -1);
        DrawNumber(EndlessScore, 608, 360, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    }
}

// The field's pixel at (x, y) is solid; outside the field it is not.
bool IsPixelSolid(int x, int y) {
    return x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT && CollisionMap[y][x].solid == 1;
}

// The shot starts at the edge farther from the target: from the top when the target is in the
// lower half, otherwise from the bottom. It takes the target's column at this moment.
void AttackOtherShaft(int32_t player) {
    const int q = player == 0 ? 1 : 0;
    const PlayerState& target = Players[q];
    if (target.y >= FIELD_HEIGHT / 2)
        SpawnShot(SCORE_SHOT_ANIMATION, SCORE_SHOT_KIND, target.x, 0, DIR_DOWN, SHOT_OWNER_ENEMY, -1, 0);
    else
        SpawnShot(SCORE_SHOT_ANIMATION, SCORE_SHOT_KIND, target.x, FIELD_HEIGHT, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
}

}  // namespace

// Variants repeat the rule sets in order, so variant 5 plays by set 1. A number outside the
// variants gives -1, which callers must test before indexing.
int32_t EndlessRuleSetOf(int32_t variant) {
    return variant >= 0 && variant < ENDLESS_VARIANTS ? variant % ENDLESS_RULE_SETS : -1;
}

// Adds in 64 bits, so the sum cannot overflow before it is held between 0 and INT32_MAX.
void AddEndlessScore(int64_t points) {
    const int64_t sum = static_cast<int64_t>(EndlessScore) + points;
    EndlessScore = sum > INT32_MAX ? INT32_MAX : (sum < 0 ? 0 : static_cast<int32_t>(sum));
}

void SetEndlessPlayers() {
    if (PlayerCount == 2) {
        EndlessVersus = 1;
        // A second start column below 12 lies in the first shaft, which makes the field shared.
        EndlessSharedField = CurrentStageHeader.startX[1] < 12 ? 1 : 0;
    } else {
        EndlessVersus = 0;
        EndlessSharedField = 0;
    }
}

// Expects PlayerCount, the stage header and EndlessVariant to be set. The clearing comes first;
// the item pattern and the level settings follow once the variant has its final number, and the
// counters are then loaded from those settings.
void ResetEndlessSession() {
    EndlessActive = 1;
    SetEndlessPlayers();
    std::memset(EndlessItemPattern, 0, sizeof EndlessItemPattern);
    std::memset(EndlessItemLog, 0, sizeof EndlessItemLog);
    std::memset(EndlessNewRow, 0, sizeof EndlessNewRow);
    std::memset(EndlessRowLog, 0, sizeof EndlessRowLog);
    EndlessVersusDecided = 0;
    EndlessScore = 0;
    EndlessFallCountdown = 0;
    EndlessSecondTicks = 0;
    EndlessRowsToFall = 0;
    EndlessRowTimer = 0;
    EndlessLevel = 0;
    EndlessRowCount = 0;
    EndlessRowLogIndex = 0;
    EndlessItemLogIndex = 0;
    EndlessItemDrop.Kind = 0;
    EndlessItemDrop.Column = 0;
    EndlessLogsExhausted = 0;
    SpawnLogIndex = 0;
    std::memset(SpawnLog, 0, sizeof SpawnLog);
    // The shared-shaft towers of two players play by the rules of 0..3.
    if (PlayerCount == 2 && EndlessVariant >= 4 && EndlessVariant <= 7) EndlessVariant -= 4;
    BuildEndlessItemPattern();
    SetEndlessLevelParameters();
    EndlessFallCountdown = EndlessFallInterval;
    EndlessRowsUntilEnemy = EndlessEnemyDensity;
}

// Looks for a row with exactly the current level and leaves the settings alone when there is none,
// which is how a row holds until the next. Under the standard rules level 4 keeps the 7 rows set
// at level 3. An unknown variant also changes nothing.
void SetEndlessLevelParameters() {
    const int32_t rules = EndlessRuleSetOf(EndlessVariant);
    if (rules < 0) return;
    const LevelTable& table = LevelTables[rules];
    for (int i = 0; i < table.count; ++i) {
        if (table.rows[i].level != EndlessLevel) continue;
        EndlessFallInterval = table.rows[i].interval;
        EndlessFallDistance = table.rows[i].distance;
        EndlessEnemyDensity = table.rows[i].density;
        return;
    }
}

// One tick of the mode. The clock and the crush run only while play is running, but the display
// and the versus decision go on during a freeze. Crushing comes before the winner check, so a
// player crushed on this tick is counted on it.
void UpdateEndlessMode() {
    if (PlayFrozen == PLAY_RUNNING) {
        RunFallClock();
        for (int i = 0; i < PlayersInRun(); ++i)
            if (Players[i].y >= ENDLESS_CRUSH_Y && Players[i].lives >= 1) CrushEndlessPlayer(i);
    }
    // Playback that needed more than its logs hold ends there, as survival's does.
    if (GameType == GAME_REPLAY && EndlessLogsExhausted == 1 && TransitionState == TRANSITION_NONE) EndReplay();
    // Drawn on the frame's last sub-step only, so fast-forward does not stack it.
    if (IsDrawingTick() && (EndlessVersus == 0 || EndlessSharedField == 1)) {
        DrawFallLine();
        DrawPanel();
    }
    if (EndlessVersus != 1) return;
    // Once the stage has ended, the result screen takes the place of the winner check and the
    // countdown.
    if (StageEnded == 1) {
        if (IsDrawingTick()) DrawBattleResult();
        if (IsScreenIdle()) HandleEndlessVersusResultInput();
        return;
    }
    CheckEndlessVersusWinner();
    // With separate shafts the side panel is not drawn, so the countdown is shown between them.
    if (EndlessSharedField == 0 && IsDrawingTick())
        DrawNumber(ShownCountdown(), 310, 224, NUMBER_BIG_C, ALIGN_CENTRE, 0);
}

// Sinks everything by one cell. The new top row must exist before the collision maps are rebuilt,
// and the players must have moved before they are pushed out of blocks, because that push reads
// the rebuilt map at their new positions.
void ScrollEndlessStage() {
    SinkCellRows();
    GenerateEndlessRow();
    RebuildFieldMaps();
    SinkOccupancy();
    SinkPoolsOneRow();
    CountDownEnemyDrop();
    DropEndlessItem();
    // The item pattern covers ENDLESS_PATTERN_ROWS rows; when they are used up the count starts
    // again with a new pattern.
    if (EndlessRowCount >= ENDLESS_PATTERN_ROWS) {
        EndlessRowCount = 0;
        BuildEndlessItemPattern();
    }
    RefreshEndlessShadowTiles();
    for (int i = 0; i < PlayersInRun(); ++i) Players[i].y += CELL_SIZE;
    for (ShotSlot& s : Shots)
        if (s.Active == 1) s.Y += CELL_SIZE;
    PushPlayersOutOfBlocks();
}

// Chooses between the plain and shaded background from the tile above each cell, which changes
// with every sunk row. Other background tiles are left as they are.
void RefreshEndlessShadowTiles() {
    constexpr uint8_t PLAIN = 1, SHADED = 17;
    for (int row = 0; row < FIELD_ROWS; ++row)
        for (int column = 0; column < FIELD_COLUMNS; ++column) {
            uint8_t& cell = StageBackgroundLayer.cells[row * FIELD_COLUMNS + column];
            if (cell != PLAIN && cell != SHADED) continue;
            // Nothing lies above the top row, so it is not shaded and row - 1 is not read.
            if (row == 0) {
                cell = PLAIN;
                continue;
            }
            const int above = FieldCells[row - 1][column].tile;
            // A replaceable tile above lets the cell stay plain. Anything else, including a tile
            // number outside the kinds, shades it.
            const bool open = above >= 0 && above < TILE_KIND_COUNT && TileKindProps[above].replaceable == 1;
            cell = open ? PLAIN : SHADED;
        }
}

// Pushed down out of the blocks at the feet, never below the field's last
// pixel row; the crush of this tick then takes a player pushed that far.
void PushPlayersOutOfBlocks() {
    for (int i = 0; i < PlayersInRun(); ++i) {
        PlayerState& p = Players[i];
        // A player outside the field is left alone. Within it, the feet are tested at x and at x +
        // 8, and either one being solid moves the player down a pixel.
        if (p.x < 0 || p.x > FIELD_WIDTH - 1 || p.y < 0 || p.y > FIELD_HEIGHT - 1) continue;
        while (p.y < FIELD_HEIGHT - 1 && (IsPixelSolid(p.x, p.y) || IsPixelSolid(p.x + 8, p.y))) ++p.y;
    }
}

// Reaching the top row ends the wait early. Outside versus it pays two points for each second
// left, so 15 seconds give 30. A countdown below 1 pays nothing, so one wait cannot be rewarded on
// two ticks.
void CheckEndlessTopBonus() {
    if (EndlessFallCountdown < 1) return;
    for (int i = 0; i < PlayersInRun(); ++i) {
        if (Players[i].y >= TOP_ROW_PIXELS) continue;
        if (EndlessVersus == 0) AddEndlessScore(2 * static_cast<int64_t>(EndlessFallCountdown));
        EndlessFallCountdown = 0;
        SpawnEffects(36, 24, Players[i].x, 16, 1);
        QueueSound(SOUND_SE_PRIZE, 100);
    }
}

void CrushEndlessPlayer(int32_t player) {
    if (player < 0 || player > 1) return;
    PlayerState& p = Players[player];
    // A player already out is left alone, so the effects and sounds of a crush play once.
    if (p.lives < 1) return;
    p.lives = 0;
    SpawnEffects(1, 2, p.x, p.y - 12, 1);
    SpawnEffects(2, 3, p.x, p.y - 12, 6);
    p.fallSpeed = 0;
    p.airborne = 0;
    p.crouching = 0;
    p.casting = 0;
    p.hitWidth = 8;
    p.hitHeight = 22;
    StopMusic();
    QueueCharacterVoice(player, VOICE_DEATH);   // the voice of the player's own character
    QueueSound(SOUND_SE_DEATH, 100);
    if (p.action != ACT_KO) SetPlayerAction(player, ACT_KO);
}

// The effect of a medal depends on the mode: 10 points outside versus, nothing for two players in
// one shaft, and an attack on the opponent when each has a shaft.
void AwardEndlessPickup(int32_t player) {
    if (EndlessVersus == 0) {
        AddEndlessScore(10);
        return;
    }
    if (EndlessSharedField == 1) return;
    QueueSound(SOUND_SE_PRIZE, 100);
    AttackOtherShaft(player);
}

void CheckEndlessVersusWinner() {
    // The flag lets the sound, the effect and the counted win happen once, although this runs on
    // each tick until the stage ends.
    if (EndlessVersusDecided == 1) return;
    int winner;
    if (Players[1].lives <= 0) winner = 0;   // both out on one tick: player 1 wins
    else if (Players[0].lives <= 0) winner = 1;
    else return;
    QueueSound(SOUND_SE_KEY, 100);
    EndlessVersusDecided = 1;
    StopMusic();
    SpawnEffects(winner == 0 ? 65 : 66, 34, 320, 224, 1);
    CountBattleWin(winner);
}
