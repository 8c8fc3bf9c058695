// The item shop. The list slides in from the left when a category opens and
// scrolls so that the chosen item sits at the top; the purchase is saved when
// the player leaves the shop.
#include "frontend/item_shop.h"

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "platform/kit.h"
#include "play/pickups.h"
#include "play/skills.h"
#include "progress/item_catalogue.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Sells catalogue items through a small state machine: browsing, a yes/no question, and two
// refusal messages. BuildShopList fills the list for the current category; the cursor then picks
// an entry, DecideInList chooses the next state, and Purchase takes the gold and raises the owned
// count. Drawing reads the same list and state and also moves the entries toward their places, so
// it should run once per frame. Purchases change only the progress in memory until LeaveShop
// writes the save. Hourglasses are an exception throughout, since they are counted apart from
// owned items.
uint8_t ShopCategory = CATEGORY_COLOUR;
// Indexed by catalogue slot, not by position on screen, so slots that aren't listed leave gaps.
// ShopCursor is such a slot too.
ShopListEntry ShopListEntries[28];
uint8_t ShopCursor;
uint8_t ShopListEmpty;
uint8_t ShopState;
uint8_t ShopChoice;

namespace {

constexpr int32_t LIST_TOP = 126;
constexpr int32_t LIST_SPACING = 56;
constexpr int32_t LIST_LEFT = 16;
// A plate is 288 wide, so at this x its right edge is at -12 and the list begins wholly off
// screen.
constexpr int32_t LIST_START_X = -300;

// The shop's pieces on GRAPHIC_ITF_02.
constexpr SheetRect PLATE = {0, 352, 288, 48};
constexpr SheetRect MAX_BADGE = {288, 0, 40, 16};
constexpr SheetRect GOLD_MARK_SMALL = {336, 0, 12, 12};
constexpr SheetRect GOLD_MARK_BIG = {352, 0, 24, 24};
constexpr SheetRect PLUS_SIGN = {384, 0, 16, 16};
constexpr SheetRect MINUS_SIGN = {400, 0, 16, 16};
constexpr SheetRect TIMES_SIGN = {416, 0, 16, 16};
constexpr SheetRect SMALL_COLON = {432, 0, 8, 16};

constexpr int HOURGLASS_SLOT = SPECIAL_HOURGLASS;

unsigned White() { return MakeColorValue(255, 255, 255); }
unsigned Black() { return MakeColorValue(0, 0, 0); }
unsigned NoShadow() { return MakeColorValue(255, 0, 255); }

void DrawPiece(int32_t x, int32_t y, const SheetRect& r) {
    DrawGraphicPart(x, y, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
}

void RestartReveal() {
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
}

// A category out of range is read as the first one, which keeps the catalogue and state lookups
// within their tables.
int32_t ShownCategory() {
    return ShopCategory >= CATEGORY_COLOUR && ShopCategory <= CATEGORY_SPECIAL ? ShopCategory : int32_t{CATEGORY_COLOUR};
}

bool IsHourglass(int32_t category, int32_t slot) {
    return category == CATEGORY_SPECIAL && slot == HOURGLASS_SLOT;
}

// Held at the most the shop allows (for the hourglass: the hourglasses held).
bool IsHeldAtMaximum(int32_t category, int32_t slot) {
    const uint8_t most = ItemCatalogue[category][slot].maxHeld;
    // An hourglass's owned count is taken back after each purchase, so it is normally the second
    // test that stops its sale.
    if (ItemStates[category][slot].owned >= most) return true;
    return IsHourglass(category, slot) && Hourglasses >= most;
}

// The selected entry, or none while the category lists nothing.
const ShopListEntry* SelectedEntry() {
    // The cursor is tested before it is used as an index. Callers must expect null, which is the
    // normal result for an empty category. The pointer leads into ShopListEntries, so rebuilding
    // the list changes what it refers to.
    if (ShopListEmpty || ShopCursor >= SHOP_CURSOR_NONE) return nullptr;
    const ShopListEntry& entry = ShopListEntries[ShopCursor];
    return entry.listed ? &entry : nullptr;
}

// A quarter of the way to the target, at least one pixel while not there.
int32_t ScrollStep(int32_t target, int32_t at) {
    int32_t step = (target - at) >> 2;
    // Distances of 1 to 3 shift down to 0, so without this the list would stop short of its
    // target. From 182 to 126 the step is -14; from 123 to 126 it is 1.
    if (step == 0 && target != at) step = target > at ? 1 : -1;
    return step;
}

void ChangeCategory(int32_t by) {
    int32_t category = ShownCategory() + by;
    if (category < CATEGORY_COLOUR) category = CATEGORY_SPECIAL;
    if (category > CATEGORY_SPECIAL) category = CATEGORY_COLOUR;
    // Must be stored before the rebuild, which reads it to know what to list. The rebuild also
    // puts the cursor on the first entry and restarts the slide.
    ShopCategory = static_cast<uint8_t>(category);
    BuildShopList();
    QueueSound(SOUND_SE_SELECT, 100);
    RestartReveal();
}

void DecideInList() {
    const ShopListEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    // An item that is only hinted at does nothing when chosen, not even a sound.
    if (entry->hinted) return;
    const int32_t category = ShownCategory();
    const int32_t slot = entry->item;
    // The limit is tested before the price, so an item already held at its maximum reports that
    // even when the gold is also short.
    if (IsHeldAtMaximum(category, slot)) {
        ShopState = SHOP_FULL;
        QueueSound(SOUND_SE_CANCEL, 100);
    } else if (ItemCatalogue[category][slot].price > Gold) {
        ShopState = SHOP_NO_GOLD;
        QueueSound(SOUND_SE_CANCEL, 100);
    } else {
        ShopState = SHOP_CONFIRM;
        // The question opens with the answer "buy" selected.
        ShopChoice = 1;
        QueueSound(SOUND_SE_DECIDE, 100);
    }
}

void LeaveShop() {
    // Saves on every exit, whether or not something was bought.
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    QueueSound(SOUND_SE_CANCEL, 100);
}

// Relies on DecideInList for the limit and the price. That holds because the confirm state accepts
// no cursor or category keys, so the entry is still the one that was tested.
void Purchase() {
    const ShopListEntry* entry = SelectedEntry();
    if (entry == nullptr || entry->hinted) return;
    const int32_t category = ShownCategory();
    const int32_t slot = entry->item;
    // Widened before the minus, so the negation is done in signed 64 bits whatever type the price
    // has.
    AddGold(-static_cast<int64_t>(ItemCatalogue[category][slot].price));
    ItemState& state = ItemStates[category][slot];
    if (state.owned < 255) state.owned++;
    // Has to come after the count is raised, because AddHourglassFromShop takes that one back.
    if (IsHourglass(category, slot)) AddHourglassFromShop();
    QueueSound(SOUND_SE_PAUSE, 100);
}

void HandleConfirmInput() {
    if (ReadActionInput(0, CONTROL_LEFT, -1, KeyRepeatDelay) || ReadActionInput(0, CONTROL_RIGHT, -1, KeyRepeatDelay)) {
        // With two answers either direction flips the choice. It is read first, so a decide in the
        // same frame uses the new answer.
        ShopChoice = ShopChoice ? 0 : 1;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    // Cancel is read before decide and wins when both are pressed.
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        ShopState = SHOP_BROWSE;
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) {
        // Both answers return to the list; only the first one buys.
        ShopState = SHOP_BROWSE;
        if (ShopChoice == 1)
            Purchase();
        else
            QueueSound(SOUND_SE_CANCEL, 100);
    }
}

// ---- Drawing ------------------------------------------------------------------------

void DrawListEntry(const ShopListEntry& entry, bool selected) {
    const int32_t x = entry.x;
    const int32_t y = entry.y;
    const int sheet = GraphicSlots[GRAPHIC_ITF_02];
    DrawGraphicPart(x, y, PLATE.x, PLATE.y, PLATE.width, PLATE.height, sheet, 1, 0);
    if (selected) DrawPulsingRect(x, y, PLATE.x, PLATE.y, PLATE.width, PLATE.height, sheet, 1, 0);
    // Returns before the icon and price, which would give away an item that is not yet on sale.
    if (entry.hinted) {
        DrawShadowText("？？？？？？", x + 144, y + 16, MakeColorValue(124, 29, 54), NoShadow(), ALIGN_CENTRE);
        return;
    }
    const int32_t category = ShownCategory();
    // The icon sheet has one column per category and one row per slot, 32 pixels each: category 1,
    // slot 5 is at 32, 160.
    DrawGraphicPart(x + 22, y + 8, 32 * category, 32 * entry.item, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
    if (IsHeldAtMaximum(category, entry.item)) DrawPiece(x + 103, y + 16, MAX_BADGE);
    DrawNumber(ItemCatalogue[category][entry.item].price, x + 222, y + 16, NUMBER_SMALL_B, ALIGN_RIGHT, 0);
    DrawPiece(x + 235, y + 20, GOLD_MARK_SMALL);
}

// Draws every entry on screen, then moves them a step toward their places.
void DrawShopList() {
    const ShopListEntry* selected = SelectedEntry();
    if (selected == nullptr) return;   // nothing to scroll toward
    // Both steps are measured on the selected entry and applied to all of them, so the list
    // scrolls as one and keeps its spacing. Choosing the entry at y 238 gives a distance of -112
    // and moves everything up by 28 in the first frame.
    const int32_t sy = ScrollStep(LIST_TOP, selected->y);
    const int32_t sx = ScrollStep(LIST_LEFT, selected->x);
    for (int slot = 0; slot < ITEM_SLOT_COUNT; slot++) {
        ShopListEntry& entry = ShopListEntries[slot];
        if (!entry.listed) continue;
        const bool isSelected = slot == ShopCursor;
        // Entries out of view are not drawn but still move below, or they would be out of line
        // when they return.
        if (entry.y >= -80 && entry.y <= 480) DrawListEntry(entry, isSelected);
        entry.y += sy;
        // Unlike y, x is set from a fixed base each frame instead of being added to. That keeps
        // the selected entry 8 pixels to the right of the others.
        entry.x = (isSelected ? 24 : 16) + sx;
    }
}

// A skill row of the preview: its icon, what it is, and a signed amount.
void DrawSkillRow(int32_t y, int pickup, const char* label, int32_t amount, bool signedAmount) {
    const AnimFrame& icon = PickupAnimFrames[pickup][0];
    DrawGraphicPart(352, y - 8, icon.srcX, icon.srcY, icon.width, icon.height, GraphicSlots[icon.graphicSlot], 1, 0);
    DrawShadowText(label, 392, y, White(), Black(), ALIGN_LEFT);
    // The sign is a separate piece and the number gets the magnitude: -20 is drawn as a minus and
    // 20. The value is widened before it is negated, so the lowest int32_t does not overflow.
    if (signedAmount) DrawPiece(540, y, amount < 0 ? MINUS_SIGN : PLUS_SIGN);
    DrawNumber(amount < 0 ? -static_cast<int64_t>(amount) : amount, 580, y - 4, NUMBER_BIG_C, ALIGN_RIGHT, 0);
}

void DrawSkillPreview(int32_t skill) {
    // Drawn before the range test, so an index without a skill leaves an empty window.
    DrawWindowFrame(328, 72, 35, 21, WINDOW_WINE);
    if (skill < 0 || skill >= SKILL_COUNT) return;
    const SkillEntry& entry = SkillParams[skill];
    // Runs down the window by 40 for each row drawn, so absent rows leave no gap. A passive
    // skill's heading pushes the magic cost from 96 to 136.
    int32_t y = 96;
    if (entry.passive) {
        DrawShadowText("パッシブスキル（装備するだけで効果）", 352, y, MakeColorValue(255, 230, 120), Black(), ALIGN_LEFT);
        y += 40;
    }
    DrawSkillRow(y, PICKUP_BLUE_ORB, "消費魔力", entry.magicCost, false);
    y += 40;
    // A zero modifier has no effect to show, so its row is left out.
    if (entry.lifeModifier != 0) {
        DrawSkillRow(y, PICKUP_HEART, "ライフの最大値", entry.lifeModifier, true);
        y += 40;
    }
    if (entry.magicModifier != 0) DrawSkillRow(y, PICKUP_PURPLE_ORB, "魔力の最大値", entry.magicModifier, true);
}

void DrawPreview(int32_t category, int32_t slot) {
    switch (category) {
    case CATEGORY_COLOUR:
        // Slot 0 takes the second 136-pixel column of the sheet, at x 136.
        DrawGraphicPart(400, 72, 136 * (slot + 1), 0, 136, 264, GraphicSlots[GRAPHIC_ITF_04], 1, 0);
        break;
    case CATEGORY_ART:
        DrawGraphicPart(408, 116, 0, 96 * slot, 128, 96, GraphicSlots[GRAPHIC_SUM], 0, 0);
        break;
    case CATEGORY_SKILL:
        DrawSkillPreview(slot);
        break;
    case CATEGORY_SPECIAL:
        // Other special items have no preview; the hourglass shows how many are held.
        if (slot != HOURGLASS_SLOT) break;
        DrawGraphicPart(432, 160, 32 * category, 32 * slot, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
        DrawPiece(480, 168, TIMES_SIGN);
        DrawNumber(Hourglasses, 512, 164, NUMBER_BIG_C, ALIGN_LEFT, 0);
        break;
    default:
        break;
    }
}

void DrawNameAndDescription(const ShopListEntry* entry) {
    // Both windows are drawn before the cases split, so they stay in place for an empty category
    // and a hinted item as well.
    DrawWindowFrame(328, 28, 35, 3, WINDOW_WINE);
    DrawWindowFrame(8, 300, 75, 14, WINDOW_WINE);
    if (entry == nullptr) {
        DrawShadowText("購入できる品物がありません", 216, 354, White(), NoShadow(), ALIGN_LEFT);
        return;
    }
    const int32_t category = ShownCategory();
    if (entry->hinted) {
        DrawShadowText("？？？？？？", 472, 40, White(), Black(), ALIGN_CENTRE);
        // A hinted item shows what unlocks it in the place of its description.
        DrawItemConditions(32, 312, category, entry->item);
        return;
    }
    const ItemEntry& item = ItemCatalogue[category][entry->item];
    DrawShadowText(item.name, 472, 40, White(), Black(), ALIGN_CENTRE);
    DrawTypewriterText(32, 312, item.description, 16, White(), "↓", -1, 0);
}

void DrawGoldHeld() {
    DrawBitmapText(336, 264, GraphicSlots[GRAPHIC_FONT_B], "所持金", ALIGN_LEFT, 255, -1);
    // Draws GoldShown, while the price test and the purchase work on Gold, so the figure on screen
    // must not be used for decisions.
    DrawNumber(GoldShown, 580, 272, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawPiece(604, 272, GOLD_MARK_BIG);
}

// Draws nothing while browsing, when the preview may occupy this area.
void DrawDialog() {
    const int font = GraphicSlots[GRAPHIC_FONT_B];
    switch (ShopState) {
    case SHOP_CONFIRM:
        DrawBitmapText(392, 120, font, "購入しますか？", ALIGN_LEFT, 255, -1);
        DrawMenuChoice(392, 192, "する", ShopChoice == 1);
        DrawMenuChoice(544, 192, "しない", ShopChoice != 1);
        break;
    case SHOP_NO_GOLD:
        DrawBitmapText(484, 152, font, "所持金がたりません", ALIGN_CENTRE, 255, -1);
        break;
    case SHOP_FULL:
        DrawBitmapText(484, 152, font, "この品物はもう持てません", ALIGN_CENTRE, 255, -1);
        break;
    default:
        break;
    }
}

// The number of a condition line, centred on its blank.
void DrawConditionNumber(int64_t value, int32_t x, int32_t y) {
    DrawNumber(value, x, y, NUMBER_SMALL_A, ALIGN_CENTRE, 0);
}

}  // namespace

void BuildShopList() {
    // Stays at this value if nothing gets listed, and SelectedEntry then returns null.
    ShopCursor = SHOP_CURSOR_NONE;
    for (ShopListEntry& entry : ShopListEntries) entry = ShopListEntry{};
    const int32_t category = ShownCategory();
    int listed = 0;
    for (int slot = 0; slot < ItemCategorySizes[category]; slot++) {
        const ItemState& state = ItemStates[category][slot];
        uint8_t hinted;
        // On sale takes priority over hinted; a slot that is neither is left unlisted.
        if (state.available == 1)
            hinted = 0;
        else if (state.hinted == 1)
            hinted = 1;
        else
            continue;
        // The y counts listed entries, not slots, so gaps close up: slots 0, 3 and 4 stand at 126,
        // 182 and 238.
        ShopListEntries[slot] = ShopListEntry{1, static_cast<uint8_t>(slot), hinted, LIST_START_X,
                                              LIST_TOP + LIST_SPACING * listed};
        if (listed == 0) ShopCursor = static_cast<uint8_t>(slot);
        listed++;
    }
    ShopListEmpty = listed == 0 ? 1 : 0;
}

// One pass finds the nearest listed slot on each side plus both ends for wrapping. With slots 0, 3
// and 4 listed and the cursor on 4, next finds nothing after it and goes to 0. A single entry
// stays selected. The sound plays even when the list is empty.
void MoveShopSelection(bool previous) {
    if (SelectedEntry() != nullptr) {
        int first = -1, last = -1, before = -1, after = -1;
        for (int slot = 0; slot < ITEM_SLOT_COUNT; slot++) {
            if (!ShopListEntries[slot].listed) continue;
            if (first < 0) first = slot;
            last = slot;
            if (slot < ShopCursor) before = slot;
            if (slot > ShopCursor && after < 0) after = slot;
        }
        if (previous)
            ShopCursor = static_cast<uint8_t>(before >= 0 ? before : last);
        else
            ShopCursor = static_cast<uint8_t>(after >= 0 ? after : first);
    }
    QueueSound(SOUND_SE_SELECT, 100);
    RestartReveal();
}

void HandleShopInput() {
    switch (ShopState) {
    case SHOP_BROWSE:
        // The keys are read in order, so a decide in the same frame as a move acts on the newly
        // selected entry.
        if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) MoveShopSelection(true);
        if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) MoveShopSelection(false);
        if (ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay)) ChangeCategory(-1);
        if (ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay)) ChangeCategory(1);
        if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) DecideInList();
        if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) LeaveShop();
        break;
    case SHOP_CONFIRM:
        HandleConfirmInput();
        break;
    case SHOP_NO_GOLD:
    case SHOP_FULL:
        // Only the decide button closes a message; the list does not move and the shop can't be
        // left until then.
        if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) ShopState = SHOP_BROWSE;
        break;
    default:
        // An unknown state falls back to browsing, so the shop can't get stuck in it.
        ShopState = SHOP_BROWSE;
        break;
    }
}

