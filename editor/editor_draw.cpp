// The editor's picture: the stage's layers and placements, the bottom band,
// the tool menu, the field cursor, the key help window and the palette.
// A loaded stage may hold any byte, so every id, kind and mark is drawn only
// when it names an entry of its sheet; anything else draws nothing.
#include "editor/editor.h"
#include "enemies/enemy_pool.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

namespace {

// Side of a field cell in pixels, and also the spacing of the pictures on most of the sheets read
// here.
constexpr int CELL = 32;
constexpr int BACKGROUND_TILES = 100;
constexpr int ITEM_KINDS = 9;

// Left edges of the tool's name and of its help text, used only when the window stands at the
// right; at the left both are fixed.
struct HelpPlace {
    int32_t nameX;
    int32_t helpX;
};

// Per tool: the help text ("↓" breaks the line) and where the window stands
// when it is at the right. Tools without a help window have no text.
const char* const HelpTexts[EDITOR_TOOL_COUNT] = {
    "Ａ：ブロックの選択↓Ｓ：－↓Ｚ：ブロックの配置↓Ｘ：ブロックの消去↓Ｃ：ブロックのコピー↓Ｖ：ブロックのペースト",
    "Ａ：敵の選択↓Ｓ：敵の向き変更↓Ｚ：敵の配置↓Ｘ：敵の消去↓Ｃ：敵のコピー↓Ｖ：敵のペースト↓↓Ｄ：出現難易度の変更↓Ｆ：敵の無敵設定↓Ｔ：敵のターゲット設定",
    "Ａ：ジェネレーターの選択↓Ｓ：－↓Ｚ：ジェネレーターの配置↓Ｘ：ジェネレーターの消去↓Ｃ：ジェネレーターのコピー↓Ｖ：ジェネレーターのペースト",
    "Ａ：アイテムの選択↓Ｓ：アイテムを隠す／隠さない↓Ｚ：アイテムの配置↓Ｘ：アイテムの消去↓Ｃ：アイテムのコピー↓Ｖ：アイテムのペースト",
    "Ａ：－↓Ｓ：－↓Ｚ：プレイヤー１のスタート地点設定↓Ｘ：プレイヤー２のスタート地点設定↓Ｃ：－↓Ｖ：－",
    "Ａ：背景チップ選択↓Ｓ：背景以外を隠す／表示↓Ｚ：背景チップ配置↓Ｘ：背景チップ削除↓Ｃ：背景チップコピー↓Ｖ：背景チップペースト↓↓ＣＴＲＬ＋Ｄ：背景自動作成",
    "Ａ：背景オブジェクト選択↓Ｓ：－↓Ｚ：背景オブジェクト配置↓Ｘ：背景オブジェクト削除↓Ｃ：背景オブジェクトコピー↓Ｖ：背景オブジェクトペースト↓↓Ｄ：透明度＋↓Ｆ：透明度－",
    nullptr,
    "Ａ：－↓Ｓ：－↓Ｚ：－↓Ｘ：－↓Ｃ：－↓Ｖ：－↓↓ＣＴＲＬ＋Ｄ：ステージ初期化",
    nullptr, nullptr, nullptr, nullptr, nullptr,
};
// The {0, 0} entries belong to the tools whose help text is null, for which DrawHelpWindow returns
// before reading this table.
const HelpPlace HelpPlaces[EDITOR_TOOL_COUNT] = {
    {480, 420}, {552, 440}, {408, 390}, {472, 390}, {424, 340}, {520, 420}, {384, 390},
    {0, 0},     {456, 400}, {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},
};

// Does not check the slot: callers pass a fixed sheet or test a slot taken from a table first.
void DrawPart(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t slot)
{
    DrawGraphicPart(x, y, srcX, srcY, w, h, GraphicSlots[slot], 1, 0);
}

// The flag counts only while the background tool is chosen, so changing to another tool brings the
// whole field back without clearing it.
bool IsBackgroundOnlyView()
{
    return EditorBackgroundOnly && EditorTool == EDITOR_TOOL_BACKGROUND;
}

// Picks the blocks that DrawForegroundLayer still draws in the background-only view; all others
// are left out there.
bool CastsShadow(int32_t block)
{
    switch (block) {
    case 1: case 4: case 5: case 6: case 7: case 23: case 24: case 25: case 26: return true;
    default: return false;
    }
}

// A block as it stands at stage start: the first frame of its animation.
void DrawBlock(int32_t x, int32_t y, int32_t block)
{
    // Block 0 is an empty cell. The upper test must come before the table is indexed, since a cell
    // can hold a byte beyond the last kind.
    if (block <= 0 || block >= TILE_KIND_COUNT) return;
    int32_t set = CurrentStageHeader.backgroundSet;
    if (set >= TILE_SET_COUNT) set = 0;   // as play builds it
    // Entry 0 of the animation names the frame it starts on, so this value is itself an index and
    // is tested before use.
    const uint8_t first = TileAnimFrames[set][block][0].firstFrame;
    if (first >= TILE_ANIM_FRAMES) return;
    const TileAnimFrame& f = TileAnimFrames[set][block][first];
    if (f.graphicSlot >= GRAPHIC_SLOT_COUNT) return;
    DrawPart(x, y, f.srcX, f.srcY, f.width, f.height, f.graphicSlot);
}

void DrawBackgroundTile(int32_t x, int32_t y, int32_t tile)
{
    // Ten tiles to a row of the sheet: tile 37 is read from x = 224, y = 96.
    if (tile < 0 || tile >= BACKGROUND_TILES) return;
    DrawPart(x, y, CELL * (tile % 10), CELL * (tile / 10), CELL, CELL, GRAPHIC_BG);
}

void DrawEnemyIcon(int32_t x, int32_t y, int32_t kind)
{
    // The icons start 88 pixels down the sheet, ten to a row: kind 23 is read from x = 96, y = 88
    // + 64 = 152.
    if (kind < 0 || kind >= ENEMY_KIND_COUNT) return;
    DrawPart(x, y, CELL * (kind % 10), 88 + CELL * (kind / 10), CELL, CELL, GRAPHIC_CSR);
}

void DrawObjectIcon(int32_t x, int32_t y, int32_t kind, int32_t sheetY)
{
    // sheetY is the top of the icon block to read from. With sheetY 88, kind 12 comes from x =
    // 384, y = 120.
    if (kind < 0 || kind >= BACKDROP_KINDS) return;
    DrawPart(x, y, 320 + CELL * (kind % 10), sheetY + CELL * (kind / 10), CELL, CELL, GRAPHIC_CSR);
}

void DrawGeneratorLook(int32_t x, int32_t y, int32_t look)
{
    // Looks 0..3 are rows 4..7 of one sheet column, so look 2 is read from y = 192.
    if (look < 0 || look > 3) return;
    DrawPart(x, y, 192, CELL * (look + 4), CELL, CELL, GRAPHIC_ENE_01);
}

void DrawItemIcon(int32_t x, int32_t y, int32_t kind)
{
    if (kind < 0 || kind >= ITEM_KINDS) return;
    DrawPart(x, y, CELL * (kind % 10), CELL * (kind / 10), CELL, CELL, GRAPHIC_ITEM);
}

void DrawDifficultyMark(int32_t x, int32_t y, int32_t minDifficulty)
{
    // Values 0..2 select the marks at x = 144, 160 and 176; any other value leaves the placement
    // without a mark.
    if (minDifficulty < 0 || minDifficulty > 2) return;
    DrawPart(x, y, 16 * (minDifficulty + 9), 40, 16, 16, GRAPHIC_CSR);
}

void DrawToolIcon(int32_t x, int32_t y, int32_t tool)
{
    // No range test here: the menu loop stays below EDITOR_TOOL_COUNT and DrawHelpWindow tests its
    // tool first.
    DrawPart(x, y, 144 + 24 * tool, 0, 24, 24, GRAPHIC_CSR);
}

void DrawToolMenu()
{
    for (int t = 0; t < EDITOR_TOOL_COUNT; t++) {
        const int32_t y = 16 + 32 * t;
        // The chosen tool's row changes font and stands 16 pixels further left than the rest, its
        // icon with it.
        if (t == EditorTool) {
            DrawBitmapText(32, y, GraphicSlots[GRAPHIC_FONT_P], EditorToolTexts[t], ALIGN_LEFT, 255, -1);
            DrawToolIcon(4, y + 6, t);
        } else {
            DrawBitmapText(48, y, GraphicSlots[GRAPHIC_FONT_B], EditorToolTexts[t], ALIGN_LEFT, 255, -1);
            DrawToolIcon(20, y + 6, t);
        }
    }
}

void DrawHelpWindow()
{
    const int32_t tool = EditorTool;
    if (tool >= EDITOR_TOOL_COUNT || HelpTexts[tool] == nullptr) return;
    const unsigned white = MakeColorValue(255, 255, 255);
    int32_t iconX, nameX, helpX, frameX, selectionX;
    // Keeps the window off the cursor: columns 0..10 put it at the right, 11..19 at the left.
    if (EditorCursorX > 10) {   // the cursor is on the right half: the window goes left
        iconX = 4;
        nameX = 32;
        helpX = 8;
        frameX = 8;
        selectionX = 20;
    } else {
        nameX = HelpPlaces[tool].nameX;
        // The icon keeps the 28 pixels before the name that it has at the left, so a name at 480
        // has its icon at 452.
        iconX = nameX - 28;
        helpX = HelpPlaces[tool].helpX;
        frameX = 512;
        selectionX = 524;
    }
    DrawToolIcon(iconX, 14, tool);
    DrawBitmapText(nameX, 8, GraphicSlots[GRAPHIC_FONT_B], EditorToolTexts[tool], ALIGN_LEFT, 255, -1);
    DrawTypewriterText(helpX, 48, HelpTexts[tool], 16, white, "↓", -1, 0);
    DrawPart(frameX, 416, 32, 0, 56, 56, GRAPHIC_CSR);
    // The second frame is 64 pixels along, the same step DrawEditorSelection uses, so the current
    // choice lands in the first frame and the clipboard in the second.
    DrawPart(frameX + 64, 416, 88, 0, 56, 56, GRAPHIC_CSR);
    DrawEditorSelection(selectionX, 432);
}

// Where the field layers are hidden behind a screen that covers the field.
bool AreLayersHidden()
{
    // While the tool menu still takes the keys the field stays visible, even with one of these two
    // tools highlighted.
    return EditorMenuFocus == 0 && (EditorTool == EDITOR_TOOL_QUEST || EditorTool == EDITOR_TOOL_TEST_PLAY);
}

}  // namespace

