// The live play field: cells, their solid flags, the per-pixel collision and
// sealed-enemy maps, and the operations that change cells while keeping every
// map in step.
#pragma once
#include <cstdint>

constexpr int FIELD_COLUMNS = 20;
constexpr int FIELD_ROWS = 14;
constexpr int CELL_SIZE = 32;
constexpr int FIELD_WIDTH = FIELD_COLUMNS * CELL_SIZE;    // 640
constexpr int FIELD_HEIGHT = FIELD_ROWS * CELL_SIZE;      // 448

enum TileKind : int32_t {
    TILE_EMPTY = 0,
    TILE_WALL = 1,
    TILE_MAGIC_BLOCK = 2,
    TILE_MIRROR = 3,
    TILE_SPIKES_UP = 4,
    TILE_SPIKES_RIGHT = 5,
    TILE_SPIKES_DOWN = 6,
    TILE_SPIKES_LEFT = 7,
    TILE_DOOR_CLOSED = 8,
    TILE_DOOR_OPEN = 9,
    TILE_BOMB_BLOCK = 10,
    TILE_GATE1_ON = 11,
    TILE_GATE1_OFF = 12,
    TILE_GATE2_ON = 13,
    TILE_GATE2_OFF = 14,
    TILE_GATE3_ON = 15,
    TILE_GATE3_OFF = 16,
    TILE_SWITCH1_A = 17,
    TILE_SWITCH1_B = 18,
    TILE_SWITCH2_A = 19,
    TILE_SWITCH2_B = 20,
    TILE_SWITCH3_A = 21,
    TILE_SWITCH3_B = 22,
    TILE_WALL_B = 23,
    TILE_WALL_C = 24,
    TILE_WALL_D = 25,
    TILE_WALL_E = 26,
    TILE_INVISIBLE_WALL = 27,
    TILE_CANDLE_UNLIT = 28,
    TILE_CANDLE_LIT = 29,
};
constexpr int TILE_KIND_COUNT = 30;
constexpr int TILE_SET_COUNT = 4;

// Constant flags per tile id; endless rows read them.
struct TileKindProp {
    uint8_t replaceable;   // an endless row may overwrite the cell
    uint8_t occupying;     // the cell counts as taken
    uint8_t breakable;
    uint8_t solid;         // the same set as SolidCells
};
extern const TileKindProp TileKindProps[TILE_KIND_COUNT];

// animTimer and animFrame advance once per drawn frame, so they depend on the
// sub-steps per frame: they are presentation, not simulation state.
struct FieldCell {
    int32_t tile;        // TileKind
    int32_t animTimer;   // draws shown of the current frame
    int32_t animFrame;   // index into the cell's row of TileAnimFrames
};
extern FieldCell FieldCells[FIELD_ROWS][FIELD_COLUMNS];
extern int32_t SolidCells[FIELD_ROWS][FIELD_COLUMNS];

struct CollisionPixel {
    int32_t tile;    // TileKind of the pixel's cell
    int32_t solid;   // 1/0
};
// Indexed [y][x]; every pixel carries its cell's tile and solid flag.
extern CollisionPixel CollisionMap[FIELD_HEIGHT][FIELD_WIDTH];
// Per pixel, the number of sealed enemies covering it; 1 or more blocks players.
extern int32_t OccupancyGrid[FIELD_HEIGHT][FIELD_WIDTH];

struct BombRegrowSlot {
    uint8_t armed;    // the cell held a bomb block at stage start and regrowth is on
    int32_t ticks;    // ticks counted since the cell was seen empty
};
extern BombRegrowSlot BombRegrowSlots[FIELD_ROWS][FIELD_COLUMNS];
constexpr int BOMB_REGROW_TICKS = 200;

struct TileAnimFrame {
    uint8_t graphicSlot;   // GraphicSlot
    uint8_t duration;      // shown duration + 1 times; 255 holds
    int32_t srcX;
    int32_t srcY;
    int32_t width;
    int32_t height;
    uint8_t nextFrame;
    uint8_t firstFrame;    // on frame 0 only: where a tile in place at stage start begins
};
constexpr int TILE_ANIM_FRAMES = 24;
extern const TileAnimFrame (&TileAnimFrames)[TILE_SET_COUNT][TILE_KIND_COUNT][TILE_ANIM_FRAMES];

// Stage counters.
extern int32_t MedalTotal;
extern int32_t CandleTotal;
extern int32_t CandlesLit;
extern int32_t MarkedEnemyTotal;
extern int32_t MarkedEnemiesDefeated;
extern int32_t BossGaugeList[5];
extern uint8_t RareEnemyFlags[128];
extern uint8_t RareGeneratorFlags[16];
extern int32_t RareMonstersSeen;

// Stage rules, from the header.
extern uint8_t NoJumpRule;
extern uint8_t NoBlockRule;
extern uint8_t NoSkillRule;
extern uint8_t NoAttackRule;
extern uint8_t CombatRules;

// Builds the live field from the current stage. ResetPlayersForStage runs first.
void StartStage();
// First in every play tick: draws on the drawing tick, counts bomb regrowth on every tick.
void DrawStageMap();

void DestroyBlockAt(int column, int row);
bool TryRegrowBombBlock(int column, int row);
void ToggleSwitchColour(int colour);   // 0, 1, 2; anything else does nothing
void OpenGoalDoors();

// False outside the field.
bool IsCellEmpty(int column, int row);
bool IsCellMagicBlock(int column, int row);
bool IsCellSolid(int column, int row);
// Solid and unbreakable, gates excepted; callers pass cells inside the field.
bool IsCellWall(int column, int row);

// The tile of a cell, TILE_EMPTY outside the field.
int GetCellTile(int column, int row);
bool IsTileSolid(int tile);
// Puts a tile into a cell with its animation counters at 0 (so it plays its
// appear or change animation) and rewrites the cell's solid flag and pixels.
// Out-of-range tiles become TILE_EMPTY; cells outside the field are ignored.
void SetCellTile(int column, int row, int tile);

// The tile set of the running stage: the header's backgroundSet, 0 when out of range.
int StageTileSet();
// A player's start point (centre x, feet y) from the header, kept on the field.
void GetStageStartPoint(int player, int32_t* x, int32_t* y);

// True when every pixel of every cell and every solid flag agree with the cells.
bool CheckFieldMapsConsistent();
