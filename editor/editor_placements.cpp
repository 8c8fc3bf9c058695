// The editor's placement operations on the cursor cell: enemies, items,
// generators and background objects. Lists are searched from entry 0; a new
// placement takes the first free entry and a full list refuses silently.
#include "editor/editor.h"
#include "enemies/enemy_pool.h"
#include "progress/saved_state.h"

namespace {

// Gives the entry that sits on the cell, as a pointer into the list itself, so callers edit or
// clear it in place. Just entries with used equal to 1 count; a freed slot whose column and row
// are 0 therefore never answers for cell 0, 0.
template <typename Placement, int N>
Placement* FindAt(Placement (&list)[N], int32_t column, int32_t row)
{
    for (Placement& p : list)
        if (p.used == 1 && p.column == column && p.row == row) return &p;
    return nullptr;
}

// A null result means the list is full. Deleting leaves a gap instead of moving later entries
// down, and this search is what fills such gaps again.
template <typename Placement, int N>
Placement* FindFree(Placement (&list)[N])
{
    for (Placement& p : list)
        if (p.used == 0) return &p;
    return nullptr;
}

// Placing and pasting test this before they narrow column and row to bytes; without it a column of
// -1 would be stored as 255.
bool IsCellInField(int32_t column, int32_t row)
{
    return column >= 0 && column < STAGE_COLUMNS && row >= 0 && row < STAGE_ROWS;
}

// A loaded stage may name a kind outside the table: it then allows no direction.
bool KindAllowsDirection(int32_t kind, int32_t direction)
{
    // Both indexes are checked before the table is read, because kind can come straight from a
    // stored placement.
    if (kind < 0 || kind >= ENEMY_KIND_COUNT || direction < 0 || direction > 3) return false;
    return EnemyKinds[kind].AllowedDirections[direction] != 0;
}

// The cycle is 0, 1, 2 and back to 0; a byte above 2, as a loaded stage could hold, also goes to
// 0.
void CycleDifficulty(uint8_t& minDifficulty)
{
    minDifficulty = minDifficulty == 0 ? 1 : minDifficulty == 1 ? 2 : 0;
}

// A flag holding some other nonzero value becomes 0 first, so afterwards it is 0 or 1.
void Toggle(uint8_t& flag)
{
    flag = flag == 0 ? 1 : 0;
}

}  // namespace

// ---- Enemies ------------------------------------------------------------------------

void PlaceEnemy(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    const uint8_t kind = EditorRowCursor[EDITOR_TOOL_ENEMIES];
    // The range test has to come first, since kind indexes EnemyUnlocks. An enemy that is not
    // unlocked is refused without a message.
    if (kind >= ENEMY_KIND_UNLOCKS || EnemyUnlocks[kind] != 1) return;
    // The place key acts while held, so this runs again over a cell just filled; returning here
    // keeps one enemy to a cell and leaves its settings alone.
    if (FindAt(StageEnemies, column, row) != nullptr) return;
    EnemyPlacement* e = FindFree(StageEnemies);
    if (e == nullptr) return;
    uint8_t direction = 0;
    // Direction 0 is preferred, then the lowest allowed of 1 to 3: a kind allowing 2 and 3 starts
    // with 2. A kind that allows none is still placed, with direction 0.
    if (!KindAllowsDirection(kind, 0)) {
        for (uint8_t d = 1; d <= 3; d++)
            if (KindAllowsDirection(kind, d)) {
                direction = d;
                break;
            }
    }
    *e = {1, static_cast<uint8_t>(column), static_cast<uint8_t>(row), kind, direction, 0, 0, 0};
}

// Resetting the whole entry frees the slot for FindFree. On an empty cell nothing happens.
void DeleteEnemy(int32_t column, int32_t row)
{
    if (EnemyPlacement* e = FindAt(StageEnemies, column, row)) *e = {};
}

// Turns to the next direction the kind allows. With 1 and 3 allowed, an enemy facing 1 tries 2,
// which is refused, then takes 3; the next turn tries 0 and stops at 1.
void RotateEnemy(int32_t column, int32_t row)
{
    EnemyPlacement* e = FindAt(StageEnemies, column, row);
    if (e == nullptr) return;
    int32_t direction = e->direction;
    // Once round at most: a kind that allows none keeps its direction.
    for (int tries = 0; tries < 4; tries++) {
        // A stored direction above 3 also restarts at 0, so the four tries still cover 0 to 3.
        direction = direction + 1 > 3 ? 0 : direction + 1;
        if (KindAllowsDirection(e->kind, direction)) {
            e->direction = static_cast<uint8_t>(direction);
            return;
        }
    }
}