void DrawBackgroundLayer()
{
    for (int r = 0; r < STAGE_ROWS; r++)
        for (int c = 0; c < STAGE_COLUMNS; c++)
            DrawBackgroundTile(CELL * c, CELL * r, StageBackgroundLayer.cells[r * STAGE_COLUMNS + c]);
}

void DrawForegroundLayer()
{
    const bool shadowsOnly = IsBackgroundOnlyView();
    for (int r = 0; r < STAGE_ROWS; r++)
        for (int c = 0; c < STAGE_COLUMNS; c++) {
            const uint8_t block = StageBlockLayer.cells[r * STAGE_COLUMNS + c];
            if (shadowsOnly && !CastsShadow(block)) continue;
            DrawBlock(CELL * c, CELL * r, block);
        }
}

void DrawEditorEnemies()
{
    for (const EnemyPlacement& e : StageEnemies) {
        // Only a mark of exactly 1 counts as a placement; every other byte is treated as a free
        // slot.
        if (e.used != 1) continue;
        const int32_t x = CELL * e.column;
        const int32_t y = CELL * e.row;
        // Drawn before the icon, as a filled square behind the enemy; after it, the red would
        // cover the picture.
        if (e.target == 1) DrawRectangle(x, y, x + CELL, y + CELL, MakeColorValue(255, 0, 0), 1);
        DrawEnemyIcon(x, y, e.kind);
        // The direction mark takes the cell's upper left quarter and the difficulty mark the upper
        // right, so both can be read. Direction 2 is read from x = 176.
        if (e.direction <= 3) DrawPart(x, y, 16 * (e.direction + 9), 24, 16, 16, GRAPHIC_CSR);
        DrawDifficultyMark(x + 16, y, e.minDifficulty);
        if (e.invincible != 0) {
            SetBlendMode(BLEND_ADD, 255);
            DrawPart(x, y, 64, 0, CELL, CELL, GRAPHIC_EFT_01);
            // The blend mode stays set between draws, so without this the next placements would be
            // added onto the picture too.
            SetBlendMode(BLEND_NONE, 0);
        }
    }
}

