// The player-setup overlay's panels: the page list, the colour picture, the
// skill slots and the skill grid with its name, cost and description windows,
// and the accessory previews.
#include "frontend/game_settings.h"
#include "frontend/menu_frame.h"
#include "frontend/player_setup.h"
#include "platform/kit.h"
#include "play/damage.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/skills.h"
#include "progress/item_catalogue.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// The overlay's pieces on the colour-picture sheet (GRAPHIC_ITF_04), below the
// twelve 136 x 264 colour pictures.
constexpr SheetRect PICKER_PANEL = {0, 264, 296, 168};
constexpr SheetRect GRID_CELL = {296, 264, 40, 40};
constexpr SheetRect LOCKED_ICON = {336, 264, 32, 32};
constexpr SheetRect EMPTY_ICON = {368, 264, 32, 32};
constexpr SheetRect FOURTH_SLOT_MARK = {400, 264, 16, 16};
constexpr SheetRect LIFE_ICON = {416, 264, 16, 16};
constexpr SheetRect MAGIC_ICON = {432, 264, 16, 16};
constexpr SheetRect PLUS_SIGN = {448, 264, 8, 16};
constexpr SheetRect MINUS_SIGN = {456, 264, 8, 16};
// Indexed by character - 1: characters 1 and 2 have a badge, character 0 has none, so the caller
// tests the number before it indexes.
constexpr SheetRect CHARACTER_BADGES[2] = {{464, 264, 40, 40}, {504, 264, 40, 40}};
constexpr SheetRect SLOT_PLATE = {296, 304, 224, 40};
constexpr SheetRect LEAVE_PLATE = {296, 344, 224, 40};
constexpr int32_t COLOUR_PICTURE_W = 136;
constexpr int32_t COLOUR_PICTURE_H = 264;

// The skill icons: column 64 of the item icon sheet, a row per skill.
constexpr int32_t SKILL_ICON_X = 64;

// Indexed by SetupPage, as is PAGE_Y, so both lists must keep the order of that enum.
const char* const PageNames[SETUP_PAGE_COUNT] = {"カラー選択", "スキル選択", "アクセサリー選択"};
constexpr int32_t PAGE_Y[SETUP_PAGE_COUNT] = {296, 344, 392};

constexpr int32_t SLOT_PLATE_X = 48;
constexpr int32_t SLOT_PLATE_Y = 64;
// A plate is 40 high, which leaves a gap of 4. The fifth plate, the leave entry, starts at 64 + 4
// * 44 = 240 and ends at 280, just above the first page name at 296.
constexpr int32_t SLOT_PLATE_PITCH = 44;

unsigned White() { return MakeColorValue(255, 255, 255); }
unsigned TextShadow() { return MakeColorValue(40, 24, 8); }

void DrawSheetRect(const SheetRect& r, int32_t x, int32_t y) {
    DrawGraphicPart(x, y, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_04], 1, 0);
}

void DrawPulsingSheetRect(const SheetRect& r, int32_t x, int32_t y) {
    DrawPulsingRect(x, y, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_04], 1, 0);
}