// An empty cell leaves the clipboard as it was, so an earlier copy can still be pasted. The copied
// column and row go unused, as pasting takes the cell from its arguments.
void CopyEnemy(int32_t column, int32_t row)
{
    if (const EnemyPlacement* e = FindAt(StageEnemies, column, row)) {
        EnemyClipboard = *e;
        EnemyClipboard.used = 1;
    }
}

// On an occupied cell the enemy there keeps its slot and position and takes over the clipboard's
// settings; on an empty cell a new entry is made first.
void PasteEnemy(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    EnemyPlacement* e = FindAt(StageEnemies, column, row);
    if (e == nullptr) {
        // Until something has been copied, an empty cell stays empty.
        if (EnemyClipboard.used != 1) return;
        e = FindFree(StageEnemies);
        if (e == nullptr) return;
        e->used = 1;
        e->column = static_cast<uint8_t>(column);
        e->row = static_cast<uint8_t>(row);
    }
    // Both paths meet here, so a setting added to EnemyPlacement must be added to this list or
    // pasting will drop it.
    e->kind = EnemyClipboard.kind;
    e->direction = EnemyClipboard.direction;
    e->minDifficulty = EnemyClipboard.minDifficulty;
    e->invincible = EnemyClipboard.invincible;
    e->target = EnemyClipboard.target;
}

void CycleEnemyDifficulty(int32_t column, int32_t row)
{
    if (EnemyPlacement* e = FindAt(StageEnemies, column, row)) CycleDifficulty(e->minDifficulty);
}

void ToggleEnemyInvincible(int32_t column, int32_t row)
{
    if (EnemyPlacement* e = FindAt(StageEnemies, column, row)) Toggle(e->invincible);
}

void ToggleEnemyMarked(int32_t column, int32_t row)
{
    if (EnemyPlacement* e = FindAt(StageEnemies, column, row)) Toggle(e->target);
}

// ---- Items --------------------------------------------------------------------------

void PlaceItem(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    // An item already on the cell stays, even when the palette now names another kind; it has to
    // be deleted or pasted over to change.
    if (FindAt(StageItems, column, row) != nullptr) return;
    ItemPlacement* item = FindFree(StageItems);
    if (item == nullptr) return;
    *item = {1, static_cast<uint8_t>(column), static_cast<uint8_t>(row), EditorRowCursor[EDITOR_TOOL_ITEMS], 0};
}

void DeleteItem(int32_t column, int32_t row)
{
    if (ItemPlacement* item = FindAt(StageItems, column, row)) *item = {};
}

void ToggleItemHidden(int32_t column, int32_t row)
{
    if (ItemPlacement* item = FindAt(StageItems, column, row)) Toggle(item->hidden);
}

void CopyItem(int32_t column, int32_t row)
{
    if (const ItemPlacement* item = FindAt(StageItems, column, row)) {
        ItemClipboard = *item;
        ItemClipboard.used = 1;
    }
}

// Works like PasteEnemy: an item already on the cell is changed in place, otherwise a free slot is
// filled in before the shared settings are written.
void PasteItem(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    ItemPlacement* item = FindAt(StageItems, column, row);
    if (item == nullptr) {
        if (ItemClipboard.used != 1) return;
        item = FindFree(StageItems);
        if (item == nullptr) return;
        item->used = 1;
        item->column = static_cast<uint8_t>(column);
        item->row = static_cast<uint8_t>(row);
    }
    item->kind = ItemClipboard.kind;
    item->hidden = ItemClipboard.hidden;
}

// ---- Generators ---------------------------------------------------------------------

namespace {

// Placing and pasting both build their entry here. The values are matched to the fields by
// position, so a new or moved field in GeneratorPlacement must be followed here.
void PutGenerator(GeneratorPlacement* g, int32_t column, int32_t row, const GeneratorTemplateSettings& t)
{
    *g = {1, static_cast<uint8_t>(column), static_cast<uint8_t>(row), t.look, t.minDifficulty, t.invincible,
          t.enemyKind, t.enemyDirection, t.intervalCode, t.lifetimeCode, t.enemyInvincible};
}

}  // namespace

