// Every built-in stage of the data folder loads with the built-in signature,
// holds only values the stage layout allows, and builds into a field the
// players can start in, with its enemies and items in open cells; each set
// also meets what its mode needs of it.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "play_support.h"
#include "progress/quest_tables.h"

namespace {

enum StageSetKind { SET_SIMPLE, SET_SURVIVAL, SET_TOWER, SET_TOWER_TWO_SHAFTS, SET_ENDING, SET_QUEST, SET_SPECIAL_QUEST };

struct BuiltinStage {
    std::string path;   // below the program folder
    StageSetKind set;
    std::string code = "";   // quest stages: the name the quest chain expects
};

long FileSize(const std::string& path);

std::vector<BuiltinStage> ListBuiltinStages()
{
    std::vector<BuiltinStage> stages;
    char name[64];
    for (int i = 0; i < 60; i++) {
        std::snprintf(name, sizeof name, "Data/Simple/simple%03d.qxsd", i);
        stages.push_back({name, SET_SIMPLE});
    }
    for (int i = 1; i <= 4; i++) {
        std::snprintf(name, sizeof name, "Data/Quest/survival%d.qxsd", i);
        stages.push_back({name, SET_SURVIVAL});
        std::snprintf(name, sizeof name, "Data/Quest/tower%d.qxsd", i);
        stages.push_back({name, SET_TOWER});
        std::snprintf(name, sizeof name, "Data/Quest/tower%d_Battle.qxsd", i);
        stages.push_back({name, SET_TOWER_TWO_SHAFTS});
        std::snprintf(name, sizeof name, "Data/Quest/end%d.qxsd", i);
        stages.push_back({name, SET_ENDING});
    }
    // The quest stages written so far (the completeness test asks for all of them).
    for (int q = 0; q < QUEST_COUNT; q++) {
        for (int s = 0; s < QUEST_STAGE_SLOTS && QuestStageTable[q][s].file[0]; s++) {
            std::string path = std::string("Data/Quest/") + QuestStageTable[q][s].file;
            if (FileSize(std::string(GAME_BUILD_DIR) + "/" + path) >= 0)
                stages.push_back({path, SET_QUEST, QuestStageTable[q][s].code});
        }
        for (int s = 0; s < SPECIAL_QUEST_STAGE_SLOTS && SpecialQuestStageTable[q][s].file[0]; s++) {
            std::string path = std::string("Data/Quest/") + SpecialQuestStageTable[q][s].file;
            if (FileSize(std::string(GAME_BUILD_DIR) + "/" + path) >= 0) stages.push_back({path, SET_SPECIAL_QUEST, ""});
        }
    }
    return stages;
}

long FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Every byte of the seven blocks within the ranges of the stage layout.
void ExpectLayoutRanges(const std::string& name)
{
    const StageHeader& h = CurrentStageHeader;
    EXPECT_LE(h.backgroundSet, 3) << name;
    EXPECT_LE(h.bgm, 11) << name;
    for (int p = 0; p < 2; p++) {
        EXPECT_LT(h.startX[p], FIELD_COLUMNS) << name;
        EXPECT_LT(h.startY[p], FIELD_ROWS) << name;
    }
    EXPECT_GE(h.targetTime, 1) << name;
    EXPECT_LE(h.targetTime, 240) << name;
    EXPECT_LE(h.bombRegrowth, 1) << name;
    EXPECT_LE(h.hideBossLife, 1) << name;
    EXPECT_LE(h.restrictions, 15) << name;
    EXPECT_LE(h.combatRules, 1) << name;
    EXPECT_GE(h.reward, 0) << name;
    EXPECT_LE(h.reward, 10000) << name;
    for (int i = 0; i < STAGE_CELLS; i++) EXPECT_LT(StageBlockLayer.cells[i], TILE_KIND_COUNT) << name << " cell " << i;
    for (const EnemyPlacement& e : StageEnemies) {
        EXPECT_LE(e.used, 1) << name;
        if (e.used != 1) continue;
        EXPECT_LT(e.column, FIELD_COLUMNS) << name;
        EXPECT_LT(e.row, FIELD_ROWS) << name;
        EXPECT_LE(e.kind, 53) << name;
        EXPECT_LE(e.direction, 3) << name;
        EXPECT_LE(e.minDifficulty, 2) << name;
        EXPECT_LE(e.invincible, 1) << name;
        EXPECT_LE(e.target, 1) << name;
    }
    for (const ItemPlacement& it : StageItems) {
        EXPECT_LE(it.used, 1) << name;
        if (it.used != 1) continue;
        EXPECT_LT(it.column, FIELD_COLUMNS) << name;
        EXPECT_LT(it.row, FIELD_ROWS) << name;
        EXPECT_LE(it.kind, 9) << name;
        EXPECT_LE(it.hidden, 1) << name;
    }
    for (const GeneratorPlacement& g : StageGenerators) {
        EXPECT_LE(g.used, 1) << name;
        if (g.used != 1) continue;
        EXPECT_LT(g.column, FIELD_COLUMNS) << name;
        EXPECT_LT(g.row, FIELD_ROWS) << name;
        EXPECT_LE(g.look, 3) << name;
        EXPECT_LE(g.minDifficulty, 2) << name;
        EXPECT_LE(g.invincible, 1) << name;
        EXPECT_LE(g.enemyKind, 53) << name;
        EXPECT_TRUE(g.enemyDirection <= 3 || g.enemyDirection == 255) << name;
        EXPECT_LE(g.intervalCode, 4) << name;
        EXPECT_LE(g.lifetimeCode, 4) << name;
        EXPECT_LE(g.enemyInvincible, 1) << name;
    }
    for (const BackgroundObjectPlacement& b : StageBackgroundObjects) {
        EXPECT_LE(b.used, 1) << name;
        if (b.used != 1) continue;
        EXPECT_LT(b.column, FIELD_COLUMNS) << name;
        EXPECT_LT(b.row, FIELD_ROWS) << name;
        EXPECT_TRUE(b.opacity >= 4 && b.opacity <= 32 && b.opacity % 4 == 0) << name;
    }
}

// The terrain body of the player (17 x 23 pixels above its feet) is on the
// field and free of solid pixels, and something holds it up.
void ExpectFreeStart(const std::string& name, int p)
{
    const PlayerState& player = Players[p];
    ASSERT_TRUE(player.x - 8 >= 0 && player.x + 8 < FIELD_WIDTH && player.y - 22 >= 1 && player.y < FIELD_HEIGHT)
        << name << " player " << p + 1;
    for (int y = player.y - 22; y <= player.y; y++)
        for (int x = player.x - 8; x <= player.x + 8; x++)
            ASSERT_EQ(CollisionMap[y][x].solid, 0) << name << " player " << p + 1 << " starts inside a wall";
    int tile = FieldCells[player.y >> 5][player.x >> 5].tile;
    EXPECT_TRUE(tile == TILE_EMPTY || tile == TILE_DOOR_CLOSED || tile == TILE_DOOR_OPEN) << name;
}

// Enemies and visible items stand in open cells; a hidden item lies in a
// cell that can be broken open (or an open one, for the Search skill).
void ExpectPlacementCells(const std::string& name)
{
    for (const EnemyPlacement& e : StageEnemies) {
        if (e.used != 1 || e.column >= FIELD_COLUMNS || e.row >= FIELD_ROWS) continue;
        EXPECT_EQ(SolidCells[e.row][e.column], 0) << name << ": an enemy inside a wall at " << int(e.column) << "," << int(e.row);
    }
    for (const ItemPlacement& it : StageItems) {
        if (it.used != 1 || it.column >= FIELD_COLUMNS || it.row >= FIELD_ROWS) continue;
        int tile = FieldCells[it.row][it.column].tile;
        if (it.hidden == 1) {
            EXPECT_TRUE(tile == TILE_EMPTY || TileKindProps[tile].breakable) << name << ": a hidden item in a wall";
        } else {
            EXPECT_EQ(SolidCells[it.row][it.column], 0) << name << ": an item inside a wall at " << int(it.column) << "," << int(it.row);
        }
    }
}

int CountTiles(int tile)
{
    int n = 0;
    for (auto& row : FieldCells)
        for (const FieldCell& cell : row) n += cell.tile == tile;
    return n;
}

bool HasItem(int kind)
{
    for (const ItemPlacement& it : StageItems)
        if (it.used == 1 && it.kind == kind) return true;
    return false;
}

// A door and a way to open the closed ones: the key, candles or marked enemies.
void ExpectGoal(const std::string& name)
{
    int open = CountTiles(TILE_DOOR_OPEN), closed = CountTiles(TILE_DOOR_CLOSED);
    EXPECT_GE(open + closed, 1) << name << " has no goal door";
    bool marked = false;
    for (const EnemyPlacement& e : StageEnemies) marked = marked || (e.used == 1 && e.target == 1);
    if (open == 0) {
        EXPECT_TRUE(HasItem(0) || CountTiles(TILE_CANDLE_UNLIT) > 0 || marked) << name << ": no way to open the door";
    }
}

// Survival spawns redraw cells until one fits: a fitting cell must exist for
// a turret of every facing (a wall behind it), for a walker (something solid
// below) and for every other kind (any empty cell).
void ExpectSurvivalCells(const std::string& name)
{
    const int behind[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};   // up, right, down, left
    for (int d = 0; d < 4; d++) {
        bool found = false;
        for (int r = 1; r <= 12 && !found; r++)
            for (int c = 1; c <= 19 && !found; c++) {
                int bc = c + behind[d][0], br = r + behind[d][1];
                found = bc < FIELD_COLUMNS && IsCellEmpty(c, r) && IsCellWall(bc, br);
            }
        EXPECT_TRUE(found) << name << ": no cell for a turret of facing " << d;
    }
    bool walker = false;
    for (int r = 1; r <= 12; r++)
        for (int c = 1; c <= 19; c++) walker = walker || (IsCellEmpty(c, r) && SolidCells[r + 1][c] == 1);
    EXPECT_TRUE(walker) << name << ": no cell for a walker";
}

// A shaft between unbreakable walls in every row, the columns beside it the
// same from top to bottom (the sinking field copies them down).
void ExpectTower(const std::string& name, bool twoShafts)
{
    std::vector<int> walls = {0, 9};
    if (twoShafts) walls = {0, 9, 10, 19};
    for (int c : walls)
        for (int r = 0; r < FIELD_ROWS; r++) {
            int tile = FieldCells[r][c].tile;
            EXPECT_TRUE(TileKindProps[tile].solid && !TileKindProps[tile].replaceable && !TileKindProps[tile].breakable)
                << name << " column " << c << " row " << r;
        }
    for (int c = twoShafts ? 20 : 10; c < FIELD_COLUMNS; c++)
        for (int r = 1; r < FIELD_ROWS; r++) EXPECT_EQ(FieldCells[r][c].tile, FieldCells[0][c].tile) << name << " column " << c;
    const StageHeader& h = CurrentStageHeader;
    EXPECT_TRUE(h.startX[0] >= 1 && h.startX[0] <= 8) << name;
    if (twoShafts) {
        EXPECT_TRUE(h.startX[1] >= 12 && h.startX[1] <= 18) << name;   // two shafts: from column 12 on
    } else {
        EXPECT_TRUE(h.startX[1] >= 1 && h.startX[1] <= 8) << name;     // one shared shaft
    }
}

}  // namespace

