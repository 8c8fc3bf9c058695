// The stage editor's part of the harness's state dumps: its state by name and
// the blocks of the stage being edited (the layers row by row, the used
// placements with their slots).
#include "editor/editor.h"
#include "files/stage_file.h"
#include "tools/harness/dump.h"

namespace {

// Writes the stage editor's state into the object the caller has open: flags and cursors first,
// then the clipboards, the generator template, the two layers and the placement lists. The four
// placement writers share one signature of output, key and value. That lets WriteEditorDump call
// them directly for a clipboard, while WriteUsed takes them as its callback for a list.
void WriteLayer(JsonOut& out, const char* key, const StageLayer& layer) {
    JsonBeginArray(out, key);
    // The cells lie in one flat array, row after row, so row r starts at r * STAGE_COLUMNS; row 2
    // begins two full rows in. The rows are elements of an array and so get no key.
    for (int r = 0; r < STAGE_ROWS; r++) JsonInts(out, nullptr, layer.cells + r * STAGE_COLUMNS, STAGE_COLUMNS);
    JsonEndArray(out);
}

// The used field is written although WriteUsed passes only entries where it is 1: the clipboard
// comes here unfiltered, and there the value tells something.
void WriteEnemy(JsonOut& out, const char* key, const EnemyPlacement& e) {
    JsonBeginObject(out, key);
    JsonInt(out, "used", e.used);
    JsonInt(out, "column", e.column);
    JsonInt(out, "row", e.row);
    JsonInt(out, "kind", e.kind);
    JsonInt(out, "direction", e.direction);
    JsonInt(out, "minDifficulty", e.minDifficulty);
    JsonInt(out, "invincible", e.invincible);
    JsonInt(out, "target", e.target);
    JsonEndObject(out);
}

void WriteItem(JsonOut& out, const char* key, const ItemPlacement& i) {
    JsonBeginObject(out, key);
    JsonInt(out, "used", i.used);
    JsonInt(out, "column", i.column);
    JsonInt(out, "row", i.row);
    JsonInt(out, "kind", i.kind);
    JsonInt(out, "hidden", i.hidden);
    JsonEndObject(out);
}

// The look, interval and lifetime go out as the stored codes, with no conversion to frames or
// seconds.
void WriteGenerator(JsonOut& out, const char* key, const GeneratorPlacement& g) {
    JsonBeginObject(out, key);
    JsonInt(out, "used", g.used);
    JsonInt(out, "column", g.column);
    JsonInt(out, "row", g.row);
    JsonInt(out, "look", g.look);
    JsonInt(out, "minDifficulty", g.minDifficulty);
    JsonInt(out, "invincible", g.invincible);
    JsonInt(out, "enemyKind", g.enemyKind);
    JsonInt(out, "enemyDirection", g.enemyDirection);
    JsonInt(out, "intervalCode", g.intervalCode);
    JsonInt(out, "lifetimeCode", g.lifetimeCode);
    JsonInt(out, "enemyInvincible", g.enemyInvincible);
    JsonEndObject(out);
}

void WriteObject(JsonOut& out, const char* key, const BackgroundObjectPlacement& o) {
    JsonBeginObject(out, key);
    JsonInt(out, "used", o.used);
    JsonInt(out, "column", o.column);
    JsonInt(out, "row", o.row);
    JsonInt(out, "kind", o.kind);
    JsonInt(out, "opacity", o.opacity);
    JsonEndObject(out);
}

// The used entries only, each with its slot.
template <typename Placement, int N, typename Write>
void WriteUsed(JsonOut& out, const char* key, const Placement (&list)[N], Write write) {
    // N comes from the array reference in the signature, so the loop bound follows the list's real
    // size. A plain pointer would not compile here.
    JsonBeginArray(out, key);
    for (int slot = 0; slot < N; slot++) {
        // Only the exact value 1 counts as used; another nonzero value is skipped like 0.
        if (list[slot].used != 1) continue;
        JsonBeginObject(out);
        // The slot has to be written because skipped entries close the gaps. With slots 0 and 3
        // used, the array has two elements, and only this number shows that the second one came
        // from slot 3.
        JsonInt(out, "slot", slot);
        write(out, "placement", list[slot]);
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

}  // namespace

// Expects an open object, since all its keys go straight into it. It only reads the editor's
// globals.
void WriteEditorDump(JsonOut& out) {
    JsonInt(out, "EditorTool", EditorTool);
    JsonInt(out, "EditorMenuFocus", EditorMenuFocus);
    JsonInt(out, "EditorPaletteOpen", EditorPaletteOpen);
    JsonInt(out, "EditorHelpShown", EditorHelpShown);
    JsonInt(out, "EditorLayersHidden", EditorLayersHidden);
    JsonInt(out, "EditorBackgroundOnly", EditorBackgroundOnly);
    JsonInt(out, "StageSettingsOpen", StageSettingsOpen);
    JsonInt(out, "QuestSettingsOpen", QuestSettingsOpen);
    JsonInt(out, "QuestStageListOpen", QuestStageListOpen);
    JsonInt(out, "TestPlaySetupOpen", TestPlaySetupOpen);
    JsonInt(out, "GeneratorPanelOpen", GeneratorPanelOpen);
    // No count is passed: this form of JsonInts takes the length from the array itself.
    JsonInts(out, "EditorRowCursor", EditorRowCursor);
    JsonInt(out, "EditorCursorX", EditorCursorX);
    JsonInt(out, "EditorCursorY", EditorCursorY);
    JsonInt(out, "QuestStageCursor", QuestStageCursor);
    JsonInt(out, "BlockClipboard", BlockClipboard);
    JsonInt(out, "BackgroundTileClipboard", BackgroundTileClipboard);
    // The clipboards are written whatever their used field says, so these four keys are present in
    // every dump.
    WriteEnemy(out, "EnemyClipboard", EnemyClipboard);
    WriteItem(out, "ItemClipboard", ItemClipboard);
    WriteGenerator(out, "GeneratorClipboard", GeneratorClipboard);
    WriteObject(out, "BackdropObjectClipboard", BackdropObjectClipboard);
    // The template is a type of its own, without the used flag and the position, so WriteGenerator
    // cannot take it. A setting added to both types has to be added in both places here.
    const GeneratorTemplateSettings& t = GeneratorTemplate;
    JsonBeginObject(out, "GeneratorTemplate");
    JsonInt(out, "look", t.look);
    JsonInt(out, "minDifficulty", t.minDifficulty);
    JsonInt(out, "invincible", t.invincible);
    JsonInt(out, "enemyKind", t.enemyKind);
    JsonInt(out, "enemyDirection", t.enemyDirection);
    JsonInt(out, "intervalCode", t.intervalCode);
    JsonInt(out, "lifetimeCode", t.lifetimeCode);
    JsonInt(out, "enemyInvincible", t.enemyInvincible);
    JsonEndObject(out);
    JsonText(out, "EditorStageFilePath", EditorStageFilePath);
    WriteLayer(out, "StageBlockLayer", StageBlockLayer);
    WriteLayer(out, "StageBackgroundLayer", StageBackgroundLayer);
    // The key of the list is given here; the key of the inner object, "placement", is the same for
    // all four lists.
    WriteUsed(out, "StageEnemies", StageEnemies, WriteEnemy);
    WriteUsed(out, "StageItems", StageItems, WriteItem);
    WriteUsed(out, "StageGenerators", StageGenerators, WriteGenerator);
    WriteUsed(out, "StageBackgroundObjects", StageBackgroundObjects, WriteObject);
}
