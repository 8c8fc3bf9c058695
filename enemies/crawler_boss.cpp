// The crawler boss: a big wall crawler that bursts rings of shots, lunges at a
// player close by on combat stages, charges after a hit and splits into four
// small crawlers when it dies. Its blocks run in order within a tick, each on
// the state the ones before it left.
#include "enemies/boss_support.h"
#include "enemies/bosses.h"
#include "enemies/classic_enemies.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "frontend/game_settings.h"
#include "modes/survival.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/targeting.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

constexpr int CRAWL = 0, CHARGE = 1, BURST = 2, CLOSE_ATTACK = 4, HURT = 99, DEFEAT = 100;
constexpr int BURST_COUNTER = 400;   // two a crawl tick: a burst every 200
constexpr int SPLIT_KIND = 1;

int StepsThisTick(const EnemySlot& e) {
    const bool strong = e.Hp >= 100;
    if (e.AiState == CRAWL) return strong ? 1 : 2;
    if (e.AiState == CHARGE) return strong ? 3 : 4;
    return 0;
}

// Degrees between the shots of a burst: 8, 12 or 18 shots.
int BurstSpacing() {
    if (SurvivalActive == 1) return SurvivalLevel <= 4 ? 45 : SurvivalLevel <= 7 ? 30 : 20;
    if (Difficulty == DIFFICULTY_HARD) return 30;
    if (Difficulty == DIFFICULTY_VERY_HARD) return 20;
    return 45;
}

void Crawl(int slot, int t, int steps) {
    EnemySlot& e = Enemies[slot];
    if (CombatRules == 1 && IsEnemyNearPlayer(slot, t, 48)) {
        e.AiState = CLOSE_ATTACK;
        e.StateTimer = 0;
    }
    if (e.AiCounter >= BURST_COUNTER) {
        e.AiCounter = 0;
        e.AiState = BURST;
        e.StateTimer = 0;
    } else {
        e.AiCounter += 2;
    }
    // The right hand on the wall only on the tick the counter wrapped.
    CrawlEnemyStepsWithHand(slot, steps, e.AiCounter != 0);
}

void RunCharge(int slot, int t) {
    EnemySlot& e = Enemies[slot];
    if (e.StateTimer == 120) {
        e.AiState = CRAWL;
        e.StateTimer = 0;
        FaceEnemyToPlayer(slot, t);
        e.AiCounter = e.AiCounter == 0 ? 1 : 0;
    }
    CountBossTick(e);
}

void RunBurst(EnemySlot& e) {
    if (e.StateTimer == 40) {
        QueueSound(SOUND_SE_WING, 100);
        const int spacing = BurstSpacing();
        for (int angle = 0; angle < 360; angle += spacing)
            SpawnShot(8, 57, e.X, e.Y - 16, angle, SHOT_OWNER_ENEMY, -1, 0);
    }
    if (e.StateTimer == 60) {
        e.AiState = CRAWL;
        e.StateTimer = 0;
    }
    CountBossTick(e);
}

void RunCloseAttack(EnemySlot& e) {
    const int timer = e.StateTimer;
    if (timer == 40) {
        QueueSound(SOUND_SE_WING, 100);
        SpawnShot(10, 58, e.X, e.Y - 16, DIR_RIGHT, SHOT_OWNER_ENEMY, -1, 0);
    }
    if (timer == 42) SpawnShot(2, 59, e.X, e.Y - 16, DIR_RIGHT, SHOT_OWNER_ENEMY, -1, 0);
    // The effects go by the tick the block began with.
    if (timer >= 0 && timer <= 80 && timer % 2 == 0) {
        SpawnEffects(26, 7, e.X, e.Y - 24, 1);
        if (timer >= 40) SpawnEffects(52, 39, e.X, e.Y - 16, 1);
    }
    if (timer == 120) {
        e.AiState = BURST;
        e.StateTimer = 0;
    }
    CountBossTick(e);
}

void RunHurt(int slot, int t) {
    EnemySlot& e = Enemies[slot];
    SetEnemyAction(slot, 55);
    if (e.StateTimer == 60) {
        SetEnemyAction(slot, 54);
        e.AiState = CHARGE;
        e.StateTimer = 0;
        FaceEnemyToPlayer(slot, t);
    }
    CountBossTick(e);
}

void SplitIntoCrawlers(int slot) {
    const EnemySlot& e = Enemies[slot];
    const int x = e.X - 8, y = e.Y - 32;
    const uint8_t marked = e.Marked;
    for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction) {
        // A marked boss's doors wait for each crawler that found a slot (none
        // is counted for a spawn into a full pool, or the doors could never open).
        const int before = EnemyCount;
        SpawnEnemy(SPLIT_KIND, direction, x, y, 0, 0, marked, -1, 0);
        if (marked == 1 && EnemyCount > before) ++MarkedEnemyTotal;
    }
    KillEnemy(slot);
}

// True when the boss is gone.
bool RunDefeat(int slot) {
    EnemySlot& e = Enemies[slot];
    SetEnemyAction(slot, 55);
    e.Inert = 1;
    if (e.StateTimer >= 20 && e.StateTimer <= 79 && e.StateTimer % 2 == 0) SpawnEffects(72, 7, e.X, e.Y - 16, 1);
    if (e.StateTimer == 80) {
        SplitIntoCrawlers(slot);
        return true;
    }
    CountBossTick(e);
    return false;
}

}  // namespace

void RunCrawlerBossAi(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    const int t = IsSecondPlayerTarget(e.X, e.Y + 32) ? 1 : 0;
    const int steps = StepsThisTick(e);
    if (e.AiState == CRAWL || e.AiState == CHARGE) Crawl(slot, t, steps);
    if (e.AiState == CHARGE) RunCharge(slot, t);
    if (e.AiState == BURST) RunBurst(e);
    if (e.AiState == CLOSE_ATTACK) RunCloseAttack(e);
    if (e.AiState == HURT) RunHurt(slot, t);
    if (e.AiState == DEFEAT) RunDefeat(slot);
}
