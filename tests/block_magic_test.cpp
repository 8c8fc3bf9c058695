#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "files/stage_file.h"
#include "game_reset.h"
#include "play/block_magic.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"
#include "tools/stagemap/stagemap.h"

namespace {

constexpr int FLOOR_ROW = 12;

class BlockMagicTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ResetGameGlobals();
        StageData stage;
        char error[256] = {};
        const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/stages/block_magic.txt";
        ASSERT_TRUE(LoadStageMapFile(path.c_str(), &stage, error, sizeof error)) << error;
        SetCurrentStage(stage);
        PlayerCount = 2;
        GameType = GAME_SIMPLE;
        SubStepsPerFrame = 2;   // no drawing
        SubStepIndex = 0;
        std::memset(Players, 0, sizeof Players);
        StartStage();
        for (int p = 0; p < 2; ++p) {
            Players[p].lives = 3;
            Players[p].hitWidth = 8;
            Players[p].hitHeight = 22;
            Players[p].magic = 10;
            Players[p].activeSkill = PLAYER_NO_SKILL;
        }
        PutPlayer(1, 17, 3);   // out of the way
        PlayFrozen = PLAY_RUNNING;
    }
    void TearDown() override {
        SubStepsPerFrame = 1;
        CombatRules = 0;
        NoAttackRule = 0;
        BattleActive = 0;
        InfiniteMagic = 0;
    }
    static void PutPlayer(int p, int column, int row, int facing = 0) {
        Players[p].x = column * 32 + 16;
        Players[p].y = row * 32 + 31;
        Players[p].facing = static_cast<uint8_t>(facing);
    }
    static void ClearSounds() {
        for (SoundRequest& r : SoundRequests) r.pending = 0;
    }
    static int Tile(int column, int row) { return FieldCells[row][column].tile; }
};

}  // namespace

TEST_F(BlockMagicTest, OnEachTileKind) {
    struct Case {
        int column;   // the tile's column on the floor row
        int before;
        int after;
    } const cases[] = {
        {2, TILE_MAGIC_BLOCK, TILE_EMPTY},  {4, TILE_MIRROR, TILE_MIRROR},
        {6, TILE_SPIKES_UP, TILE_SPIKES_UP}, {8, TILE_WALL_B, TILE_WALL_B},
        {10, TILE_BOMB_BLOCK, TILE_EMPTY},  {12, TILE_CANDLE_UNLIT, TILE_CANDLE_UNLIT},
        {14, TILE_DOOR_CLOSED, TILE_DOOR_CLOSED}, {16, TILE_GATE1_ON, TILE_GATE1_ON},
        {18, TILE_SWITCH1_A, TILE_SWITCH1_B},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Tile(c.column, FLOOR_ROW), c.before) << c.column;
        PutPlayer(0, c.column - 1, FLOOR_ROW);
        const int x = Players[0].x;
        ClearSounds();
        CastBlockMagic(0);
        EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1) << c.column;
        EXPECT_EQ(Tile(c.column, FLOOR_ROW), c.after) << c.column;
        EXPECT_EQ(Players[0].x, x) << "only a new block nudges the caster";
        EXPECT_EQ(Players[0].casting, 1);
        EXPECT_EQ(Players[0].actedThisTick, 1);
        EXPECT_EQ(Players[0].action, ACT_CAST);
        EXPECT_TRUE(CheckFieldMapsConsistent()) << c.column;
        Players[0].casting = 0;
    }
    // The wall beyond the last tile and a cell outside the field: only the sound.
    PutPlayer(0, 19, 5);
    ClearSounds();
    CastBlockMagic(0);
    EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
    PutPlayer(0, 0, 5, 1);
    CastBlockMagic(0);
    EXPECT_TRUE(CheckFieldMapsConsistent());
}

TEST_F(BlockMagicTest, SwitchesFlipEveryGateAndSwitchOfTheirColour) {
    PutPlayer(0, 17, FLOOR_ROW);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(18, FLOOR_ROW), TILE_SWITCH1_B);
    EXPECT_EQ(Tile(16, FLOOR_ROW), TILE_GATE1_OFF);
    EXPECT_EQ(Tile(3, 9), TILE_SWITCH1_A);
    EXPECT_EQ(Tile(6, 9), TILE_GATE1_ON);
    EXPECT_EQ(Tile(9, 9), TILE_GATE1_OFF);
    // The other colour stays.
    EXPECT_EQ(Tile(3, 8), TILE_GATE2_ON);
    EXPECT_EQ(Tile(6, 8), TILE_GATE2_OFF);
    EXPECT_EQ(Tile(9, 8), TILE_SWITCH2_A);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    // Flipping back restores every one.
    Players[0].casting = 0;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(16, FLOOR_ROW), TILE_GATE1_ON);
    EXPECT_EQ(Tile(3, 9), TILE_SWITCH1_B);
    EXPECT_EQ(Tile(9, 9), TILE_GATE1_ON);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    // Switching colour 2 from the side facing left.
    PutPlayer(0, 10, 8, 1);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(3, 8), TILE_GATE2_OFF);
    EXPECT_EQ(Tile(6, 8), TILE_GATE2_ON);
    EXPECT_EQ(Tile(16, FLOOR_ROW), TILE_GATE1_ON);
}

