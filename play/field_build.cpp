// Building the live field from the current stage: the tile animation table,
// the stage counters and rules, and StartStage.
#include <algorithm>
#include <cstring>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/progress_counters.h"
#include "files/stage_file.h"
#include "frontend/ending.h"
#include "modes/endless.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "play/status_strip.h"
#include "progress/carry_over.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

int32_t MedalTotal;
int32_t CandleTotal;
int32_t CandlesLit;
int32_t MarkedEnemyTotal;
int32_t MarkedEnemiesDefeated;
int32_t BossGaugeList[5];
uint8_t RareEnemyFlags[128];
uint8_t RareGeneratorFlags[16];
int32_t RareMonstersSeen;
uint8_t NoJumpRule;
uint8_t NoBlockRule;
uint8_t NoSkillRule;
uint8_t NoAttackRule;
uint8_t CombatRules;

namespace {

using FrameRow = TileAnimFrame[TILE_ANIM_FRAMES];
using TileAnimTable = TileAnimFrame[TILE_SET_COUNT][TILE_KIND_COUNT][TILE_ANIM_FRAMES];

constexpr uint8_t HOLD = 255;
constexpr int PICKUP_MEDAL_KIND = 4;

constexpr void PutFrame(FrameRow& row, int i, int slot, int duration, int x, int y, int next) {
    row[i] = TileAnimFrame{static_cast<uint8_t>(slot), static_cast<uint8_t>(duration), x, y,
                           CELL_SIZE, CELL_SIZE, static_cast<uint8_t>(next), 0};
}

// A run of frames stepping 32 px in x, looping back to its first.
constexpr void PutLoop(FrameRow& row, int slot, int count, int duration, int x0, int y, int step) {
    for (int i = 0; i < count; ++i)
        PutFrame(row, i, slot, duration, x0 + step * i, y, (i + 1) % count);
}

// A run that holds on its last frame.
constexpr void PutRunAndHold(FrameRow& row, int slot, int count, int x0, int y, int step) {
    for (int i = 0; i < count; ++i)
        PutFrame(row, i, slot, i + 1 < count ? 0 : HOLD, x0 + step * i, y,
                 i + 1 < count ? i + 1 : i);
}

constexpr void BuildTileSet(TileAnimTable& t, int s) {
    const int setY = CELL_SIZE * s;
    // Still tiles of the block picture: wall, mirror, spikes, closed door, other walls.
    constexpr int stillIds[] = {1, 3, 4, 5, 6, 7, 8, 23, 24, 25, 26, 27};
    for (int id : stillIds) {
        int k = id <= 8 ? id : id - 13;
        PutFrame(t[s][id], 0, GRAPHIC_BLOCK, HOLD, CELL_SIZE * k, setY, 0);
    }
    if (s < 2) {
        PutFrame(t[s][TILE_BOMB_BLOCK], 0, GRAPHIC_BLOCK, HOLD, 288, setY, 0);
    } else {
        FrameRow& bomb = t[s][TILE_BOMB_BLOCK];
        PutFrame(bomb, 0, GRAPHIC_BLOCK, 2, 288, setY, 1);
        for (int i = 1; i < 4; ++i) PutFrame(bomb, i, GRAPHIC_BLOCK, 2, 512 + 32 * i, setY + 64, (i + 1) % 4);
    }

    // The magic block appears, then rests; a block in place at stage start begins at rest.
    FrameRow& magic = t[s][TILE_MAGIC_BLOCK];
    const int appearCount = s == 0 ? 13 : s == 3 ? 23 : 16;
    for (int i = 0; i < appearCount; ++i) {
        int duration = (s == 2 && i >= 4 && i <= 10) ? 1 : 0;
        int x = 32 * i, y = 128 + setY;
        if (i >= 20) {   // the longest appearance runs on in the row above
            x = 544 + 32 * (i - 20);
            y = 192;
        }
        PutFrame(magic, i, GRAPHIC_BLOCK, duration, x, y, i + 1);
    }
    PutFrame(magic, appearCount, GRAPHIC_BLOCK, HOLD, 64, setY, appearCount);
    magic[0].firstFrame = static_cast<uint8_t>(appearCount);

    PutLoop(t[s][TILE_DOOR_OPEN], GRAPHIC_BLOCK, 4, s == 3 ? 0 : 2, 480, setY, 32);

    for (int colour = 0; colour < 3; ++colour) {
        FrameRow& on = t[s][TILE_GATE1_ON + 2 * colour];
        FrameRow& off = t[s][TILE_GATE1_OFF + 2 * colour];
        PutRunAndHold(on, GRAPHIC_SWITCH, 19, 0, 32 * colour, 32);
        PutRunAndHold(off, GRAPHIC_SWITCH, 19, 576, 32 * colour, -32);
        on[0].firstFrame = 18;
        off[0].firstFrame = 18;

        const int switchY = 96 + 32 * colour;
        FrameRow& switchA = t[s][TILE_SWITCH1_A + 2 * colour];
        PutLoop(switchA, GRAPHIC_SWITCH, 8, 1, 0, switchY, 32);
        switchA[0].firstFrame = 5;
        PutFrame(t[s][TILE_SWITCH1_B + 2 * colour], 0, GRAPHIC_SWITCH, HOLD, 0, switchY, 0);
    }
    PutFrame(t[s][TILE_CANDLE_UNLIT], 0, GRAPHIC_SWITCH, HOLD, 256, 96, 0);
    PutLoop(t[s][TILE_CANDLE_LIT], GRAPHIC_SWITCH, 6, 2, 256, 128, 32);
}

struct TileAnimBuilder {
    TileAnimTable table{};
    constexpr TileAnimBuilder() {
        for (int s = 0; s < TILE_SET_COUNT; ++s) BuildTileSet(table, s);
    }
};

constexpr TileAnimBuilder TileAnimSource;

bool PlacementInField(uint8_t column, uint8_t row) {
    return column < FIELD_COLUMNS && row < FIELD_ROWS;
}

// Backdrops of an unknown kind or outside the field are left out.
void SpawnStageBackdrops() {
    for (const BackgroundObjectPlacement& b : StageBackgroundObjects)
        if (b.used == 1 && b.kind < BACKDROP_KINDS && PlacementInField(b.column, b.row))
            SpawnBackdropSprite(b.kind, b.column * CELL_SIZE, b.row * CELL_SIZE, b.opacity);
}

}  // namespace

