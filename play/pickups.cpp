// Pickups: the stage's items, their animation, and what each gives the player
// who touches it. Simulation on every play tick, drawing on the last sub-step.
#include "play/pickups.h"

#include <cstdint>
#include <cstring>

#include "files/progress_counters.h"
#include "files/stage_file.h"
#include "modes/battle.h"
#include "platform/kit.h"
#include "modes/endless.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "progress/rewards.h"

PickupSlot Pickups[PICKUP_SLOTS];
int32_t MedalsCollected = 0;

namespace {

using PickupRow = AnimFrame[PICKUP_ANIM_FRAMES];
using PickupTable = AnimFrame[PICKUP_KIND_COUNT][PICKUP_ANIM_FRAMES];

// Frame f of kind k's picture sits at (32k, 32f) of the item sheet; the
// respawning kinds use their base kind's column.
constexpr void PutFrame(PickupRow& row, int column, int f, int duration, int next, int offsetY,
                        int pictureRow) {
    row[f] = AnimFrame{GRAPHIC_ITEM, duration, 32 * column, 32 * pictureRow, 32, 32, next, 0, offsetY};
}

// The key and the sand bob on one picture.
constexpr void PutBob(PickupRow& row, int column) {
    constexpr int durations[8] = {2, 3, 5, 3, 2, 3, 5, 3};
    constexpr int offsets[8] = {0, -1, -2, -1, 0, 1, 2, 1};
    for (int f = 0; f < 8; ++f) PutFrame(row, column, f, durations[f], (f + 1) % 8, offsets[f], 0);
}

// A still first frame held for a while, then a glint of 2-tick frames.
constexpr void PutGlint(PickupRow& row, int column, int holdTicks, int glintFrames) {
    const int count = 1 + glintFrames;
    PutFrame(row, column, 0, holdTicks - 1, 1, 0, 0);
    for (int f = 1; f < count; ++f) PutFrame(row, column, f, 1, (f + 1) % count, 0, f);
}

constexpr void PutTurn(PickupRow& row, int column) {
    for (int f = 0; f < 8; ++f) PutFrame(row, column, f, 1, (f + 1) % 8, 0, f);
}

constexpr void BuildKind(PickupTable& t, int kind, int column) {
    switch (column) {
    case PICKUP_KEY:
    case PICKUP_SAND: PutBob(t[kind], column); break;
    case PICKUP_HEART: PutGlint(t[kind], column, 31, 11); break;
    case PICKUP_BLUE_ORB:
    case PICKUP_PURPLE_ORB: PutGlint(t[kind], column, 61, 8); break;
    default: PutTurn(t[kind], column); break;
    }
}

struct PickupAnimBuilder {
    PickupTable table{};
    constexpr PickupAnimBuilder() {
        for (int kind = 0; kind < PICKUP_KIND_COUNT; ++kind)
            BuildKind(table, kind, kind >= PICKUP_HEART_RESPAWN && kind <= PICKUP_MEDAL_RESPAWN ? kind - 4 : kind);
    }
};
constexpr PickupAnimBuilder PickupAnimSource;

bool IsRespawningKind(int kind) { return kind >= PICKUP_HEART_RESPAWN && kind <= PICKUP_MEDAL_RESPAWN; }

int Abs(int v) { return v < 0 ? -v : v; }

void SpawnTakenEffects(const PickupSlot& s) {
    SpawnEffects(11, 9, s.x + 16, s.y + 16, 1);
    SpawnEffects(7, 6, s.x + 16, s.y + 16, 8);
}

// Once per tick; a duration of 255 holds its frame for good.
void AdvancePickupAnimation(PickupSlot& s) {
    const AnimFrame& f = PickupAnimFrames[s.kind][s.animFrame];
    if (f.duration == 255) return;
    if (s.animTimer >= f.duration) {
        s.animTimer = 0;
        s.animFrame = (f.nextFrame >= 0 && f.nextFrame < PICKUP_ANIM_FRAMES) ? f.nextFrame : 0;
    } else {
        ++s.animTimer;
    }
}

void DrawPickup(const PickupSlot& s) {
    const AnimFrame& f = PickupAnimFrames[s.kind][s.animFrame];
    DrawGraphicPart(s.x + f.offsetX, s.y + f.offsetY, f.srcX, f.srcY, f.width, f.height,
                    GraphicSlots[f.graphicSlot], 1, 0);
}

void AddSand(int grains) {
    const int64_t sum = static_cast<int64_t>(Sand) + grains;
    Sand = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

void SpawnAtPlayers(int animation, int type) {
    for (int p = 0; p < CountPlayersInRun(); ++p) SpawnEffects(animation, type, Players[p].x, Players[p].y, 1);
}

// Every kind but the key.
void TakePickup(int player, PickupSlot& s) {
    QueueSound(SOUND_SE_ITEM, 100);
    SpawnTakenEffects(s);
    s.active = 0;
    switch (s.kind) {
    case PICKUP_HEART:
    case PICKUP_HEART_RESPAWN:
        if (BattleActive || CombatRules) {
            AddPlayerHp(player, PICKUP_HEART_HP);
        } else {
            AddPlayerLife(player, 1);
            if (EndlessActive) AddEndlessScore(2);
        }
        if (PlayerHasSkill(player, SKILL_MANA_CHARGE)) AddPlayerMagic(player, ReplayOldFormat == 1 ? 2 : 1);
        break;
    case PICKUP_BLUE_ORB:
    case PICKUP_BLUE_ORB_RESPAWN:
        AddPlayerMagic(player, PlayerHasSkill(player, SKILL_MAGIC_BOOST_BLUE) ? 2 : 1);
        if (EndlessActive) AddEndlessScore(1);
        break;
    case PICKUP_PURPLE_ORB:
    case PICKUP_PURPLE_ORB_RESPAWN:
        AddPlayerMagic(player, PlayerHasSkill(player, SKILL_MAGIC_BOOST_PURPLE) ? 6 : 4);
        if (EndlessActive) AddEndlessScore(2);
        break;
    case PICKUP_MEDAL:
    case PICKUP_MEDAL_RESPAWN:
        // A battle's medals go to the battle's own count.
        if (BattleActive) {
            AddBattleMedal(player);
        } else if (EndlessActive) {
            AwardEndlessPickup(player);
        } else {
            CountMedal();
        }
        if (CombatRules && ReplayOldFormat != 1) AddPlayerHp(player, 1);
        break;
    case PICKUP_SAND:
        if (EndlessActive) {
            // The next fall starts at once; the longer the wait left, the more it scores.
            AddEndlessScore(5 * static_cast<int64_t>(EndlessFallCountdown) + 20);
            EndlessFallCountdown = 0;
            break;
        }
        AddSand(PICKUP_SAND_GRAINS);
        ConvertSandToHourglasses(true);
        SpawnAtPlayers(33, 27);
        break;
    default:
        break;
    }
}

// Outside a battle every player must touch the key; it stays until then.
void TakeKey(int player, PickupSlot& s) {
    if (BattleActive) {
        TakeEscapeKey(player);
        return;
    }
    if (Players[player].hasKey) return;
    QueueSound(SOUND_SE_ITEM, 100);
    SpawnTakenEffects(s);
    Players[player].hasKey = 1;
    if (AllPlayersHaveKey()) {
        s.active = 0;
        OpenGoalDoors();
    }
}

bool AnyPlayerCarriesKey() {
    return Players[0].hasKey || Players[1].hasKey;
}

void UpdateActivePickup(int slot) {
    PickupSlot& s = Pickups[slot];
    if (!s.hidden && IsDrawingTick()) DrawPickup(s);
    if (PlayFrozen != PLAY_RUNNING) return;
    AdvancePickupAnimation(s);
    // The touch test ignores the active flag, so two players touching on one
    // tick both take the pickup.
    for (int p = 0; p < CountPlayersInRun(); ++p) {
        if (!DoesPlayerTouchPickup(p, slot)) continue;
        if (s.kind == PICKUP_KEY) TakeKey(p, s);
        else TakePickup(p, s);
    }
}

void UpdateWaitingPickup(PickupSlot& s) {
    if (PlayFrozen != PLAY_RUNNING) return;
    if (++s.respawnTicks < PICKUP_RESPAWN_TICKS) return;
    s.active = 1;
    s.respawnTicks = 0;
    QueueSound(SOUND_SE_CB, 100);
    SpawnEffects(14, 12, s.x + 16, s.y + 16, 1);
}

}  // namespace


const AnimFrame (&PickupAnimFrames)[PICKUP_KIND_COUNT][PICKUP_ANIM_FRAMES] = PickupAnimSource.table;

void SpawnPickup(int kind, int x, int y, int hidden) {
    if (kind < 0 || kind >= PICKUP_KIND_COUNT) return;
    // A battle played without hearts drops them again at once.
    if (BattleActive && BattleHeartsOn == 0 && (kind == PICKUP_HEART || kind == PICKUP_HEART_RESPAWN)) return;
    for (PickupSlot& s : Pickups) {
        if (s.active) continue;
        // A taken respawning pickup waiting in this slot never comes back.
        s = PickupSlot{};
        s.active = 1;
        s.kind = kind;
        s.x = x;
        s.y = y;
        s.hidden = hidden == 1 ? 1 : 0;
        s.respawns = IsRespawningKind(kind) ? 1 : 0;
        s.escapeKey = (kind == PICKUP_KEY && BattleActive) ? 1 : 0;
        return;
    }
}

bool DoesPlayerTouchPickup(int player, int slot) {
    if (player < 0 || player > 1 || slot < 0 || slot >= PICKUP_SLOTS) return false;
    const PlayerState& p = Players[player];
    const PickupSlot& s = Pickups[slot];
    if (p.lives <= 0 || s.hidden) return false;
    if (Abs(p.x - (s.x + 16)) >= 12 + p.hitWidth / 2) return false;
    // Feet at or above the pickup's top: only its middle counts, so a player
    // standing on the cell above never takes it.
    if (p.y <= s.y) return Abs(p.y - (s.y + 16)) < 12;
    return Abs(p.y - (s.y + 28)) < p.hitHeight;
}

void UpdatePickups() {
    const bool escapeRule = BattleActive && BattleRule == BATTLE_RULE_ESCAPE;
    for (int i = 0; i < PICKUP_SLOTS; ++i) {
        PickupSlot& s = Pickups[i];
        if (escapeRule && s.escapeKey && !AnyPlayerCarriesKey()) s.active = 1;
        if (s.active) UpdateActivePickup(i);
        else if (s.respawns) UpdateWaitingPickup(s);
    }
}

void RevealPickupsAtCell(int column, int row) {
    for (PickupSlot& s : Pickups)
        if (s.active && s.hidden && (s.x >> 5) == column && (s.y >> 5) == row) s.hidden = 0;
}

void RevealAllPickups() {
    for (PickupSlot& s : Pickups) {
        if (!s.active || !s.hidden) continue;
        s.hidden = 0;
        SpawnEffects(12, 10, s.x + 16, s.y + 16, 1);
    }
}

void CountMedal() {
    if (MedalsCollected < INT32_MAX) ++MedalsCollected;
    if (MedalsCollected >= MedalTotal) SpawnAtPlayers(32, 26);
    if (QuestFlowActive && QuestMedalsCollected < INT32_MAX) ++QuestMedalsCollected;
}

void ShowHiddenPickupHint(int player) {
    if (player < 0 || player > 1) return;
    const PlayerState& p = Players[player];
    for (const PickupSlot& s : Pickups) {
        if (!s.active || !s.hidden) continue;
        if (Abs(p.x - s.x - 16) > 48 || Abs(p.y - s.y - 28) > 48) continue;
        QueueSound(SOUND_SE_ITEM, 100);
        SpawnEffects(53, 26, p.x, p.y - 30, 1);
    }
}

void ClearPickups() {
    // The escape-key flags go too, so a battle's key never returns in later play.
    std::memset(Pickups, 0, sizeof Pickups);
}

void SpawnStagePickups() {
    for (const ItemPlacement& item : StageItems)
        if (item.used == 1 && item.kind < PICKUP_KIND_COUNT && item.column < FIELD_COLUMNS && item.row < FIELD_ROWS)
            SpawnPickup(item.kind, item.column * CELL_SIZE, item.row * CELL_SIZE, item.hidden);
}

int CountActivePickups() {
    int n = 0;
    for (const PickupSlot& s : Pickups) n += s.active ? 1 : 0;
    return n;
}

bool IsVisiblePickupInCell(int column, int row) {
    for (const PickupSlot& s : Pickups)
        if (s.active && !s.hidden && (s.x >> 5) == column && (s.y >> 5) == row) return true;
    return false;
}