void AddHourglassFromShop() {
    // Bought as sand and converted at once, which leaves a partial measure as it was: with 10
    // grains in hand, a purchase adds one hourglass and 10 remain.
    Sand += SAND_PER_HOURGLASS;
    while (Sand >= SAND_PER_HOURGLASS) {
        Sand -= SAND_PER_HOURGLASS;
        Hourglasses++;
    }
    // Never held: it stays on sale until the hourglasses themselves are full.
    ItemState& state = ItemStates[CATEGORY_SPECIAL][HOURGLASS_SLOT];
    if (state.owned > 0) state.owned--;
    // Clamped after the conversion, so anything above the limit is dropped and not turned back
    // into sand.
    if (Hourglasses > HOURGLASS_MAX) Hourglasses = HOURGLASS_MAX;
}

void DrawShopScreen() {
    DrawScrollingBackground(GRAPHIC_TIL_01, 1, 1);
    // Comes first because it also advances the scroll; the windows and the frame are then drawn
    // over the list.
    DrawShopList();
    const ShopListEntry* selected = SelectedEntry();
    // Left out while a question or message is open, because the dialog text goes in the same area.
    if (ShopState == SHOP_BROWSE && selected != nullptr && !selected->hinted)
        DrawPreview(ShownCategory(), selected->item);
    DrawNameAndDescription(selected);
    DrawMenuFrame(FRAME_SHOP);
    DrawGoldHeld();
    DrawDialog();
}

