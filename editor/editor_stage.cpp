// The stage as a whole in the editor: the new-stage reset, validation, the
// cursor, shifting and shading the tile layers, the background set and the
// palette and byte steppers.
#include <cstring>

#include "editor/editor.h"
#include "files/quest_file.h"
#include "frontend/game_settings.h"
#include "frontend/player_setup.h"
#include "play/field.h"
#include "play/skills.h"
#include "progress/saved_state.h"
#include "shell/graphics.h"
#include "shell/input.h"

namespace {


// The block numbers whose shadow falls on the cell below them; AutoShadeBackground reads them
// through CellCastsShadow.
bool CastsShadow(uint8_t block)
{
    switch (block) {
    case 1: case 4: case 5: case 6: case 7: case 23: case 24: case 25: case 26: return true;
    default: return false;
    }
}

// A cell outside the field casts no shadow.
bool CellCastsShadow(int column, int row)
{
    // Without the column test, column -1 would read the last cell of the row above.
    if (column < 0 || column >= STAGE_COLUMNS || row < 0 || row >= STAGE_ROWS) return false;
    return CastsShadow(StageBlockLayer.cells[row * STAGE_COLUMNS + column]);
}

// These are exactly the tiles AutoShadeBackground writes, so shading can be run again after the
// blocks change, while other background tiles stay as drawn.
bool IsShadeTile(uint8_t tile)
{
    return tile == 0 || tile == 1 || (tile >= 16 && tile <= 19);
}

// Moves the layer by one cell with wrap-around: what leaves one edge comes back at the opposite
// one, so nothing is lost.
void ShiftLayer(StageLayer& layer, int dx, int dy)
{
    // Reading from a copy is needed because a cell written earlier in the loop may be the source
    // of a later one.
    StageLayer old = layer;
    for (int r = 0; r < STAGE_ROWS; r++)
        for (int c = 0; c < STAGE_COLUMNS; c++) {
            // Adding the size first keeps the remainder from going negative: with dx 1, column 0
            // takes from the last column.
            int fromC = (c - dx + STAGE_COLUMNS) % STAGE_COLUMNS;
            int fromR = (r - dy + STAGE_ROWS) % STAGE_ROWS;
            layer.cells[r * STAGE_COLUMNS + c] = old.cells[fromR * STAGE_COLUMNS + fromC];
        }
}

}  // namespace

void InitEditorStage()
{
    ResetEditorStage();
    LoadBackgroundPicture(0);
}

void ResetEditorStage()
{
    EditorCursorX = 0;
    EditorTool = EDITOR_TOOL_BLOCKS;
    for (int key = 0; key < SYSTEM_KEY_COUNT; key++) SystemKeys[key].keyCode = SystemKeyCodes[key];
    std::memset(EditorRowCursor, 0, sizeof EditorRowCursor);

    // With the menu holding the focus, the next HandleEditorInput goes to the tool menu whichever
    // screen was open before.
    EditorHelpShown = 1;
    EditorMenuFocus = 1;
    StageSettingsOpen = 0;
    QuestSettingsOpen = 0;
    QuestStageListOpen = 0;
    TestPlaySetupOpen = 0;
    GeneratorPanelOpen = 0;
    EditorPaletteOpen = 0;
    EditorLayersHidden = 0;
    EditorBackgroundOnly = 0;
    BlockClipboard = 0;
    BackgroundTileClipboard = 0;
    GameSettingsCursor = 0;
    PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    QuestStageCursor = 0;
    for (int i = 0; i < QUEST_EDITOR_STAGE_PATHS; i++) CustomQuestStagePaths[i][0] = '\0';
    // A new stage has no file of its own: the quick save asks for a name again.
    EditorStageFilePath[0] = '\0';

    std::memset(&StageBlockLayer, 0, sizeof StageBlockLayer);
    std::memset(&StageBackgroundLayer, 0, sizeof StageBackgroundLayer);

    // Just the header is taken from the fresh stage; the layers and placement lists are cleared
    // one by one around it.
    StageData fresh;
    ResetStageData(&fresh);
    CurrentStageHeader = fresh.header;

    std::memset(StageEnemies, 0, sizeof StageEnemies);
    std::memset(StageItems, 0, sizeof StageItems);

    // Direction 255, interval code 1 and lifetime code 2 match what the generator entries get
    // below.
    GeneratorTemplate = {0, 0, 0, 8, 255, 1, 2, 0};

    // The generators keep the kind they had.
    for (GeneratorPlacement& g : StageGenerators) {
        g.used = g.column = g.row = g.look = g.minDifficulty = g.invincible = g.enemyInvincible = 0;
        g.enemyDirection = 255;
        g.intervalCode = 1;
        g.lifetimeCode = 2;
    }
    for (BackgroundObjectPlacement& o : StageBackgroundObjects) o = {0, 0, 0, 0, 32};
}