class BuiltinStages : public GameGlobalsTest {};

TEST_F(BuiltinStages, EveryStageLoadsInRangeAndBuildsWithFreeStartsAndPlacements)
{
    EnsurePlayKit();
    for (const BuiltinStage& stage : ListBuiltinStages()) {
        std::string path = std::string(GAME_BUILD_DIR) + "/" + stage.path;
        SCOPED_TRACE(stage.path);
        ASSERT_EQ(FileSize(path), 3168);
        ASSERT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_OFFICIAL, true), FILE_OK);
        ExpectLayoutRanges(stage.path);
        GameType = stage.set == SET_SURVIVAL ? GAME_SURVIVAL : GAME_SIMPLE;
        PlayerCount = stage.set == SET_ENDING ? 1 : 2;
        ResetPlayersForStage();
        StartStage();
        for (int p = 0; p < PlayerCount; p++) ExpectFreeStart(stage.path, p);
        ExpectPlacementCells(stage.path);
        switch (stage.set) {
        case SET_SIMPLE: ExpectGoal(stage.path); break;
        case SET_QUEST:
        case SET_SPECIAL_QUEST:
            ExpectGoal(stage.path);
            // The chain counts a stage only when its name is the entry's code.
            EXPECT_EQ(std::string(CurrentStageHeader.name, strnlen(CurrentStageHeader.name, sizeof CurrentStageHeader.name)),
                      stage.code);
            if (stage.set == SET_SPECIAL_QUEST) {
                EXPECT_EQ(CurrentStageHeader.combatRules, 1) << "special quests fight";
            }
            break;
        case SET_SURVIVAL: ExpectSurvivalCells(stage.path); break;
        case SET_TOWER: ExpectTower(stage.path, false); break;
        case SET_TOWER_TWO_SHAFTS: ExpectTower(stage.path, true); break;
        case SET_ENDING: break;
        }
    }
    PlayerCount = 1;
}