const TileAnimFrame (&TileAnimFrames)[TILE_SET_COUNT][TILE_KIND_COUNT][TILE_ANIM_FRAMES] =
    TileAnimSource.table;

int StageTileSet() {
    return CurrentStageHeader.backgroundSet < TILE_SET_COUNT ? CurrentStageHeader.backgroundSet : 0;
}

void GetStageStartPoint(int player, int32_t* x, int32_t* y) {
    const int p = player == 1 ? 1 : 0;
    const int column = std::min<int>(CurrentStageHeader.startX[p], FIELD_COLUMNS - 1);
    const int row = std::min<int>(CurrentStageHeader.startY[p], FIELD_ROWS - 1);
    *x = column * CELL_SIZE + 16;
    *y = row * CELL_SIZE + 31;   // the bottom pixel row of the start cell
}

namespace {

void BuildCells() {
    const int set = StageTileSet();
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            int tile = StageBlockLayer.cells[r * FIELD_COLUMNS + c];
            if (tile >= TILE_KIND_COUNT) tile = TILE_EMPTY;   // unknown ids play as empty cells
            SetCellTile(c, r, tile);
            FieldCells[r][c].animFrame = TileAnimFrames[set][tile][0].firstFrame;
        }
    }
    std::memset(OccupancyGrid, 0, sizeof OccupancyGrid);
}

void CountStageContents() {
    MedalTotal = 0;
    for (const ItemPlacement& item : StageItems)
        if (item.used == 1 && item.kind == PICKUP_MEDAL_KIND && PlacementInField(item.column, item.row))
            ++MedalTotal;

    const bool regrowth = CurrentStageHeader.bombRegrowth == 1;
    CandleTotal = 0;
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            const int tile = FieldCells[r][c].tile;
            BombRegrowSlots[r][c].armed = (regrowth && tile == TILE_BOMB_BLOCK) ? 1 : 0;
            BombRegrowSlots[r][c].ticks = 0;
            if (tile == TILE_CANDLE_UNLIT) ++CandleTotal;
        }
    }
    CandlesLit = 0;
    MarkedEnemyTotal = 0;
    MarkedEnemiesDefeated = 0;
}

void ApplyStageRules() {
    const uint8_t bits = CurrentStageHeader.restrictions;
    NoJumpRule = (bits & RESTRICT_NO_JUMP) ? 1 : 0;
    NoBlockRule = (bits & RESTRICT_NO_BLOCK) ? 1 : 0;
    NoSkillRule = (bits & RESTRICT_NO_SKILL) ? 1 : 0;
    NoAttackRule = (bits & RESTRICT_NO_ATTACK) ? 1 : 0;
    CombatRules = CurrentStageHeader.combatRules == 1 ? 1 : 0;
}

