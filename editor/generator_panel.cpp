// The generator panel of the editor (A in the generator tool): the settings
// every new generator takes.
#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "enemies/enemy_pool.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/input.h"

namespace {

// An inclusive index, so the label table has one entry more. A new row also needs a case in
// StepGeneratorRow and one in DrawGeneratorPanel.
constexpr int32_t GENERATOR_PANEL_LAST_ROW = 6;
// Lies outside the direction codes 0 to 3, so it must be tested before a direction is used as an
// index.
constexpr uint8_t TOWARD_PLAYER = 255;
constexpr int32_t VALUE_X = 360;

const char* const GeneratorPanelLabels[GENERATOR_PANEL_LAST_ROW + 1] = {
    "グラフィック",       "無敵設定",       "出現させる敵の種類",     "出現させる方向",
    "出現させる敵の寿命", "出現させる頻度", "出現させる敵の無敵設定",
};
// The index is the direction code, the same one that looks up AllowedDirections and picks the
// arrow picture.
const char* const DirectionTexts[4] = {"上", "右", "下", "左"};
const char* const LifetimeTexts[5] = {"１－すごく短い", "２－短い", "３－普通", "４－長い", "５－すごく長い"};
// The printed number runs against the index: code 0 shows 5, the slowest, and code 4 shows 1, the
// fastest.
const char* const IntervalTexts[5] = {"５－すごく遅い", "４－遅い", "３－普通", "２－速い", "１－すごく速い"};

// Checks both indexes before touching the table. TOWARD_PLAYER therefore gives false here, and
// callers have to let it through themselves.
bool AllowsDirection(int32_t kind, int32_t direction) {
    if (kind < 0 || kind >= ENEMY_KIND_COUNT || direction < 0 || direction > 3) return false;
    return EnemyKinds[kind].AllowedDirections[direction] != 0;
}

// Indexes both tables unchecked, so the kind must already be within 0 to ENEMY_KIND_COUNT - 1. The
// modulo in StepGeneratorEnemyType sees to that.
bool MayGenerate(int32_t kind) { return EnemyUnlocks[kind] == 1 && EnemyKinds[kind].Generatable != 0; }

// Kind and direction have their own step functions because some values must be skipped; the other
// rows take every value in their range.
void StepGeneratorRow(int32_t row, bool left) {
    GeneratorTemplateSettings& t = GeneratorTemplate;
    switch (row) {
    case 0: StepByteWrapped(&t.look, left ? -1 : 1, 0, 3); break;
    case 1: StepByteWrapped(&t.invincible, left ? -1 : 1, 0, 1); break;
    case 2: StepGeneratorEnemyType(left); break;
    case 3: StepGeneratorDirection(left); break;
    // The codes count toward shorter lives and more frequent spawns, so left steps up.
    case 4: StepByteWrapped(&t.lifetimeCode, left ? 1 : -1, 0, 4); break;
    case 5: StepByteWrapped(&t.intervalCode, left ? 1 : -1, 0, 4); break;
    // With two states, left and right do the same. A stray value other than 1 becomes 1.
    case 6: t.enemyInvincible = t.enemyInvincible == 1 ? 0 : 1; break;
    default: break;
    }
}

}  // namespace

// Walks to the nearest kind that may be generated, going round once at most. The last try is the
// starting kind itself, and if none qualifies the kind stays as it was.
void StepGeneratorEnemyType(bool backward) {
    GeneratorTemplateSettings& t = GeneratorTemplate;
    // A kind out of range starts one step outside the wanted end: forward then tries kind 0 first,
    // backward the last kind.
    int32_t kind = t.enemyKind < ENEMY_KIND_COUNT ? t.enemyKind : (backward ? 0 : ENEMY_KIND_COUNT - 1);
    for (int32_t tries = 0; tries < ENEMY_KIND_COUNT; tries++) {
        // Adding the count less one is a step back that never goes negative before the modulo.
        kind = (kind + (backward ? ENEMY_KIND_COUNT - 1 : 1)) % ENEMY_KIND_COUNT;
        if (MayGenerate(kind)) {
            t.enemyKind = static_cast<uint8_t>(kind);
            break;
        }
    }
    // The new kind may not allow the direction chosen for the old one. Toward the player is the
    // fallback that needs no table entry.
    if (t.enemyDirection != TOWARD_PLAYER && !AllowsDirection(t.enemyKind, t.enemyDirection))
        t.enemyDirection = TOWARD_PLAYER;
}

