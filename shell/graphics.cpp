// Picture loading into the fixed graphic slots.
#include "shell/graphics.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "progress/saved_state.h"

// Keeps the picture handles in numbered slots and fills them from bitmap files. LoadAllGraphics
// fills the table-driven slots, after which the character, accessory and numbered-family loaders
// swap single slots by working out a path and passing it to LoadGraphicSlot. That function frees
// the old handle, and a file that fails to load ends the program, so callers get no error to
// handle. The transparent colour is shared kit state that carries over from one load to the next,
// so load order matters. ProgramDirectory must be set first, as the paths are relative.
int32_t GraphicSlots[GRAPHIC_SLOT_COUNT];

namespace {

// One start picture; its position in StartFiles is its slot number, so reordering the rows moves
// pictures to other slots.
struct SlotFile {
    const char* path;
    // 1 switches the transparent colour to magenta before loading; 0 leaves whatever colour is
    // current and does not select black.
    int32_t magenta;
};

// Loaded in slot order: BG_01 comes first, so it is the only picture keyed on black.
const SlotFile StartFiles[GRAPHIC_LOADED_SLOT_COUNT] = {
    {"Data\\Graphic\\BG_01.bmp", 0},   {"Data\\Graphic\\BLOCK.bmp", 1},
    {"Data\\Graphic\\CHR_01.bmp", 1},  {"Data\\Graphic\\CHR_01.bmp", 1},
    {"Data\\Graphic\\ACS_01.bmp", 1},  {"Data\\Graphic\\ACS_01.bmp", 1},
    {"Data\\Graphic\\MEL_01.bmp", 1},  {"Data\\Graphic\\STF_01.bmp", 1},
    {"Data\\Graphic\\EFT_01.bmp", 1},  {"Data\\Graphic\\EFT_02.bmp", 1},
    {"Data\\Graphic\\EFT_03.bmp", 1},  {"Data\\Graphic\\EFT_04.bmp", 1},
    {"Data\\Graphic\\EFT_05.bmp", 1},  {"Data\\Graphic\\EFT_06.bmp", 1},
    {"Data\\Graphic\\EFT_07.bmp", 1},  {"Data\\Graphic\\EFT_08.bmp", 1},
    {"Data\\Graphic\\ENE_01.bmp", 1},  {"Data\\Graphic\\ENE_02.bmp", 1},
    {"Data\\Graphic\\ENE_03.bmp", 1},  {"Data\\Graphic\\ENE_04.bmp", 1},
    {"Data\\Graphic\\ENE_05.bmp", 1},  {"Data\\Graphic\\BOS_01.bmp", 1},
    {"Data\\Graphic\\ITEM.bmp", 1},    {"Data\\Graphic\\ITF_01.bmp", 1},
    {"Data\\Graphic\\ITF_02.bmp", 1},  {"Data\\Graphic\\ITF_TAB.bmp", 1},
    {"Data\\Graphic\\CSR_01.bmp", 1},  {"Data\\Graphic\\TIT_01.bmp", 1},
    {"Data\\Graphic\\TIT_02.bmp", 1},  {"Data\\Graphic\\ITF_03.bmp", 1},
    {"Data\\Graphic\\ENV_01.bmp", 1},  {"Data\\Graphic\\SWITCH.bmp", 1},
    {"Data\\Graphic\\ITF_I.bmp", 1},   {"Data\\Graphic\\ITF_04.bmp", 1},
    {"Data\\Graphic\\ITF_S.bmp", 1},   {"Data\\Graphic\\ITF_M.bmp", 1},
    {"Data\\Graphic\\NUM_01.bmp", 1},  {"Data\\Graphic\\END_01.bmp", 1},
    {"Data\\Graphic\\SUR_01.bmp", 0},  {"Data\\Graphic\\EDL_01.bmp", 0},
    {"Data\\Graphic\\QUE_01.bmp", 0},  {"Data\\Graphic\\TIL_01.bmp", 0},
    {"Data\\Graphic\\TIL_02.bmp", 0},  {"Data\\Graphic\\TIL_03.bmp", 0},
    {"Data\\Graphic\\TIL_04.bmp", 0},  {"Data\\Graphic\\TIL_05.bmp", 0},
    {"Data\\Graphic\\TIL_06.bmp", 0},  {"Data\\Graphic\\FONT_B.bmp", 1},
    {"Data\\Graphic\\FONT_P.bmp", 1},  {"Data\\Graphic\\CHR_01.bmp", 1},
    {"Data\\Graphic\\DEM_01.bmp", 1},  {"Data\\Graphic\\FAC_01.bmp", 1},
    {"Data\\Graphic\\EBG_01.bmp", 0},  {"Data\\Graphic\\TLK_01.bmp", 1},
    {"Data\\Graphic\\SUM_01.bmp", 0},  {"Data\\Graphic\\GAL_01.bmp", 0},
};

// A family member "Data\Graphic\PREFIX_nn.bmp", nn = index + 1 in two digits.
void LoadFamilyPicture(int32_t slot, const char* prefix, int32_t index) {
    char path[64];
    // Index 0 gives "_01" and index 11 gives "_12". Callers check the range first, because a
    // number without a file would end the program.
    std::snprintf(path, sizeof path, "Data\\Graphic\\%s_%02d.bmp", prefix, static_cast<int>(index + 1));
    LoadGraphicSlot(slot, path, 0);
}

}  // namespace