// The id is not checked here. It picks the row directly, so skill 5 is read from y 160 of the
// sheet, and callers pass only real skill ids.
void DrawSkillIcon(int32_t skill, int32_t x, int32_t y) {
    DrawGraphicPart(x, y, SKILL_ICON_X, 32 * skill, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
}

// The same bob is taken from the left x and added to the right one, so the two arrows mirror each
// other's movement.
void DrawArrowPair(int32_t leftX, int32_t rightX, int32_t y, int32_t bob) {
    const int32_t sheet = GraphicSlots[GRAPHIC_ITF_02];
    DrawGraphicPart(leftX - bob, y, 440, 48, 16, 24, sheet, 1, 0);
    DrawGraphicPart(rightX + bob, y, 456, 48, 16, 24, sheet, 1, 0);
}

// The range test comes before the lookup, so a cursor of SKILL_GRID_EMPTY (-1) simply counts as
// not owned and never indexes the table.
bool IsOwned(int32_t category, int32_t item) {
    return item >= 0 && item < ITEM_SLOT_COUNT && ItemStates[category][item].owned >= 1;
}

// The mask keeps the index within 0 to 15 however far UiBobIndex has run, so BobOffsets needs
// sixteen entries.
int32_t BobValue() { return BobOffsets[UiBobIndex & 15]; }

// A panel is 320 wide. Two stand side by side at 0 and 320; a single one is centred at 160 and p
// is ignored.
int32_t PanelOffset(int32_t p) {
    if (PlayerCount != 2) return 160;
    return p == 0 ? 0 : 320;
}

void DrawPageList(int32_t p, int32_t ox) {
    const int32_t bob = OverlayFocus[p] == 1 ? BobValue() : 0;
    for (int32_t page = 0; page < SETUP_PAGE_COUNT; page++) {
        const bool selected = page == PlayerSetupPage[p];
        const int32_t font = GraphicSlots[selected ? GRAPHIC_FONT_P : GRAPHIC_FONT_B];
        DrawBitmapText(ox + 160, selected ? PAGE_Y[page] + bob : PAGE_Y[page], font, PageNames[page], ALIGN_CENTRE,
                       255, -1);
    }
}

// ---- Colour page ----------------------------------------------------------------------

void DrawColourPage(int32_t p, int32_t ox) {
    const uint8_t colour = PlayerEquipment[p].colour;
    // Column 0 is the picture for a colour outside the list, so real colours are shifted by one:
    // colour 3 reads column 4, at x 544.
    const int32_t column = colour < EQUIPMENT_COLOUR_COUNT ? colour + 1 : 0;
    // 92 + 136 / 2 = 160, which centres the picture in the panel.
    const int32_t x = ox + 92, y = 24;
    DrawGraphicPart(x, y, COLOUR_PICTURE_W * column, 0, COLOUR_PICTURE_W, COLOUR_PICTURE_H,
                    GraphicSlots[GRAPHIC_ITF_04], 1, 0);
    const uint8_t character = PlayerEquipment[p].character;
    if (character == 1 || character == 2) DrawSheetRect(CHARACTER_BADGES[character - 1], x + COLOUR_PICTURE_W - 44, y + 4);
    // The costume switches, when set, named over the picture's foot.
    int32_t labelY = y + COLOUR_PICTURE_H - 28;
    // The labels stack upwards from y 260. With both switches set the second label moves up to
    // 240; when set alone it takes 260 itself.
    if (CostumeOverlayOff[p] != 0) {
        DrawShadowText("装飾なし", ox + 160, labelY, White(), TextShadow(), ALIGN_CENTRE);
        labelY -= 20;
    }
    if (AltCostume[p] != 0) DrawShadowText("別衣装", ox + 160, labelY, White(), TextShadow(), ALIGN_CENTRE);
    if (OverlayFocus[p] == 1) DrawArrowPair(x - 24, x + COLOUR_PICTURE_W + 8, 160, BobValue());
}

// ---- Skills page ----------------------------------------------------------------------

// A maximum below 1 shows as 0 in the warning digits.
void DrawLimit(const SheetRect& icon, int32_t value, int32_t x, int32_t y) {
    DrawSheetRect(icon, x, y);
    // One test picks both the amount and the digits, so a negative maximum also reads 0 and never
    // shows a minus.
    DrawNumber(value < 1 ? 0 : value, x + 24, y, value < 1 ? NUMBER_SMALL_C : NUMBER_SMALL_A, ALIGN_LEFT, 0);
}

void DrawSkillSlots(int32_t p, int32_t ox) {
    DrawLimit(LIFE_ICON, GetMaxLife(p), ox + 72, 32);
    DrawLimit(MAGIC_ICON, GetMaxMagic(p), ox + 184, 32);
    const bool editing = OverlayFocus[p] == 1;
    // The loop runs one step past the slots on purpose: the last round draws the leave entry. It
    // must continue before skills[k] is read, since that index has no slot.
    for (int32_t k = 0; k <= SKILL_SLOT_COUNT; k++) {
        const bool leave = k == SKILL_SLOT_COUNT;
        const SheetRect& plate = leave ? LEAVE_PLATE : SLOT_PLATE;
        const int32_t x = ox + SLOT_PLATE_X, y = SLOT_PLATE_Y + SLOT_PLATE_PITCH * k;
        DrawSheetRect(plate, x, y);
        // SKILL_SLOT_LEAVE is -1 but its plate is drawn as k = 4, so the cursor is translated
        // before the comparison.
        const int32_t cursor = SkillSlotCursor[p] == SKILL_SLOT_LEAVE ? SKILL_SLOT_COUNT : SkillSlotCursor[p];
        // Drawn over the plain plate but before the icon and name, which would otherwise be
        // covered by the pulse.
        if (editing && cursor == k) DrawPulsingSheetRect(plate, x, y);
        if (leave) {
            DrawShadowText("決定", ox + 160, y + 12, White(), TextShadow(), ALIGN_CENTRE);
            continue;
        }
        const uint8_t skill = PlayerEquipment[p].skills[k];
        // A slot holding no valid skill id is shown as a bare plate. The test also guards the icon
        // row and the catalogue lookup below.
        if (!IsSkillId(skill)) continue;
        DrawSkillIcon(skill, x + 8, y + 4);
        DrawShadowText(ItemCatalogue[CATEGORY_SKILL][skill].name, x + 52, y + 12, White(), TextShadow(), ALIGN_LEFT);
    }
}

// A value after its icon: the sign, then the amount in narrow digits.
void DrawSignedAmount(const SheetRect& icon, int32_t value, int32_t x, int32_t y) {
    DrawSheetRect(icon, x, y);
    DrawSheetRect(value < 0 ? MINUS_SIGN : PLUS_SIGN, x + 18, y);
    // The sign is a picture of its own, so the number is passed without it. Zero takes the plus
    // sign and its digits. The offsets follow the widths: sign at 18, 8 wide, digits at 26.
    DrawNumber(value < 0 ? -value : value, x + 26, y, value < 0 ? NUMBER_NARROW_B : NUMBER_NARROW_A, ALIGN_LEFT, 0);
}

void DrawSkillCosts(int32_t skill, int32_t x, int32_t y) {
    DrawShadowText("消費", x + 20, y + 12, White(), TextShadow(), ALIGN_LEFT);
    DrawShadowText("補正", x + 136, y + 12, White(), TextShadow(), ALIGN_LEFT);
    // Only the two headings remain for the empty choice or a skill not yet owned, so its figures
    // stay hidden. Leaving here also keeps -1 from indexing SkillParams.
    if (!IsSkillId(skill) || !IsOwned(CATEGORY_SKILL, skill)) return;
    const SkillEntry& e = SkillParams[skill];
    // The cost is magic spent, so it reads as a loss.
    if (e.magicCost != 0) DrawSignedAmount(MAGIC_ICON, -e.magicCost, x + 60, y + 12);
    // Unlike the cost, the two modifiers are drawn even at zero, as plus 0.
    DrawSignedAmount(LIFE_ICON, e.lifeModifier, x + 176, y + 12);
    DrawSignedAmount(MAGIC_ICON, e.magicModifier, x + 236, y + 12);
}

void DrawSkillDescription(int32_t skill, int32_t x, int32_t y) {
    // In battle the window stays empty; its frame is drawn by DrawSkillPicker before this call.
    if (GameType == GAME_BATTLE) return;
    const char* text = "スキルを装備しません。";
    if (skill != SKILL_GRID_EMPTY) {
        text = IsSkillId(skill) && IsOwned(CATEGORY_SKILL, skill) ? SkillParams[skill].description : "？？？？？";
    }
    DrawTypewriterText(x + 20, y + 16, text, 16, White(), "↓", -1, 0);
}

// ---- Accessory page -------------------------------------------------------------------

// One pose of the player's character at double size, dressed as the equipment
// says: the third character from her own sheet and without an accessory.
void DrawPreview(int32_t p, int32_t action, int32_t frame, int32_t x, int32_t y) {
    const PlayerAnimFrame& f = PlayerAnimFrames[action][frame];
    const EquipmentSet& e = PlayerEquipment[p];
    const int32_t half = 16;   // a 32 x 32 cell grows by 16 on every side
    // This sheet has cells 40 high instead of 32, so the row is worked out again: srcY 64 is row 2
    // and becomes 80. Growing by 20 above and below doubles the 40 to 80.
    if (e.character == 2) {
        DrawSubImageStretched(x + half, y + half - 8, half, half + 4, f.srcX, (f.srcY / 32) * 40, 32, 40,
                              GraphicSlots[GRAPHIC_MEL], 1, BLEND_NONE, 0);
    } else {
        DrawSubImageStretched(x + half, y + half, half, half, f.srcX, f.srcY, 32, 32,
                              GraphicSlots[p == 0 ? GRAPHIC_CHR_P1 : GRAPHIC_CHR_P2], 1, BLEND_NONE, 0);
        // An accessory number past the table means nothing is worn. The picture's offsets are
        // doubled because the pose is drawn at double size.
        if (e.accessory < ACCESSORY_COUNT) {
            const AccessoryPicture& a = AccessoryPictures[e.accessory];
            DrawSubImageStretched(x + half + 2 * a.xOffset, y + half + 2 * a.yOffset, half, half, f.srcX, f.srcY, 32,
                                  32, GraphicSlots[p == 0 ? GRAPHIC_ACS_P1 : GRAPHIC_ACS_P2], 1, BLEND_NONE, 0);
        }
    }
    // Drawn last so that it lies over character and accessory, and for the third character too,
    // always with the 32 x 32 cell.
    if (CostumeOverlayOff[p] == 0)
        DrawSubImageStretched(x + half, y + half, half, half, f.srcX, f.srcY, 32, 32, GraphicSlots[GRAPHIC_STF], 1,
                              BLEND_NONE, 0);
}

void DrawAccessoryPage(int32_t p, int32_t ox) {
    DrawWindowFrame(ox + 24, 24, 31, 3, WINDOW_BROWN);
    const uint8_t accessory = PlayerEquipment[p].accessory;
    const char* name = accessory < EQUIPMENT_ACCESSORY_COUNT ? ItemCatalogue[CATEGORY_ACCESSORY][accessory].name : "なし";
    DrawShadowText(name, ox + 160, 36, White(), TextShadow(), ALIGN_CENTRE);
    DrawWindowFrame(ox + 24, 108, 31, 13, WINDOW_BROWN);
    // Each preview is 64 wide and they stand 88 apart, from 40 to 280, so the row is centred on
    // 160.
    DrawPreview(p, ACT_STAND, 0, ox + 40, 140);
    DrawPreview(p, ACT_WALK, 2, ox + 128, 140);
    DrawPreview(p, ACT_JUMP, 1, ox + 216, 140);
    if (OverlayFocus[p] == 1) DrawArrowPair(ox + 8, ox + 296, 168, BobValue());
}

void DrawPanel(int32_t p) {
    const int32_t ox = PanelOffset(p);
    // The open grid takes the place of both the slots and the page list: its description window
    // starts at 24 + 272 = 296, exactly where the first page name would be.
    const bool picker = PlayerSetupPage[p] == SETUP_SKILLS && SkillPickerOpen[p] == 1;
    if (!picker) DrawPageList(p, ox);
    switch (PlayerSetupPage[p]) {
    case SETUP_COLOUR: DrawColourPage(p, ox); break;
    case SETUP_SKILLS:
        if (picker) {
            DrawSkillPicker(p, ox + 16, 24, SkillSlotCursor[p]);
        } else {
            DrawSkillSlots(p, ox);
        }
        break;
    case SETUP_ACCESSORY: DrawAccessoryPage(p, ox); break;
    default: break;
    }
}

}  // namespace