// Gives 0 for a valid stage. The door is checked first, so a stage failing both tests reports -2,
// and -1 once a door is there.
int32_t ValidateStage()
{
    bool door = false;
    for (uint8_t block : StageBlockLayer.cells)
        if (block == TILE_DOOR_CLOSED || block == TILE_DOOR_OPEN) door = true;
    if (!door) return -2;
    // Life starts at 3 and the forced skills' modifiers are added: a total of -2 leaves 1 and
    // passes, -3 leaves 0 and fails. Slots that hold no skill id are skipped before they could
    // index SkillParams.
    int32_t life = 3;
    for (uint8_t skill : CurrentStageHeader.forcedSkills)
        if (IsSkillId(skill)) life += SkillParams[skill].lifeModifier;
    if (life < 1) return -1;
    return 0;
}

// The axes are tested separately, and a step over the edge is dropped, not wrapped.
void MoveEditorCursor(int32_t dx, int32_t dy)
{
    int32_t x = EditorCursorX + dx;
    int32_t y = EditorCursorY + dy;
    if (x >= 0 && x < STAGE_COLUMNS) EditorCursorX = x;
    if (y >= 0 && y < STAGE_ROWS) EditorCursorY = y;
}

// Directions run 0 up, 1 right, 2 down, 3 left. Both tile layers move together, but enemies, items
// and other placements keep their cells.
void ShiftTileLayers(int32_t direction)
{
    static const int dx[4] = {0, 1, 0, -1};
    static const int dy[4] = {-1, 0, 1, 0};
    if (direction < 0 || direction > 3) return;
    ShiftLayer(StageBlockLayer, dx[direction], dy[direction]);
    ShiftLayer(StageBackgroundLayer, dx[direction], dy[direction]);
}

void AutoShadeBackground()
{
    for (int r = 0; r < STAGE_ROWS; r++)
        for (int c = 0; c < STAGE_COLUMNS; c++) {
            uint8_t& tile = StageBackgroundLayer.cells[r * STAGE_COLUMNS + c];
            if (!IsShadeTile(tile)) continue;
            if (r > 0 && CellCastsShadow(c, r - 1)) {
                // The row above decides the shade: casting blocks on both sides of the one
                // directly above give 17, left alone 18, right alone 16, neither 19.
                bool left = CellCastsShadow(c - 1, r - 1);
                bool right = CellCastsShadow(c + 1, r - 1);
                tile = left && right ? 17 : left ? 18 : right ? 16 : 19;
            } else {
                tile = StageBlockLayer.cells[r * STAGE_COLUMNS + c] == TILE_INVISIBLE_WALL ? 0 : 1;
            }
        }
}

void CycleStageBackground(int32_t direction)
{
    int32_t step = direction == 1 ? 1 : -1;
    int32_t set = CurrentStageHeader.backgroundSet;
    if (set < 0 || set >= BACKGROUND_SET_COUNT) set = 0;   // a loaded stage may hold any byte
    // Once round at most: with no other set seen the set stays.
    for (int tries = 0; tries < BACKGROUND_SET_COUNT; tries++) {
        // Adding the count lets a backward step from set 0 reach the last set.
        set = (set + step + BACKGROUND_SET_COUNT) % BACKGROUND_SET_COUNT;
        if (BackgroundSetsSeen[set] != 0) break;
    }
    if (BackgroundSetsSeen[set] == 0) return;
    CurrentStageHeader.backgroundSet = static_cast<uint8_t>(set);
    LoadBackgroundPicture(set);
}

// A step past the end wraps to 0 for step 1; a larger one keeps the last digit. With 23 entries,
// 15 plus 10 is 25 and becomes 5. Going below 0 lands on the last entry, so 3 minus 10 gives 22.
void StepPaletteSelection(int32_t step)
{
    if (EditorTool >= EDITOR_TOOL_COUNT) return;
    const int32_t n = EditorPaletteCounts[EditorTool];
    if (n <= 0) return;   // a tool without entries has nothing to choose
    uint8_t& cursor = EditorRowCursor[EditorTool];
    int32_t value = static_cast<int8_t>(cursor) + step;
    if (value >= n) {
        if (step == 1) {
            value = 0;
        } else {
            while (value >= 10) value -= 10;
        }
    }
    if (value < 0) value = n - 1;
    cursor = static_cast<uint8_t>(value);
}

// Walks one unit at a time and wraps at both ends: with limits -1 and 5, two steps up from 5 give
// -1, then 0. The byte is read as signed, so -1 is stored as 255 and the limits must fit -128 to
// 127.
void StepByteWrapped(uint8_t* value, int32_t step, int32_t min, int32_t max)
{
    if (value == nullptr) return;
    int32_t unit = step < 0 ? -1 : 1;
    int32_t count = step < 0 ? -step : step;
    int32_t v = static_cast<int8_t>(*value);
    for (int32_t i = 0; i < count; i++) {
        v += unit;
        if (v < min) v = max;
        if (v > max) v = min;
    }
    *value = static_cast<uint8_t>(v);
}