TEST_F(BlockMagicTest, AnEmptyCellGetsABlockUnlessALivingPartnerStandsInIt) {
    // Standing: the upper-body cell one ahead; the new block is solid in every map.
    PutPlayer(0, 5, 4);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(6, 4), TILE_MAGIC_BLOCK);
    EXPECT_EQ(SolidCells[4][6], 1);
    EXPECT_EQ(FieldCells[4][6].animFrame, 0);   // plays its appearing animation
    EXPECT_EQ(CollisionMap[4 * 32 + 5][6 * 32].solid, 1);
    EXPECT_EQ(CollisionMap[4 * 32 + 5][6 * 32].tile, TILE_MAGIC_BLOCK);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    // Again: it breaks.
    Players[0].casting = 0;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(6, 4), TILE_EMPTY);
    EXPECT_TRUE(CheckFieldMapsConsistent());

    // Crouching: the cell ahead one row below the feet; facing left.
    PutPlayer(0, 9, 3, 1);
    Players[0].crouching = 1;
    Players[0].hitWidth = 4;
    Players[0].hitHeight = 12;
    CastBlockMagic(0);
    EXPECT_EQ(Players[0].action, ACT_CAST_LOW);
    EXPECT_EQ(Tile(8, 4), TILE_MAGIC_BLOCK);
    Players[0].crouching = 0;
    Players[0].hitWidth = 8;
    Players[0].hitHeight = 22;

    // In the air the pose is the airborne cast.
    PutPlayer(0, 3, 2);
    Players[0].airborne = 1;
    CastBlockMagic(0);
    EXPECT_EQ(Players[0].action, ACT_CAST_AIR);
    EXPECT_EQ(Tile(4, 2), TILE_MAGIC_BLOCK);
    Players[0].airborne = 0;

    // A living partner in the cell refuses it; a knocked-out one does not.
    PutPlayer(0, 10, 5);
    PutPlayer(1, 11, 5);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_EMPTY);
    Players[1].x = 11 * 32 + 31 + 8;   // only the left edge of its box reaches in
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_EMPTY);
    Players[1].lives = 0;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_MAGIC_BLOCK);
    SetCellTile(11, 5, TILE_EMPTY);
    // Under the HP rules a partner with HP left counts as alive.
    CombatRules = 1;
    PlayerHp[1] = 10;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_EMPTY);
    PlayerHp[1] = 0;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_MAGIC_BLOCK);
    // A visible pickup in the cell refuses it; a hidden one does not.
    ClearPickups();
    SpawnPickup(PICKUP_HEART, 14 * 32, 5 * 32, 0);
    SpawnPickup(PICKUP_MEDAL, 15 * 32, 5 * 32, 1);
    PutPlayer(0, 13, 5);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(14, 5), TILE_EMPTY);
    PutPlayer(0, 14, 5);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(15, 5), TILE_MAGIC_BLOCK);
    ClearPickups();
    // An enemy on show in the cell refuses it; one not yet shown does not.
    ClearEnemies();
    SpawnEnemy(0, DIR_LEFT, 6 * 32, 7 * 32, 0, 0, 0, -1, 0);
    EnemySlot* enemy = nullptr;
    for (EnemySlot& e : Enemies)
        if (e.Active == 1) enemy = &e;
    ASSERT_NE(enemy, nullptr);
    PutPlayer(0, 5, 7);
    enemy->Shown = 1;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(6, 7), TILE_EMPTY);
    enemy->Shown = 0;
    CastBlockMagic(0);
    EXPECT_EQ(Tile(6, 7), TILE_MAGIC_BLOCK);
    ClearEnemies();
    // One-player play ignores the second slot.
    PlayerCount = 1;
    Players[1].lives = 3;
    PutPlayer(1, 13, 5);
    PutPlayer(0, 12, 5);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(13, 5), TILE_MAGIC_BLOCK);
    EXPECT_TRUE(CheckFieldMapsConsistent());
}

