/*
 * Runs the survival clock: each unfrozen tick counts towards a spawn, decides it once the level's
 * interval is reached, and shows a warning at the chosen cell before the enemy appears. A live
 * game draws the decision at random and logs it, while playback takes the record from the log, so
 * the steps after the decision are shared. A second timer raises the level, which shortens the
 * interval and changes the mix of kinds. All of this state is global and lasts between ticks, so a
 * new run needs a reset first.
 */
#include "modes/survival.h"

#include <cstring>

#include "enemies/enemy_pool.h"
#include "files/replay_file.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

SpawnRecord SpawnLog[SPAWN_LOG_ENTRIES];
// The next entry to write in a live game, or to read in playback. It stops at SPAWN_LOG_ENTRIES,
// after which a live game goes on spawning unlogged.
int32_t SpawnLogIndex = 0;
SpawnRecord PendingSpawn;

uint8_t SurvivalLevel = 0;
int32_t SurvivalLevelTimer = 0;
int32_t SurvivalSpawnTimer = 0;
uint8_t SurvivalSpawnPending = 0;
// Counts the ticks of a warning. A reset leaves it at 0, but after a placement it rests at 1.
int32_t SurvivalSpawnStep = 0;
int32_t SurvivalScore = 0;

// Ticks counted from a placement to the next decision. At 240, enemies come 279 ticks apart, the
// last 39 being the warning; at 0 the decision falls on the tick after a placement, so they come
// 40 apart.
const int32_t SurvivalSpawnIntervals[SURVIVAL_LEVELS] = {240, 200, 160, 120, 80, 60, 40, 20, 0};

// Five candidates per spawn, drawn with equal chance (a kind listed twice is
// twice as likely): walkers 8..11, turrets 20..23, warpers 24..27, bouncer 40.
const uint8_t SurvivalSpawnKinds[4][SURVIVAL_LEVELS][5] = {
    {{8, 20, 20, 20, 20}, {8, 8, 21, 20, 20}, {8, 8, 21, 21, 20}, {9, 8, 22, 21, 21}, {9, 9, 22, 21, 21},
     {10, 9, 22, 22, 21}, {10, 10, 23, 22, 22}, {11, 10, 23, 23, 22}, {11, 11, 23, 23, 23}},
    {{24, 20, 20, 20, 20}, {24, 24, 21, 20, 20}, {24, 24, 21, 21, 20}, {25, 24, 22, 21, 21},
     {25, 25, 22, 21, 21}, {25, 25, 22, 22, 21}, {26, 25, 23, 22, 22}, {26, 26, 23, 23, 22},
     {27, 26, 23, 23, 23}},
    {{40, 40, 40, 40, 40}, {40, 40, 40, 40, 40}, {40, 40, 40, 40, 8}, {40, 40, 40, 8, 8}, {40, 40, 40, 8, 9},
     {40, 40, 40, 9, 9}, {40, 40, 40, 9, 10}, {40, 40, 40, 10, 10}, {40, 40, 40, 10, 11}},
    {{20, 20, 20, 20, 21}, {20, 20, 20, 21, 21}, {20, 20, 21, 21, 21}, {20, 21, 21, 22, 22},
     {21, 21, 21, 22, 22}, {21, 21, 22, 22, 22}, {22, 22, 22, 22, 23}, {22, 22, 23, 23, 23},
     {23, 23, 23, 23, 23}},
};

namespace {

// Redraws "until it fits" stop after this many tries; a stage with no fitting
// cell then takes the first fitting cell in reading order, or the last draw.
constexpr int MAX_DRAWS = 4096;

bool IsEmptyCell(int column, int row) {
    return FieldCells[row][column].tile == TILE_EMPTY;
}

// The field's edge closes a turret in as a wall does.
bool IsWallOrEdge(int column, int row) {
    if (column < 0 || column >= FIELD_COLUMNS || row < 0 || row >= FIELD_ROWS) return true;
    return IsCellWall(column, row);
}

// A turret needs a wall or the field's edge at its back: one facing up needs it below. A walker
// needs a solid cell underfoot, so the bottom row is refused, the edge not counting as floor.
// Other categories take any empty cell.
bool DoesCellFit(int category, int direction, int column, int row) {
    if (!IsEmptyCell(column, row)) return false;
    if (category == ENEMY_CAT_TURRET) {
        switch (direction) {
        case DIR_UP: return IsWallOrEdge(column, row + 1);
        case DIR_RIGHT: return IsWallOrEdge(column - 1, row);
        case DIR_DOWN: return IsWallOrEdge(column, row - 1);
        default: return IsWallOrEdge(column + 1, row);
        }
    }
    if (category == ENEMY_CAT_WALKER) return row + 1 < FIELD_ROWS && SolidCells[row + 1][column] == 1;
    return true;
}

void DrawSpawnCell(int category, int direction, int* column, int* row) {
    const bool inner = category == ENEMY_CAT_TURRET || category == ENEMY_CAT_WALKER;
    for (int tries = 0; tries < MAX_DRAWS; ++tries) {
        if (inner) {
            *column = GetRandom(18) + 1;
            *row = GetRandom(11) + 1;
        } else {
            *column = GetRandom(19);
            *row = GetRandom(13);
        }
        if (DoesCellFit(category, direction, *column, *row)) return;
    }
    // The scan covers the whole field, including column 0 and row 0, which the inner draws skip.
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c)
            if (DoesCellFit(category, direction, c, r)) {
                *column = c;
                *row = r;
                return;
            }
}