void DrawItemConditions(int32_t x, int32_t y, int32_t category, int32_t slot) {
    // Must precede the rule lookup, as callers may pass a category or slot the table does not
    // have.
    if (!IsCatalogueSlot(category, slot)) return;
    const ShopUnlockRule& rule = ShopUnlockRules[category][slot];
    DrawShadowText("※このアイテムの出現条件", x, y, White(), NoShadow(), ALIGN_LEFT);
    int32_t line = y;
    // Moves down 16 before drawing, so the heading keeps the first line and conditions that don't
    // apply take no space: with y 312 the first one shown is at 328. The number is placed over the
    // blank left in the text, so changing the wording means changing its offset too.
    auto row = [&](const char* text, int64_t value, int32_t numberX) {
        line += 16;
        DrawShadowText(text, x, line, White(), NoShadow(), ALIGN_LEFT);
        DrawConditionNumber(value, x + numberX, line);
    };
    // Zero means no such condition. The stored number is one less than the one shown, so 4 is
    // drawn as quest 5.
    if (rule.questToClear > 0) row("●クエスト　　をクリア", rule.questToClear + 1, 95);
    // The four counts run from rank C up to rank S, and each has a line of its own.
    if (rule.rankCounts[0] > 0) row("●クエストのクリアランクＣ以上を　　個以上取る", rule.rankCounts[0], 286);
    if (rule.rankCounts[1] > 0) row("●クエストのクリアランクＢ以上を　　個以上取る", rule.rankCounts[1], 286);
    if (rule.rankCounts[2] > 0) row("●クエストのクリアランクＡ以上を　　個以上取る", rule.rankCounts[2], 286);
    if (rule.rankCounts[3] > 0) row("●クエストのクリアランクＳ以上を　　個以上取る", rule.rankCounts[3], 286);
    if (rule.simpleClears > 0)
        row("●シンプルモードでステージを合計　　　ステージ以上クリアする", rule.simpleClears, 294);
    if (rule.simpleAwards > 0) row("●シンプルモードで合計　　　個以上の賞を取る", rule.simpleAwards, 210);
    if (rule.lifeAwards > 0) row("●シンプルモードでＬＩＦＥ賞を合計　　　個以上取る", rule.lifeAwards, 310);
    if (rule.magicAwards > 0) row("●シンプルモードでＭＡＧＩＣ賞を合計　　　個以上取る", rule.magicAwards, 326);
    if (rule.medalAwards > 0) row("●シンプルモードでＭＥＤＡＬ賞を合計　　　個以上取る", rule.medalAwards, 326);
    if (rule.timeAwards > 0) row("●シンプルモードでＴＩＭＥ賞を合計　　　個以上取る", rule.timeAwards, 310);
    if (rule.excellentAwards > 0)
        row("●シンプルモードでＥＸＣＥＬＬＥＮＴ賞を合計　　　個以上取る", rule.excellentAwards, 392);
    if (rule.nightmareAwards > 0)
        row("●シンプルモードでＮＩＧＨＴＭＡＲＥ賞を合計　　　個以上取る", rule.nightmareAwards, 390);
    // One nonzero part is enough to show the line, and then all three are drawn, zeros included.
    // It holds three numbers, so it can't go through row and must advance the line itself.
    if (rule.playHours != 0 || rule.playMinutes != 0 || rule.playSeconds != 0) {
        line += 16;
        DrawShadowText("●合計プレイ時間　　　　　　以上", x, line, White(), NoShadow(), ALIGN_LEFT);
        DrawNumber(rule.playHours, x + 156, line, NUMBER_SMALL_A, ALIGN_RIGHT, 1);
        DrawPiece(x + 168, line, SMALL_COLON);
        DrawNumber(rule.playMinutes, x + 188, line, NUMBER_SMALL_A, ALIGN_RIGHT, 1);
        DrawPiece(x + 200, line, SMALL_COLON);
        DrawNumber(rule.playSeconds, x + 220, line, NUMBER_SMALL_A, ALIGN_RIGHT, 1);
    }
    if (rule.rareMonsters > 0) row("●レアモンスターを合計　　回以上目撃する", rule.rareMonsters, 200);
    if (rule.survivalPoints > 0)
        row("●サバイバルモードの全ステージ合計で　　　　以上のポイントを取る", rule.survivalPoints, 336);
    // Shown one higher than stored, as with the ordinary quests.
    if (rule.specialQuestToClear > 0) row("●スペシャルクエスト　　をクリア", rule.specialQuestToClear + 1, 180);
    if (rule.endlessPoints > 0)
        row("●エンドレスモードの全ステージ合計で　　　　以上のポイントを取る", rule.endlessPoints, 336);
}