TEST_F(BlockMagicTest, TheCasterIsNudgedOutOfItsNewBlock) {
    struct Case {
        int x, facing, hitWidth, expectedX, column;
    } const cases[] = {
        {32 * 8 - 5, 0, 8, 32 * 8 - 9, 8},        // its own box reaches into the cell
        {32 * 8 - 14, 0, 8, 32 * 8 - 14, 8},      // far enough already
        {32 * 8 - 3, 0, 4, 32 * 8 - 5, 8},        // crouching box
        {32 * 8 + 37, 1, 8, 32 * 8 + 40, 8},      // facing left
        {32 * 8 + 50, 1, 8, 32 * 8 + 50, 8},
    };
    for (const Case& c : cases) {
        SetCellTile(c.column, 3, TILE_EMPTY);
        Players[0].x = c.x;
        Players[0].y = 3 * 32 + 31;
        Players[0].facing = static_cast<uint8_t>(c.facing);
        Players[0].hitWidth = c.hitWidth;
        CreateOrBreakBlock(0, c.x, Players[0].y, c.facing);
        EXPECT_EQ(Tile(c.column, 3), TILE_MAGIC_BLOCK) << c.x;
        EXPECT_EQ(Players[0].x, c.expectedX) << c.x;
        EXPECT_TRUE(CheckFieldMapsConsistent());
    }
    // A facing other than 0 or 1 only plays the sound.
    ClearSounds();
    CreateOrBreakBlock(0, 100, 100, 2);
    EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
}

TEST_F(BlockMagicTest, SealAndLightning) {
    // Classic rules: one swing at a time.
    UseSeal(0);
    EXPECT_EQ(Players[0].attacking, 1);
    EXPECT_EQ(Players[0].action, ACT_SEAL);
    EXPECT_EQ(Players[0].actedThisTick, 1);
    // Under the no-attack rule nothing happens at all.
    NoAttackRule = 1;
    UseSeal(1);
    StartLowAttack(1);
    EXPECT_EQ(Players[1].attacking, 0);
    EXPECT_EQ(Players[1].actedThisTick, 0);
    NoAttackRule = 0;

    // Combat rules: a shot at most every 4 ticks.
    CombatRules = 1;
    ClearSounds();
    UseSeal(1);
    EXPECT_EQ(Players[1].shotCooldown, SEAL_SHOT_COOLDOWN);
    EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
    ClearSounds();
    Players[1].shotCooldown = 1;
    UseSeal(1);
    EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 0);
    EXPECT_EQ(Players[1].shotCooldown, 1);

    // The lightning column costs 8 magic; with less nothing happens.
    Players[1].magic = 7;
    CastLightningColumn(1);
    EXPECT_EQ(Players[1].attacking, 0);
    EXPECT_EQ(Players[1].magic, 7);
    Players[1].magic = 8;
    CastLightningColumn(1);
    EXPECT_EQ(Players[1].magic, 0);
    EXPECT_EQ(Players[1].attacking, 1);
    EXPECT_EQ(Players[1].skillInvulnerable, 1);
    EXPECT_EQ(Players[1].action, ACT_LIGHTNING);
    RemoveAllEffects();
    PutPlayer(1, 10, 5, 1);
    FireLightningColumn(1);
    EXPECT_EQ(EffectCount, 14);
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(Effects[k].x, 10 * 32 + 16 - 32);
        EXPECT_EQ(Effects[k].y, 32 * k);
    }
    // Classic rules outside a battle have no lightning.
    CombatRules = 0;
    Players[0].attacking = 0;
    Players[0].magic = 20;
    CastLightningColumn(0);
    EXPECT_EQ(Players[0].magic, 20);
    EXPECT_EQ(Players[0].attacking, 0);
    // In a battle it comes free with infinite magic.
    BattleActive = 1;
    InfiniteMagic = 1;
    Players[0].magic = 2;
    CastLightningColumn(0);
    EXPECT_EQ(Players[0].magic, 2);
    EXPECT_EQ(Players[0].action, ACT_LIGHTNING);
}

TEST_F(BlockMagicTest, BattleAttacks) {
    // The air attack belongs to battles only, and marks no action for the tick.
    StartAirAttack(0);
    EXPECT_EQ(Players[0].attacking, 0);
    BattleActive = 1;
    Players[0].invincibleTicks = 50;
    StartAirAttack(0);
    EXPECT_EQ(Players[0].attacking, 1);
    EXPECT_EQ(Players[0].action, ACT_ATTACK_AIR);
    EXPECT_EQ(Players[0].invincibleTicks, 0);
    EXPECT_EQ(Players[0].actedThisTick, 0);
    // The low attack and the seal swing drop a battle player's invincibility too.
    Players[1].invincibleTicks = 50;
    StartLowAttack(1);
    EXPECT_EQ(Players[1].action, ACT_ATTACK_LOW);
    EXPECT_EQ(Players[1].invincibleTicks, 0);
    EXPECT_EQ(Players[1].actedThisTick, 1);
    Players[1].attacking = 0;
    Players[1].invincibleTicks = 50;
    UseSeal(1);
    EXPECT_EQ(Players[1].action, ACT_SEAL);
    EXPECT_EQ(Players[1].invincibleTicks, 0);
    // In a battle a partner with HP left holds the cell, whatever the stage's rules.
    Players[1].lives = 0;
    PlayerHp[1] = 30;
    PutPlayer(0, 10, 5);
    PutPlayer(1, 11, 5);
    CastBlockMagic(0);
    EXPECT_EQ(Tile(11, 5), TILE_EMPTY);
    EXPECT_TRUE(CheckFieldMapsConsistent());
}