// The player direction sits between 3 and 0 in the cycle. For a kind that allows only 1 and 3,
// right gives 255, 1, 3, 255; a kind that allows none stays at 255.
void StepGeneratorDirection(bool backward) {
    GeneratorTemplateSettings& t = GeneratorTemplate;
    const int32_t current = t.enemyDirection;
    if (backward) {
        // From direction 0 this is -1, so the loop is skipped and the player direction follows.
        int32_t from = current == TOWARD_PLAYER || current > 3 ? 3 : current - 1;
        for (int32_t d = from; d >= 0; d--) {
            if (AllowsDirection(t.enemyKind, d)) {
                t.enemyDirection = static_cast<uint8_t>(d);
                return;
            }
        }
    } else {
        int32_t from = current == TOWARD_PLAYER ? 0 : current + 1;
        for (int32_t d = from; d <= 3; d++) {
            if (AllowsDirection(t.enemyKind, d)) {
                t.enemyDirection = static_cast<uint8_t>(d);
                return;
            }
        }
    }
    t.enemyDirection = TOWARD_PLAYER;
}

void HandleGeneratorPanelInput() {
    // A reference, so left and right below act on the row that up or down has just moved to.
    uint8_t& row = EditorRowCursor[EDITOR_TOOL_GENERATORS];
    bool up = ReadEditorKey(SYSKEY_UP, EDITOR_KEY_STEP_REPEAT);
    bool down = ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_STEP_REPEAT);
    bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_STEP_REPEAT);
    bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_STEP_REPEAT);
    bool closeA = ReadEditorKey(SYSKEY_A, EDITOR_KEY_ONE_SHOT);
    bool closeZ = ReadEditorKey(SYSKEY_Z, EDITOR_KEY_ONE_SHOT);
    bool closeX = ReadEditorKey(SYSKEY_X, EDITOR_KEY_ONE_SHOT);
    bool closeSpace = ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_ONE_SHOT);
    if (up) StepByteWrapped(&row, -1, 0, GENERATOR_PANEL_LAST_ROW);
    if (down) StepByteWrapped(&row, 1, 0, GENERATOR_PANEL_LAST_ROW);
    if (left) StepGeneratorRow(row, true);
    if (right) StepGeneratorRow(row, false);
    // Back to placing generators, not to the tool menu.
    if (closeA || closeZ || closeX || closeSpace) GeneratorPanelOpen = 0;
}

void DrawGeneratorPanel() {
    if (GeneratorPanelOpen != 1) return;
    const GeneratorTemplateSettings& t = GeneratorTemplate;
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned cyan = MakeColorValue(0, 255, 255);
    const unsigned black = MakeColorValue(0, 0, 0);
    const int32_t chosen = EditorRowCursor[EDITOR_TOOL_GENERATORS];
    DrawRectangle(72, 96, 568, 408, black, 1);
    for (int32_t row = 0; row <= GENERATOR_PANEL_LAST_ROW; row++) {
        // Rows stand at 128, 168 and so on to 368. The pictures below use fixed heights (112, 192,
        // 248) that follow this spacing and must be moved with it.
        const int32_t y = 128 + 40 * row;
        const unsigned colour = row == chosen ? cyan : white;
        DrawShadowText(GeneratorPanelLabels[row], 88, y, colour, black, ALIGN_LEFT);
        const char* text = nullptr;
        switch (row) {
        case 0:
            if (t.look <= 3)
                DrawGraphicPart(VALUE_X, 112, 192, 32 * (t.look + 4), 32, 32, GraphicSlots[GRAPHIC_ENE_01], 1, 0);
            break;
        case 1: text = t.invincible == 1 ? "無敵" : "壊せる"; break;
        case 2:
            // The kinds lie ten to a line in the picture: kind 23 is taken from x 96, y 152.
            if (t.enemyKind < ENEMY_KIND_COUNT)
                DrawGraphicPart(VALUE_X, 192, 32 * (t.enemyKind % 10), 88 + 32 * (t.enemyKind / 10), 32, 32,
                                GraphicSlots[GRAPHIC_CSR], 1, 0);
            break;
        case 3:
            // Codes 4 to 254 match neither branch and leave the value blank.
            if (t.enemyDirection <= 3) {
                DrawGraphicPart(VALUE_X, 248, 16 * (t.enemyDirection + 9), 24, 16, 16, GraphicSlots[GRAPHIC_CSR], 1, 0);
                DrawShadowText(DirectionTexts[t.enemyDirection], 384, 248, colour, black, ALIGN_LEFT);
            } else if (t.enemyDirection == TOWARD_PLAYER) {
                DrawShadowText("プレイヤーの居る方向", 384, 248, colour, black, ALIGN_LEFT);
            }
            break;
        case 4: text = t.lifetimeCode <= 4 ? LifetimeTexts[t.lifetimeCode] : nullptr; break;
        case 5: text = t.intervalCode <= 4 ? IntervalTexts[t.intervalCode] : nullptr; break;
        case 6: text = t.enemyInvincible == 1 ? "無敵" : "ふつう"; break;
        default: break;
        }
        if (text != nullptr) DrawShadowText(text, VALUE_X, y, colour, black, ALIGN_LEFT);
    }
}