// PlayerEquipment's accessory number indexes this table directly, so a new accessory needs its row
// at the matching position: number 3 is ACS_04.
static_assert(ACCESSORY_COUNT == EQUIPMENT_ACCESSORY_COUNT, "one picture per shop accessory");
const AccessoryPicture AccessoryPictures[ACCESSORY_COUNT] = {
    {0, 0, "Data\\Graphic\\ACS_01.bmp"},  {0, 0, "Data\\Graphic\\ACS_02.bmp"},
    {0, 0, "Data\\Graphic\\ACS_03.bmp"},  {0, -3, "Data\\Graphic\\ACS_04.bmp"},
    {0, -3, "Data\\Graphic\\ACS_05.bmp"}, {0, 0, "Data\\Graphic\\ACS_06.bmp"},
    {0, -8, "Data\\Graphic\\ACS_07.bmp"}, {0, -8, "Data\\Graphic\\ACS_08.bmp"},
    {0, 0, "Data\\Graphic\\ACS_09.bmp"},  {0, -6, "Data\\Graphic\\ACS_10.bmp"},
    {0, 0, "Data\\Graphic\\ACS_11.bmp"},  {0, 0, "Data\\Graphic\\ACS_12.bmp"},
    {0, -7, "Data\\Graphic\\ACS_13.bmp"}, {0, -1, "Data\\Graphic\\ACS_14.bmp"},
    {0, -5, "Data\\Graphic\\ACS_15.bmp"}, {0, -1, "Data\\Graphic\\ACS_16.bmp"},
    {0, 0, "Data\\Graphic\\ACS_17.bmp"},  {0, 0, "Data\\Graphic\\ACS_18.bmp"},
};

// Null for a slot outside the start table, so callers must test the result before using it as a
// string.
const char* GraphicSlotStartFile(int slot) {
    if (slot < 0 || slot >= GRAPHIC_LOADED_SLOT_COUNT) return nullptr;
    return StartFiles[slot].path;
}

int GraphicSlotMagentaFlag(int slot) {
    if (slot < 0 || slot >= GRAPHIC_LOADED_SLOT_COUNT) return 0;
    return StartFiles[slot].magenta;
}

void LoadGraphicSlot(int32_t slot, const char* path, int32_t magenta) {
    if (slot < 0 || slot >= GRAPHIC_SLOT_COUNT) return;
    // The old picture is released before the new one is loaded, so any copy of the old handle is
    // stale afterwards; read the slot again instead.
    DeleteGraphic(GraphicSlots[slot]);
    GraphicSlots[slot] = 0;
    // Goes back to the start folder so the relative path resolves even if the working directory
    // has changed since.
    if (ProgramDirectory[0] != 0) SetCurrentDirectoryA(ProgramDirectory);
    // Magenta stays the transparent colour from here on; nothing sets black again.
    if (magenta == 1) SetTransparentColor(255, 0, 255);
    int handle = LoadGraphicFile(path);
    if (handle == -1) {
        // A broken install must not look like a clean exit.
        EndKit();
        std::fprintf(stderr, "%s: the picture cannot be loaded\n", path);
        std::exit(1);
    }
    GraphicSlots[slot] = handle;
}