SpawnRecord DrawSpawn() {
    SpawnRecord s{};
    // The mask keeps the stage within the four tables: stage 5 uses table 1. The kind comes first
    // because the allowed directions, and then the fitting cells, depend on it.
    const int kind = SurvivalSpawnKinds[SurvivalStage & 3][SurvivalLevel][GetRandom(4)];
    const EnemyKind& k = EnemyKinds[kind];
    int direction = GetRandom(3);
    for (int tries = 1; tries < MAX_DRAWS && k.AllowedDirections[direction] == 0; ++tries) direction = GetRandom(3);
    // Once the redraws run out, the lowest allowed direction is taken; if 0 to 2 are all refused,
    // 3 is used untested.
    if (k.AllowedDirections[direction] == 0) {
        direction = 0;
        while (direction < 3 && k.AllowedDirections[direction] == 0) ++direction;
    }
    int column = 0, row = 0;
    DrawSpawnCell(k.Category, direction, &column, &row);
    s.Column = static_cast<uint8_t>(column);
    s.Row = static_cast<uint8_t>(row);
    s.Kind = static_cast<uint8_t>(kind);
    s.Direction = static_cast<uint8_t>(direction);
    return s;
}

void DrawLevelLabel() {
    if (SurvivalLevel >= SURVIVAL_LEVEL_MAX) {
        DrawBitmapText(320, 412, GraphicSlots[GRAPHIC_FONT_B], "ＬＥＶＥＬ＿ＭＡＸ", ALIGN_CENTRE, 255, -1);
        return;
    }
    DrawBitmapText(280, 412, GraphicSlots[GRAPHIC_FONT_B], "ＬＥＶＥＬ", ALIGN_CENTRE, 255, -1);
    DrawNumber(SurvivalLevel + 1, 368, 420, NUMBER_BIG_C, ALIGN_CENTRE, 0);
}

void DecideSpawn() {
    SurvivalSpawnTimer = 0;
    SurvivalSpawnPending = 1;
    // Playback reads the decision back (it has ended before the log runs out).
    if (GameType == GAME_REPLAY) PendingSpawn = SpawnLog[SpawnLogIndex];
    else PendingSpawn = DrawSpawn();
    // In playback this writes the record back over itself; the increment is what moves on to the
    // next one.
    if (SpawnLogIndex < SPAWN_LOG_ENTRIES) SpawnLog[SpawnLogIndex++] = PendingSpawn;
}

void StepPendingSpawn() {
    const int cx = PendingSpawn.Column * 32 + 16, cy = PendingSpawn.Row * 32 + 16;
    if (SurvivalSpawnStep == 1) {
        QueueSound(SOUND_SE_WARP, 100);
        SpawnEffects(8, 7, cx, cy, 10);
        SpawnEffects(15, 13, cx, cy, 1);
    }
    if (SurvivalSpawnStep == SURVIVAL_WARNING_STEPS) {
        SurvivalSpawnPending = 0;
        // A logged cell outside the field (a broken replay) places nothing.
        if (PendingSpawn.Column < FIELD_COLUMNS && PendingSpawn.Row < FIELD_ROWS)
            SpawnEnemy(PendingSpawn.Kind, PendingSpawn.Direction & 3, PendingSpawn.Column * 32,
                       PendingSpawn.Row * 32, 0, 0, 0, -1, 0);
        // The increment below turns this 0 into 1, so a later warning shows its effects on the
        // decision tick itself and places its enemy 39 ticks on. The first one after a reset
        // starts from 0 and takes one tick more for both.
        SurvivalSpawnStep = 0;
    }
    ++SurvivalSpawnStep;
}

}  // namespace

