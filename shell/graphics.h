// The 58 graphic slots that hold every picture of the game, their start files,
// the picture families that replace a few of them, and the players' sheets.
#pragma once
#include <cstdint>

enum GraphicSlot : int32_t {
    GRAPHIC_BG = 0,
    GRAPHIC_BLOCK = 1,
    GRAPHIC_CHR_P1 = 2,
    GRAPHIC_CHR_P2 = 3,
    GRAPHIC_ACS_P1 = 4,
    GRAPHIC_ACS_P2 = 5,
    GRAPHIC_MEL = 6,
    GRAPHIC_STF = 7,
    GRAPHIC_EFT_01 = 8,
    GRAPHIC_EFT_02 = 9,
    GRAPHIC_EFT_03 = 10,
    GRAPHIC_EFT_04 = 11,
    GRAPHIC_EFT_05 = 12,
    GRAPHIC_EFT_06 = 13,
    GRAPHIC_EFT_07 = 14,
    GRAPHIC_EFT_08 = 15,
    GRAPHIC_ENE_01 = 16,
    GRAPHIC_ENE_02 = 17,
    GRAPHIC_ENE_03 = 18,
    GRAPHIC_ENE_04 = 19,
    GRAPHIC_ENE_05 = 20,
    GRAPHIC_BOS = 21,
    GRAPHIC_ITEM = 22,
    GRAPHIC_ITF_01 = 23,
    GRAPHIC_ITF_02 = 24,
    GRAPHIC_ITF_TAB = 25,
    GRAPHIC_CSR = 26,
    GRAPHIC_TIT_01 = 27,
    GRAPHIC_TIT_02 = 28,
    GRAPHIC_ITF_03 = 29,
    GRAPHIC_ENV = 30,
    GRAPHIC_SWITCH = 31,
    GRAPHIC_ITF_I = 32,
    GRAPHIC_ITF_04 = 33,
    GRAPHIC_ITF_S = 34,
    GRAPHIC_ITF_M = 35,
    GRAPHIC_NUM = 36,
    GRAPHIC_END = 37,
    GRAPHIC_SUR = 38,
    GRAPHIC_EDL = 39,
    GRAPHIC_QUE = 40,
    GRAPHIC_TIL_01 = 41,
    GRAPHIC_TIL_02 = 42,
    GRAPHIC_TIL_03 = 43,
    GRAPHIC_TIL_04 = 44,
    GRAPHIC_TIL_05 = 45,
    GRAPHIC_TIL_06 = 46,
    GRAPHIC_FONT_B = 47,
    GRAPHIC_FONT_P = 48,
    GRAPHIC_CHR = 49,
    GRAPHIC_DEM = 50,
    GRAPHIC_FAC = 51,
    GRAPHIC_EBG = 52,
    GRAPHIC_TLK = 53,
    GRAPHIC_SUM = 54,
    GRAPHIC_GAL = 55,
    GRAPHIC_SCREEN_COPY = 56,   // empty 640 x 480: the wipe's copy of the old screen
    GRAPHIC_FADE = 57,          // empty 640 x 480: the wipe's fade picture
};
constexpr int GRAPHIC_SLOT_COUNT = 58;
constexpr int GRAPHIC_LOADED_SLOT_COUNT = 56;   // slots 0..55 come from files

// The kit graphic handle of each slot, from LoadAllGraphics to exit.
extern int32_t GraphicSlots[GRAPHIC_SLOT_COUNT];

// One accessory picture and where it sits over the character.
struct AccessoryPicture {
    int8_t xOffset;
    int8_t yOffset;
    char file[64];
};
constexpr int ACCESSORY_COUNT = 18;
extern const AccessoryPicture AccessoryPictures[ACCESSORY_COUNT];

// The start file of a loaded slot 0..55 ("Data\Graphic\NAME.bmp") and its magenta
// flag; nullptr / 0 for the empty slots and outside the table.
const char* GraphicSlotStartFile(int slot);
int GraphicSlotMagentaFlag(int slot);

// Deletes the slot's old handle, goes back to the program folder, sets magenta as
// the transparent colour when magenta is exactly 1, and loads the picture. A picture
// that does not load ends the program with exit code 1 after one line on stderr.
void LoadGraphicSlot(int32_t slot, const char* path, int32_t magenta);
void LoadAllGraphics();
void LoadCharacterGraphics();
// The pieces of LoadCharacterGraphics: one player's sheet (colour read as a signed
// byte, so 255 is -1) and accessory (255 leaves the slot as it was).
void LoadCharacterSheet(int player, int8_t colour, uint8_t altCostume);
void LoadAccessoryPicture(int player, uint8_t accessory);

// One picture of a family into its slot; an index outside the family loads nothing.
void LoadBackgroundPicture(int32_t set);        // 0..3  -> BG_01..BG_04
void LoadSurvivalPicture(int32_t stage);        // 0..3  -> SUR_01..SUR_04
void LoadEndlessPicture(int32_t variant);       // 0..3  -> EDL_01..EDL_04
void LoadQuestPicture(int32_t quest);           // 0..8  -> QUE_01..QUE_09
void LoadEventBackground(int32_t picture);      // 0..4  -> EBG_01..EBG_05 (-1: none)
void LoadTalkPicture(int32_t picture);          // 0..11 -> TLK_01..TLK_12
void LoadGalleryPicture(int32_t picture);       // 0..13 -> GAL_01..GAL_14, 14/15 -> END_01/END_02

// Switches between window and full screen and reloads every picture.
void ToggleWindowMode();