// The simple-mode list accepts only built-in stages: a simple stage with the
// custom signature would hide the whole list.
TEST_F(BuiltinStages, SimpleStagesCarryTheBuiltinSignatureAndANameOfTheirOwn)
{
    EnsurePlayKit();
    std::vector<std::string> names;
    for (const BuiltinStage& stage : ListBuiltinStages()) {
        if (stage.set != SET_SIMPLE) continue;
        std::string path = std::string(GAME_BUILD_DIR) + "/" + stage.path;
        EXPECT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_CUSTOM, true), FILE_BAD_SIGNATURE) << stage.path;
        ASSERT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_OFFICIAL, false), FILE_OK) << stage.path;
        std::string name(CurrentStageHeader.name, strnlen(CurrentStageHeader.name, sizeof CurrentStageHeader.name));
        EXPECT_FALSE(name.empty()) << stage.path;
        for (const std::string& other : names) EXPECT_NE(name, other) << stage.path;
        names.push_back(name);
    }
}

// Every stage of every quest the player can open is shipped (special quests 8
// and 9 never open: their select entry says they are not there yet), and every
// stage has a solution that the solution test plays, its boss fights included.
TEST_F(BuiltinStages, EveryOpenableQuestStageIsShippedWithASolution)
{
    EnsurePlayKit();
    constexpr int OPENABLE_SPECIAL_QUESTS = 7;
    int bossStages = 0;
    for (int q = 0; q < QUEST_COUNT; q++) {
        for (int special = 0; special < 2; special++) {
            if (special == 1 && q >= OPENABLE_SPECIAL_QUESTS) continue;
            const int stages = special ? CountSpecialQuestStages(q) : CountQuestStages(q);
            for (int s = 0; s < stages; s++) {
                const char* file = special ? SpecialQuestStageTable[q][s].file : QuestStageTable[q][s].file;
                SCOPED_TRACE(file);
                std::string path = std::string(GAME_BUILD_DIR) + "/Data/Quest/" + file;
                ASSERT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_OFFICIAL, true), FILE_OK);
                bool boss = false;
                for (const EnemyPlacement& e : StageEnemies)
                    boss = boss || (e.used == 1 && e.kind < ENEMY_KIND_COUNT && EnemyKinds[e.kind].Boss == 1);
                // The last stage of every quest but the tutorial and the first special quest is a boss fight.
                EXPECT_EQ(boss, q > 0 && s == stages - 1);
                bossStages += boss ? 1 : 0;
                std::string stem(file);
                stem = stem.substr(0, stem.rfind('.'));
                std::string solution = std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/" + stem + ".txt";
                EXPECT_GE(FileSize(solution), 1) << "no solution";
            }
        }
    }
    EXPECT_EQ(bossStages, 8 + 6);
}