// Puts the start picture back in each table slot, dropping what the other loaders had placed
// there; LoadCharacterGraphics has to follow to restore the players' own sheets.
void LoadAllGraphics() {
    for (int slot = 0; slot < GRAPHIC_LOADED_SLOT_COUNT; slot++) {
        LoadGraphicSlot(slot, StartFiles[slot].path, StartFiles[slot].magenta);
    }
    // A second call (window-mode toggle) replaces the empty graphics too.
    for (int slot : {GRAPHIC_SCREEN_COPY, GRAPHIC_FADE}) {
        DeleteGraphic(GraphicSlots[slot]);
        GraphicSlots[slot] = CreateEmptyGraphic(640, 480);
    }
}

void LoadCharacterSheet(int player, int8_t colour, uint8_t altCostume) {
    if (player < 0 || player > 1) return;
    int32_t slot = player == 0 ? GRAPHIC_CHR_P1 : GRAPHIC_CHR_P2;
    char path[64];
    if (altCostume == 0) {
        // Colours 0 to 10 give sheets 02 to 12; anything else, -1 included, falls back to 01.
        int nn = (colour >= 0 && colour <= 10) ? colour + 2 : 1;
        std::snprintf(path, sizeof path, "Data\\Graphic\\CHR_%02d.bmp", nn);
    } else {
        // Yields the same numbers as the plain costume: -1 + 2 is already 1, the fallback sheet.
        int nn = (colour >= -1 && colour <= 10) ? colour + 2 : 1;
        std::snprintf(path, sizeof path, "Data\\Graphic\\SCHR_%02d.bmp", nn);
    }
    LoadGraphicSlot(slot, path, 1);
}

void LoadAccessoryPicture(int player, uint8_t accessory) {
    if (player < 0 || player > 1) return;
    // 255 (none) keeps the last picture; a byte beyond the table is kept in range
    // the same way, by loading nothing.
    if (accessory == 255 || accessory >= ACCESSORY_COUNT) return;
    LoadGraphicSlot(player == 0 ? GRAPHIC_ACS_P1 : GRAPHIC_ACS_P2,
                    AccessoryPictures[accessory].file, 1);
}

// Each player's sheet by the colour (read as a signed byte: 255 is -1) and the
// costume of the saved equipment, then the accessories; the sheet and picture
// loaders keep bytes beyond their tables in range.
void LoadCharacterGraphics() {
    for (int player = 0; player < 2; player++)
        LoadCharacterSheet(player, static_cast<int8_t>(PlayerEquipment[player].colour), AltCostume[player]);
    for (int player = 0; player < 2; player++) LoadAccessoryPicture(player, PlayerEquipment[player].accessory);
}

// Sets 0 to 3 load BG_01 to BG_04; any other value leaves the present picture in place, as in the
// family loaders below.
void LoadBackgroundPicture(int32_t set) {
    if (set >= 0 && set <= 3) LoadFamilyPicture(GRAPHIC_BG, "BG", set);
}

void LoadSurvivalPicture(int32_t stage) {
    if (stage >= 0 && stage <= 3) LoadFamilyPicture(GRAPHIC_SUR, "SUR", stage);
}

void LoadEndlessPicture(int32_t variant) {
    if (variant >= 0 && variant <= 3) LoadFamilyPicture(GRAPHIC_EDL, "EDL", variant);
}

void LoadQuestPicture(int32_t quest) {
    if (quest >= 0 && quest <= 8) LoadFamilyPicture(GRAPHIC_QUE, "QUE", quest);
}

void LoadEventBackground(int32_t picture) {
    if (picture >= 0 && picture <= 4) LoadFamilyPicture(GRAPHIC_EBG, "EBG", picture);
}

void LoadTalkPicture(int32_t picture) {
    if (picture >= 0 && picture <= 11) LoadFamilyPicture(GRAPHIC_TLK, "TLK", picture);
}

// Pictures 0 to 13 are GAL_01 to GAL_14; 14 and 15 continue in the END family as END_01 and
// END_02, sharing the same slot.
void LoadGalleryPicture(int32_t picture) {
    if (picture >= 0 && picture <= 13) {
        LoadFamilyPicture(GRAPHIC_GAL, "GAL", picture);
    } else if (picture == 14 || picture == 15) {
        LoadFamilyPicture(GRAPHIC_GAL, "END", picture - 14);
    }
}

void ToggleWindowMode() {
    // Any value other than 1 becomes 1, so the setting is always 0 or 1 after a toggle.
    WindowedMode = WindowedMode != 1 ? 1 : 0;
    ChangeWindowMode(WindowedMode);
    // Reloading comes after the mode change, the same order as in InitGame. Family slots return to
    // their start pictures here, so a screen showing another one has to load it again.
    LoadAllGraphics();
    LoadCharacterGraphics();
}