// The stage's forced skills replace both players' own for this stage; the
// stage's end puts the backed-up equipment back.
void ApplyForcedSkills() {
    BackupEquipment();
    for (int slot = 0; slot < SKILL_SLOT_COUNT; ++slot) {
        uint8_t skill = CurrentStageHeader.forcedSkills[slot];
        if (skill == FORCED_SKILL_FREE) continue;
        if (skill >= EQUIPMENT_SKILL_COUNT) skill = FORCED_SKILL_NONE;   // a byte naming no skill empties the slot
        PlayerEquipment[0].skills[slot] = skill;
        PlayerEquipment[1].skills[slot] = skill;
    }
}

}  // namespace

void StartStage() {
    // The pools.
    ClearShots();
    ClearGenerators();
    EffectCount = 0;
    BackdropSpriteCount = 0;
    for (EffectSlot& effect : Effects) effect.active = 0;
    for (BackdropSprite& sprite : BackdropSprites) sprite.active = 0;
    ClearEnemies();
    ClearPickups();

    BuildCells();
    for (int p = 0; p < PlayerCount && p < 2; ++p) GetStageStartPoint(p, &Players[p].x, &Players[p].y);
    SpawnStagePickups();
    SpawnStageBackdrops();
    CountStageContents();

    KoAutosavePending = 0;
    KoAutosaveTicks = 0;
    PlayersShown = 1;
    PlayFrozen = PLAY_INTRO;
    StageIntroState = INTRO_DARKEN;
    StageIntroCounter = 0;
    StageEndState = CLEAR_PLAYING;
    StageEndCounter = 0;
    SharedLoopFrame = 0;
    SharedLoopTimer = 0;
    EffectRandomState = EFFECT_RANDOM_SEED;
    IntroVoiceTicks = 0;
    StageEndRequest = 0;
    IdleTicks = 0;
    PauseOpen = 0;
    PauseConfirmOpen = 0;
    ReplayTick = 0;
    MedalsCollected = 0;
    StageSeconds = 0;
    StageSecondTicks = 1;   // every stage's clock starts whole, also in playback
    ResetStageMessages();

    if (GameType == GAME_REPLAY) {
        // Playback starts from the lives and magic the recording started with.
        for (int p = 0; p < 2; ++p) {
            Players[p].lives = static_cast<int8_t>(ReplayStartLives[p]);
            Players[p].magic = static_cast<int8_t>(ReplayStartMagic[p]);
        }
    } else {
        std::memset(ReplayInputLog, 0, sizeof ReplayInputLog);
        ReplayOldFormat = 0;
        ReplayVersion = 104;
        // Survival and editor test play never roll rare enemies or generators;
        // the rolls of the other types come with the enemy and generator pools.
        if (GameType == GAME_SURVIVAL || GameType == GAME_EDITOR_TEST) {
            std::memset(RareEnemyFlags, 0, sizeof RareEnemyFlags);
            std::memset(RareGeneratorFlags, 0, sizeof RareGeneratorFlags);
        }
    }
    ApplyStageRules();
    ApplyForcedSkills();
    // The placed enemies come after the rules, so that they spawn with the hit
    // points of this stage's rules; then the rare rolls (or a replay's flags).
    SpawnStageEnemies();
    CreateStageGenerators();
    RollRareEnemies();
    RollRareGenerators();
    // HP: a full gauge for the most lives a player can have, then lives and
    // HP kept within their bounds; playback keeps the HP its replay recorded.
    StageDamaged = 0;
    StageMagicUsed = 0;
    for (int p = 0; p < 2; ++p) {
        const int maxLife = GetMaxLife(p);
        PlayerHpLimit[p] = (maxLife + 1) * 25;
        if (GameType != GAME_REPLAY) PlayerHp[p] = PlayerHpLimit[p];
        HpGaugeShown[p] = HP_GAUGE_WIDTH;
        if (InfiniteMagic == 1) Players[p].magic = 99;
        if (Players[p].lives > maxLife) Players[p].lives = static_cast<int8_t>(maxLife);
        PlayerHp[p] = std::min({PlayerHp[p], (Players[p].lives + 1) * 25, PlayerHpLimit[p]});
    }
    StageEnded = 0;
    ReplayPromptPending = 0;   // the prompt's answer is kept for the next one

    const int set = StageTileSet();
    if (!EndingActive) LoadBgmTrack(CurrentStageHeader.bgm);   // the ending keeps its own music
    LoadBackgroundPicture(set);
    BackgroundSetsSeen[set] = 1;
    ShuffleVoices();
    SetFrameRate(PlayTicksPerSecond);
    for (int32_t& gauge : BossGaugeList) gauge = -1;
    // Every mode draws the endless drop column; only endless play shows it.
    EndlessDropColumn = 1;
    PickEndlessDropColumn();
    // A shared endless shaft has no medals, not even the stage's own.
    if (EndlessActive == 1 && EndlessSharedField == 1)
        for (PickupSlot& p : Pickups)
            if (p.active == 1 && p.kind == PICKUP_MEDAL) p.active = 0;
}
