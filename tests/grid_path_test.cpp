// The rival's grid search on small maps: the first step it returns, the
// cells it cannot pass or climb, and its tie order.
#include <string>
#include <utility>
#include <vector>

#include "enemies/bosses.h"
#include "enemies/direction.h"
#include "play_support.h"

namespace {

// An empty field with the given rows replaced (row index, 20 characters).
std::string Field(const std::vector<std::pair<int, const char*>>& rows) {
    std::vector<std::string> grid(FIELD_ROWS, std::string(FIELD_COLUMNS, '.'));
    for (const auto& [r, text] : rows) grid[r] = text;
    std::string map = "map\n";
    for (const std::string& row : grid) map += row + "\n";
    return map;
}

// A one-cell shaft in column 5 (walls in columns 4 and 6), or at the left edge.
std::vector<std::pair<int, const char*>> Shaft(const char* row) {
    std::vector<std::pair<int, const char*>> rows;
    for (int r = 0; r < FIELD_ROWS; ++r) rows.push_back({r, row});
    return rows;
}

struct PathCase {
    const char* name;
    std::vector<std::pair<int, const char*>> rows;
    int sc, sr, tc, tr;
    int expected;
};

class GridPathTest : public GameGlobalsTest {};

TEST_F(GridPathTest, FirstStepOnSmallMaps) {
    const char* corridorM = "#####.m.............";
    const char* corridorW = "#####.#.............";
    const std::vector<PathCase> cases = {
        {"same cell", {}, 5, 5, 5, 5, 4},
        {"open right", {}, 2, 5, 8, 5, DIR_RIGHT},
        {"open left", {}, 8, 5, 2, 5, DIR_LEFT},
        {"open down", {}, 5, 3, 5, 9, DIR_DOWN},
        {"open up", {}, 5, 9, 5, 3, DIR_UP},
        {"target in a wall", {{5, "........#..........."}}, 2, 5, 8, 5, -1},
        {"target walled in", {{4, ".......###.........."}, {5, ".......#.#.........."}, {6, ".......###.........."}},
         2, 5, 8, 5, -1},
        // A closed room whose only way through is one cell (a magic block passes, a wall does not).
        {"magic block passes", {{4, "#######............."}, {5, corridorM}, {6, "#######............."}}, 5, 5, 8, 5,
         DIR_RIGHT},
        {"wall stops", {{4, "#######............."}, {5, corridorW}, {6, "#######............."}}, 5, 5, 8, 5, -1},
        {"shaft not climbed", Shaft("....#.#............."), 5, 10, 5, 2, -1},
        {"shaft descended", Shaft("....#.#............."), 5, 2, 5, 10, DIR_DOWN},
        {"edge shaft not climbed", Shaft(".#.................."), 0, 10, 0, 2, -1},
        {"edge shaft descended", Shaft(".#.................."), 0, 2, 0, 10, DIR_DOWN},
        // Left then up, in scan order: the jump comes first while the cell above is free.
        {"second move up jumps", {}, 4, 8, 3, 7, DIR_UP},
        {"no jump under a block", {{7, "....m..............."}}, 4, 8, 3, 7, DIR_LEFT},
        {"start above the field", {}, 5, -1, 5, 5, -1},
        {"target below the field", {}, 5, 5, 5, 14, -1},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartMapStage(Field(c.rows));
        EXPECT_EQ(FindGridPath(c.sc, c.sr, c.tc, c.tr), c.expected);
    }
}

// The search changes nothing: the same call twice gives the same step and the maps stay as built.
TEST_F(GridPathTest, LeavesTheFieldAlone) {
    StartMapStage(Field({{7, "....m..............."}, {9, "##########.#########"}}));
    const int first = FindGridPath(2, 8, 10, 12);
    EXPECT_EQ(first, DIR_RIGHT);
    EXPECT_EQ(FindGridPath(2, 8, 10, 12), first);
    EXPECT_EQ(FieldCells[7][4].tile, TILE_MAGIC_BLOCK);
    EXPECT_TRUE(CheckFieldMapsConsistent());
}

}  // namespace