void PlaceGenerator(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    if (FindAt(StageGenerators, column, row) != nullptr) return;
    GeneratorPlacement* g = FindFree(StageGenerators);
    if (g == nullptr) return;
    // The template is copied into the entry, so changing it later does not alter generators
    // already placed.
    PutGenerator(g, column, row, GeneratorTemplate);
}

void DeleteGenerator(int32_t column, int32_t row)
{
    // The other settings stay in the freed slot; they do no harm there because PutGenerator
    // overwrites the whole entry when the slot is used again.
    if (GeneratorPlacement* g = FindAt(StageGenerators, column, row)) {
        g->used = 0;
        g->column = 0;
        g->row = 0;
    }
}

void CycleGeneratorDifficulty(int32_t column, int32_t row)
{
    if (GeneratorPlacement* g = FindAt(StageGenerators, column, row)) CycleDifficulty(g->minDifficulty);
}

void CopyGenerator(int32_t column, int32_t row)
{
    if (const GeneratorPlacement* g = FindAt(StageGenerators, column, row)) {
        GeneratorClipboard = *g;
        GeneratorClipboard.used = 1;
    }
}

void PasteGenerator(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    // Unlike enemies, items and background objects, a generator already on the cell is not
    // overwritten: it must be deleted before another can be pasted.
    if (GeneratorClipboard.used != 1 || FindAt(StageGenerators, column, row) != nullptr) return;
    GeneratorPlacement* g = FindFree(StageGenerators);
    if (g == nullptr) return;
    const GeneratorPlacement& c = GeneratorClipboard;
    // The braces build a GeneratorTemplateSettings by position, in the same order as the template,
    // leaving out the copied used, column and row.
    PutGenerator(g, column, row,
                 {c.look, c.minDifficulty, c.invincible, c.enemyKind, c.enemyDirection, c.intervalCode, c.lifetimeCode,
                  c.enemyInvincible});
}

// ---- Background objects -------------------------------------------------------------

void PlaceBackdropObject(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    if (FindAt(StageBackgroundObjects, column, row) != nullptr) return;
    BackgroundObjectPlacement* o = FindFree(StageBackgroundObjects);
    if (o == nullptr) return;
    *o = {1, static_cast<uint8_t>(column), static_cast<uint8_t>(row), EditorRowCursor[EDITOR_TOOL_OBJECTS], 32};
}

void DeleteBackdropObject(int32_t column, int32_t row)
{
    // The freed entry keeps opacity 32, the same state ResetEditorStage gives an unused one.
    if (BackgroundObjectPlacement* o = FindAt(StageBackgroundObjects, column, row)) *o = {0, 0, 0, 0, 32};
}

// A negative direction lowers the opacity by 4 and any other raises it by 4, within 4 to 32. From
// 32 up gives 36, cut back to 32; from 4 down gives 0, lifted to 4, so an object cannot fade out
// completely.
void ChangeBackdropOpacity(int32_t column, int32_t row, int32_t direction)
{
    BackgroundObjectPlacement* o = FindAt(StageBackgroundObjects, column, row);
    if (o == nullptr) return;
    // The sum is kept in an int so that it can pass either limit and be clamped before it is
    // stored as a byte.
    int32_t opacity = o->opacity + (direction < 0 ? -4 : 4);
    if (opacity < 4) opacity = 4;
    if (opacity > 32) opacity = 32;
    o->opacity = static_cast<uint8_t>(opacity);
}

void CopyBackdropObject(int32_t column, int32_t row)
{
    if (const BackgroundObjectPlacement* o = FindAt(StageBackgroundObjects, column, row)) {
        BackdropObjectClipboard = *o;
        BackdropObjectClipboard.used = 1;
    }
}

// Pasting over an object replaces its kind and opacity but not its slot, so its place in the list
// order is unchanged.
void PasteBackdropObject(int32_t column, int32_t row)
{
    if (!IsCellInField(column, row)) return;
    BackgroundObjectPlacement* o = FindAt(StageBackgroundObjects, column, row);
    if (o == nullptr) {
        if (BackdropObjectClipboard.used != 1) return;
        o = FindFree(StageBackgroundObjects);
        if (o == nullptr) return;
        o->used = 1;
        o->column = static_cast<uint8_t>(column);
        o->row = static_cast<uint8_t>(row);
    }
    o->kind = BackdropObjectClipboard.kind;
    o->opacity = BackdropObjectClipboard.opacity;
}