// NightmareMode must be set before this call, as it picks the starting level. The log is wiped, so
// records to be played back have to be filled in afterwards.
void ResetSurvivalSession() {
    PendingSpawn = SpawnRecord{};
    SurvivalSpawnPending = 0;
    SurvivalSpawnTimer = 0;
    SurvivalSpawnStep = 0;
    SpawnLogIndex = 0;
    std::memset(SpawnLog, 0, sizeof SpawnLog);
    SurvivalLevelTimer = 0;
    SurvivalScore = 0;
    ReplayLength = 0;
    ReplaySpawnCount = 0;
    SurvivalLevel = NightmareMode == 1 ? SURVIVAL_LEVEL_MAX : 0;
}

void UpdateSurvivalMode() {
    // Drawn ahead of the frozen check, so the label stays on screen while play is halted.
    if (IsDrawingTick()) DrawLevelLabel();
    if (PlayFrozen != PLAY_RUNNING) return;
    if (SurvivalLevel > SURVIVAL_LEVEL_MAX) SurvivalLevel = SURVIVAL_LEVEL_MAX;
    // Counting and deciding are two steps of one tick: the decision comes on
    // the tick the count reaches the interval.
    if (!SurvivalSpawnPending && SurvivalSpawnTimer < SurvivalSpawnIntervals[SurvivalLevel]) ++SurvivalSpawnTimer;
    // A playback whose end waits for a transition has no logged spawn left to read.
    const bool logUsedUp = GameType == GAME_REPLAY && SpawnLogIndex >= SPAWN_LOG_ENTRIES;
    if (!SurvivalSpawnPending && SurvivalSpawnTimer >= SurvivalSpawnIntervals[SurvivalLevel] && !logUsedUp)
        DecideSpawn();
    // While a transition runs, this is tried again on each unfrozen tick until the transition is
    // over.
    if (GameType == GAME_REPLAY && SpawnLogIndex >= SPAWN_LOG_ENTRIES && TransitionState == TRANSITION_NONE)
        EndReplay();
    if (SurvivalSpawnPending) StepPendingSpawn();
    UpdateSurvivalLevel();
    if (SurvivalScore > SURVIVAL_SCORE_MAX) SurvivalScore = SURVIVAL_SCORE_MAX;
}

void UpdateSurvivalLevel() {
    if (PlayFrozen != PLAY_RUNNING) return;
    if (SurvivalLevelTimer < SURVIVAL_LEVEL_TICKS) {
        ++SurvivalLevelTimer;
        return;
    }
    // The spawn timer and a pending spawn are left alone. A count of 210 under the interval 240 is
    // already past the next level's 200, so the decision comes on the next tick.
    SurvivalLevelTimer = 0;
    if (SurvivalLevel < SURVIVAL_LEVEL_MAX) ++SurvivalLevel;
    SpawnEffects(34, 28, 320, 192, 1);
    SpawnEffects(35, 29, 320, 256, 1);
    ClearDestructibleEnemies();
    // Whole tenths only: 1234 gains 123 and becomes 1357. At the top level the clearing and this
    // bonus still recur, every 1601 ticks.
    SurvivalScore += SurvivalScore / 10;
}

void ClearDestructibleEnemies() {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        EnemySlot& e = Enemies[slot];
        // The range test on Kind must come before the table lookup, which it keeps in bounds.
        if (e.Active != 1 || e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT || EnemyKinds[e.Kind].Boss != 0) continue;
        QueueSound(SOUND_SE_DEATH, 100);
        if (e.FreezeTimer >= 1) RemoveEnemyFootprint(slot);
        e.Active = 0;
        e.Inert = 1;
        --EnemyCount;
        int h = 0;
        // Raises the burst by half the current frame's height; with an animation or frame out of
        // range it stays at the enemy's own Y.
        if (e.Animation >= 0 && e.Animation < ENEMY_ANIMATIONS && e.Frame >= 0 && e.Frame < ENEMY_ANIM_FRAMES)
            h = EnemyAnimFrames[e.Animation][e.Frame].Height / 2;
        SpawnEffects(1, 2, e.X, e.Y - h, 1);
        SpawnEffects(2, 3, e.X, e.Y - h, 2);
    }
}

void AddSurvivalKillScore(int x, int y, int points) {
    SpawnComboEffect(x, y - 16, points);
    // The sum can stand above the cap until the next unfrozen survival tick trims it.
    SurvivalScore += points;
}