void DrawSkillPicker(int32_t p, int32_t x, int32_t y, int32_t slot) {
    // p indexes the cursor array, so any other player number draws nothing.
    if (p != 0 && p != 1) return;
    DrawSheetRect(PICKER_PANEL, x, y);
    const int32_t cursor = SkillGridCursor[p];
    // The empty choice is -1 as a cursor but the last cell, 27, on the grid.
    const int32_t cursorCell = cursor == SKILL_GRID_EMPTY ? SKILL_GRID_CELLS - 1 : cursor;
    for (int32_t cell = 0; cell < SKILL_GRID_CELLS; cell++) {
        // Cell 9 is column 2, row 1, and lands at x + 88, y + 48. Seven columns of 40 with a
        // margin of 8 on both sides fill the panel's width of 296.
        const int32_t cx = x + 8 + 40 * (cell % SKILL_GRID_COLUMNS);
        const int32_t cy = y + 8 + 40 * (cell / SKILL_GRID_COLUMNS);
        DrawSheetRect(GRID_CELL, cx, cy);
        if (cell == cursorCell) DrawPulsingSheetRect(GRID_CELL, cx, cy);
        // Tested first because cell 27 is no skill id and must not reach the ownership or
        // SkillParams lookups.
        if (cell == SKILL_GRID_CELLS - 1) {
            DrawSheetRect(EMPTY_ICON, cx + 4, cy + 4);
        } else if (IsOwned(CATEGORY_SKILL, cell)) {
            DrawSkillIcon(cell, cx + 4, cy + 4);
            // The mark appears only while the grid is open for the last slot, index 3, and only on
            // owned skills; other slots show the same skills without it.
            if (slot == SKILL_SLOT_COUNT - 1 && SkillParams[cell].notForFourthSlot == 1)
                DrawSheetRect(FOURTH_SLOT_MARK, cx + 22, cy + 22);
        } else {
            DrawSheetRect(LOCKED_ICON, cx + 4, cy + 4);
        }
    }
    // The empty choice counts as unknown here, so its name reads as question marks while the
    // description window says that no skill is equipped.
    const bool known = cursor != SKILL_GRID_EMPTY && IsOwned(CATEGORY_SKILL, cursor);
    DrawWindowFrame(x - 8, y + 176, 35, 3, WINDOW_BROWN);
    const char* name = known ? ItemCatalogue[CATEGORY_SKILL][cursor].name : "？？？？？？";
    DrawShadowText(name, x + 144, y + 188, White(), TextShadow(), ALIGN_CENTRE);
    DrawWindowFrame(x - 8, y + 224, 35, 3, WINDOW_BROWN);
    // The text helpers take the window's corner, x - 8, not the grid's, so a moved frame needs the
    // same change in the call after it.
    DrawSkillCosts(cursor, x - 8, y + 224);
    DrawWindowFrame(x - 8, y + 272, 35, 14, WINDOW_BROWN);
    DrawSkillDescription(cursor, x - 8, y + 272);
}

void DrawPlayerSetupOverlay() {
    if (PlayerSetupOpen != 1) return;
    DrawPanel(0);
    // PanelOffset tests the same count. If the two disagreed, both panels would be drawn on top of
    // each other at 160.
    if (PlayerCount == 2) DrawPanel(1);
}