void DrawEditorItems()
{
    for (const ItemPlacement& item : StageItems) {
        if (item.used != 1) continue;
        const int32_t x = CELL * item.column;
        const int32_t y = CELL * item.row;
        if (item.kind < ITEM_KINDS) DrawPart(x, y, CELL * item.kind, 0, CELL, CELL, GRAPHIC_ITEM);
        if (item.hidden != 0) DrawPart(x, y, 272, 24, CELL, CELL, GRAPHIC_CSR);
    }
}

void DrawEditorGenerators()
{
    for (const GeneratorPlacement& g : StageGenerators) {
        if (g.used != 1) continue;
        DrawGeneratorLook(CELL * g.column, CELL * g.row, g.look);
        DrawDifficultyMark(CELL * g.column + 16, CELL * g.row, g.minDifficulty);
    }
}

void DrawBackdropObjects()
{
    for (const BackgroundObjectPlacement& o : StageBackgroundObjects) {
        // The kind must be tested before it indexes the animation table on the next line.
        if (o.used != 1 || o.kind >= BACKDROP_KINDS) continue;
        const AnimFrame& f = BackdropAnimFrames[o.kind][0];
        if (f.graphicSlot < 0 || f.graphicSlot >= GRAPHIC_SLOT_COUNT) continue;
        if (o.opacity != 32) {
            // Opacity 32 is fully opaque and skips blending. Below it, 16 gives alpha 127, and 0
            // gives -1, which is clamped to 0; a stage byte such as 40 gives 319, clamped to 255.
            int32_t alpha = 8 * o.opacity - 1;
            SetBlendMode(BLEND_ALPHA, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
        }
        DrawPart(CELL * o.column + f.offsetX, CELL * o.row + f.offsetY, f.srcX, f.srcY, f.width, f.height,
                 f.graphicSlot);
        SetBlendMode(BLEND_NONE, 0);
    }
}

void DrawEditorStarts()
{
    for (int player = 0; player < 2; player++) {
        const int32_t x = CELL * CurrentStageHeader.startX[player];
        const int32_t y = CELL * CurrentStageHeader.startY[player];
        // Both starts use the same figure; only the marker tells the players apart.
        DrawPart(x, y, 0, 0, CELL, CELL, GRAPHIC_CHR_P1);
        DrawPart(x, y, 0, 0, CELL, CELL, GRAPHIC_STF);
        // The second player's marker is shifted by half a cell, so both can be read when the two
        // starts share a cell.
        const int32_t markX = x + 16 * player;
        // In the top row the marker stands below the start, else above it.
        if (CurrentStageHeader.startY[player] >= 1)
            DrawPart(markX, y - CELL, 208 + 16 * player, 24, 16, CELL, GRAPHIC_CSR);
        else
            DrawPart(markX, y + CELL, 240 + 16 * player, 24, 16, CELL, GRAPHIC_CSR);
    }
}

void DrawStageEditor()
{
    DrawPart(0, 448, 0, 56, 640, CELL, GRAPHIC_CSR);
    if (EditorMenuFocus == 1) DrawToolMenu();
    if (AreLayersHidden()) {
        // The early return leaves out the field cursor and the help window, which would have no
        // field beneath them; an open palette is still drawn.
        EditorLayersHidden = 1;
        if (EditorPaletteOpen) DrawEditorPalette();
        return;
    }
    EditorLayersHidden = 0;
    DrawPart(CELL * EditorCursorX, CELL * EditorCursorY, 0, 0, CELL, CELL, GRAPHIC_CSR);
    if (EditorMenuFocus == 0 && EditorTool != EDITOR_TOOL_STAGE_SETTINGS && EditorHelpShown) DrawHelpWindow();
    if (EditorPaletteOpen) DrawEditorPalette();
}

void DrawEditorSelection(int32_t x, int32_t y)
{
    // The tool is tested before it indexes the cursor array; an unknown tool then reaches the
    // default case and draws nothing.
    const int32_t choice = EditorTool < EDITOR_TOOL_COUNT ? EditorRowCursor[EditorTool] : 0;
    const int32_t x2 = x + 64;
    switch (EditorTool) {
    case EDITOR_TOOL_BLOCKS:
        DrawBlock(x, y, choice);
        // This clipboard has no used mark: a value of 0 draws nothing because DrawBlock skips
        // block 0.
        DrawBlock(x2, y, BlockClipboard);
        break;
    case EDITOR_TOOL_ENEMIES:
        DrawEnemyIcon(x, y, choice);
        if (EnemyClipboard.used == 1) DrawEnemyIcon(x2, y, EnemyClipboard.kind);
        break;
    case EDITOR_TOOL_GENERATORS:
        // The look comes from the settings that new generators copy, not from the row cursor as
        // with the other tools.
        DrawGeneratorLook(x, y, GeneratorTemplate.look);
        if (GeneratorClipboard.used == 1) DrawGeneratorLook(x2, y, GeneratorClipboard.look);
        break;
    case EDITOR_TOOL_ITEMS:
        DrawItemIcon(x, y, choice);
        if (ItemClipboard.used == 1) DrawItemIcon(x2, y, ItemClipboard.kind);
        break;
    case EDITOR_TOOL_BACKGROUND:
        DrawBackgroundTile(x, y, choice);
        DrawBackgroundTile(x2, y, BackgroundTileClipboard);
        break;
    case EDITOR_TOOL_OBJECTS:
        DrawObjectIcon(x, y, choice, 88);
        if (BackdropObjectClipboard.used == 1) DrawObjectIcon(x2, y, BackdropObjectClipboard.kind, 536);
        break;
    default:
        break;
    }
}

void DrawEditorPalette()
{
    // The first row starts 8 pixels below the top of the box, and rows are 40 apart, so the box
    // limits how many fit: blocks have (408 - 288) / 40 = 3 rows, backgrounds 10. A longer palette
    // needs a higher top.
    int32_t top, bottom, firstRow;
    switch (EditorTool) {
    case EDITOR_TOOL_BLOCKS: top = 280, bottom = 408, firstRow = 288; break;
    case EDITOR_TOOL_ENEMIES: top = 160, bottom = 408, firstRow = 168; break;
    case EDITOR_TOOL_ITEMS: top = 360, bottom = 408, firstRow = 368; break;
    case EDITOR_TOOL_BACKGROUND: top = 8, bottom = 416, firstRow = 16; break;
    case EDITOR_TOOL_OBJECTS: top = 240, bottom = 408, firstRow = 248; break;
    // Tools without a palette leave here, before their count and cursor are read.
    default: return;
    }
    DrawRectangle(72, top, 568, bottom, MakeColorValue(0, 0, 0), 1);
    const int32_t n = EditorPaletteCounts[EditorTool];
    for (int32_t i = 0; i < n; i++) {
        // Ten entries to a row: entry 23 stands at x = 88 + 48 * 3 = 232, two rows or 80 pixels
        // below the first.
        const int32_t x = 88 + 48 * (i % 10);
        const int32_t y = firstRow + 40 * (i / 10);
        switch (EditorTool) {
        case EDITOR_TOOL_BLOCKS: DrawBlock(x, y, i); break;
        case EDITOR_TOOL_ENEMIES:
            // An enemy not yet unlocked keeps its place with a substitute picture, so the cursor
            // position still equals the enemy kind.
            if (EnemyUnlocks[i] == 1) DrawEnemyIcon(x, y, i);
            else DrawPart(x, y, 64, 208, CELL, CELL, GRAPHIC_ITF_S);
            break;
        case EDITOR_TOOL_ITEMS: DrawPart(x, y, CELL * i, 0, CELL, CELL, GRAPHIC_ITEM); break;
        case EDITOR_TOOL_BACKGROUND: DrawBackgroundTile(x, y, i); break;
        default: DrawObjectIcon(x, y, i, 88); break;
        }
    }
    // Uses the same grid sums as the entries above, and is drawn last so that the cursor lies over
    // the chosen one.
    const int32_t cursor = EditorRowCursor[EditorTool];
    DrawPart(88 + 48 * (cursor % 10), firstRow + 40 * (cursor / 10), 0, 0, CELL, CELL, GRAPHIC_CSR);
}

void DrawEditorScreen()
{
    // Decided before the layers, so the frame a covering screen opens or
    // closes shows the field the same way as the frames around it.
    EditorLayersHidden = AreLayersHidden() ? 1 : 0;
    if (!EditorLayersHidden) {
        DrawBackgroundLayer();
        DrawForegroundLayer();
        // In the background-only view all placements and starts are skipped, and the foreground
        // has already been cut down to the blocks of CastsShadow.
        if (!IsBackgroundOnlyView()) {
            DrawEditorEnemies();
            DrawEditorItems();
            DrawEditorGenerators();
            DrawBackdropObjects();
            DrawEditorStarts();
        }
    }
    // Comes last so that the band, menu, cursor and windows lie over the field, and runs even when
    // the layers are hidden.
    DrawStageEditor();
}
