// Graphic slots: start loads and the transparent colour, the picture families,
// the character sheets, the window-mode toggle and a missing picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "progress/saved_state.h"

namespace {

namespace fs = std::filesystem;

// Colours are written 0xRRGGBB, for drawing and for reading pixels back alike.
constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint32_t WHITE = 0xFFFFFF;

// A 24-bit BMP, one row: black, magenta, then white to the given width.
void WriteStripBmp(const fs::path& path, int width) {
    // BMP rows are padded to a multiple of four bytes: width 3 needs 9 bytes and gets 12.
    int rowBytes = (width * 3 + 3) & ~3;
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. Zero
    // filling also sets the fields not written below, among them the compression field, where 0
    // means plain pixels.
    std::vector<uint8_t> file(54 + rowBytes, 0);
    // Copies the value in the host's byte order, which has to be little-endian to match the
    // format.
    auto put32 = [&](int at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, 1);
    file[26] = 1;
    file[28] = 24;
    for (int x = 0; x < width; x++) {
        uint32_t c = x == 0 ? 0 : x == 1 ? MAGENTA : WHITE;
        // BMP stores each pixel as blue, green, red, so the lowest byte of the colour goes first.
        file[54 + 3 * x] = c & 0xFF;
        file[55 + 3 * x] = (c >> 8) & 0xFF;
        file[56 + 3 * x] = (c >> 16) & 0xFF;
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

// "Data\Graphic\NAME.bmp" -> NAME
std::string NameOf(const char* gamePath) {
    std::string s = gamePath;
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    s = s.substr(s.rfind('\\') + 1);
    return s.substr(0, s.size() - 4);
}

// A program folder whose pictures tell which file a slot holds by their width.
class GraphicsTest : public ::testing::Test {
protected:
    // Carries the process id, so test processes running at the same time do not share a folder.
    fs::path folder;
    char savedDirectory[PROGRAM_DIRECTORY_SIZE] = {};

    // The width depends on the name alone: SCHR_05 gives 105, BG_03 gives 703, and a name of no
    // numbered family gives 3. Tests can therefore tell from a slot's width which file was loaded,
    // and writing the same name twice does no harm.
    static int WidthOfFile(const std::string& name) {
        // Family members get their own widths; the start files 2..3.
        auto numbered = [&](const char* prefix, int base) {
            size_t n = std::strlen(prefix);
            // The prefix must stand at the very start and be followed by exactly two characters,
            // so CHR_ does not claim SCHR_01, nor BG_ claim EBG_05.
            if (name.compare(0, n, prefix) == 0 && name.size() == n + 2) return base + std::stoi(name.substr(n));
            return 0;
        };
        for (auto [prefix, base] : {std::pair{"SCHR_", 100}, {"CHR_", 10}, {"ACS_", 200}, {"GAL_", 300},
                                    {"END_", 400}, {"QUE_", 500}, {"EBG_", 600}, {"BG_", 700}}) {
            if (int w = numbered(prefix, base)) return w;
        }
        return 3;
    }

    void Write(const std::string& name) {
        WriteStripBmp(folder / "Data" / "Graphic" / (name + ".bmp"), WidthOfFile(name));
    }

    void SetUp() override {
        folder = fs::temp_directory_path() / ("graphics_test_" + std::to_string(getpid()));
        fs::create_directories(folder / "Data" / "Graphic");
        // Every file of the start load has to exist, because a missing one ends the process.
        for (int slot = 0; slot < GRAPHIC_LOADED_SLOT_COUNT; slot++) Write(NameOf(GraphicSlotStartFile(slot)));
        char name[16];
        for (int i = 1; i <= 18; i++) {
            std::snprintf(name, sizeof name, "ACS_%02d", i);
            Write(name);
        }
        for (int i = 1; i <= 12; i++) {
            std::snprintf(name, sizeof name, "CHR_%02d", i);
            Write(name);
            std::snprintf(name, sizeof name, "SCHR_%02d", i);
            Write(name);
        }
        for (int i = 1; i <= 14; i++) {
            std::snprintf(name, sizeof name, "GAL_%02d", i);
            Write(name);
        }
        // File numbers are one above the index passed to the loaders: LoadQuestPicture(8) needs
        // QUE_09, LoadBackgroundPicture(2) needs BG_03.
        for (const char* n : {"END_02", "QUE_04", "QUE_09", "EBG_05", "BG_03"}) Write(n);

        ResetGameGlobals();
        // Read before the folder is changed further down, since TearDown returns to this one.
        GetCurrentDirectoryA(sizeof savedDirectory, savedDirectory);
        UseHeadlessPlatform(true);
        EndKit();   // a kit of its own, as in a fresh process
        ASSERT_EQ(InitKit(), 0);
        SetDrawTarget(DRAW_TARGET_BACK);
        SetTransparentColor(0, 0, 0);   // as at start
        // Drops handles left from an earlier kit, so a slot is non-zero only after a load of this
        // test.
        std::memset(GraphicSlots, 0, sizeof GraphicSlots);
        ASSERT_EQ(SetCurrentDirectoryA(folder.string().c_str()), 1);
        // Taken from the current folder after the change, so ProgramDirectory names the temporary
        // folder in the form the platform call reports.
        GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
    }

    void TearDown() override {
        // The working folder and ProgramDirectory are both put back before the temporary folder is
        // removed, so later tests do not start in a deleted one.
        SetCurrentDirectoryA(savedDirectory);
        std::strcpy(ProgramDirectory, savedDirectory);
        EndKit();
        fs::remove_all(folder);
    }

    static int Width(int slot) {
        int w = 0, h = 0;
        // A failed query gives -1, which can never be mistaken for the width of a picture.
        if (GetGraphicSize(GraphicSlots[slot], &w, &h) != 0) return -1;
        return w;
    }

    // Draws the slot's picture keyed over white; returns its first two pixels.
    static std::pair<uint32_t, uint32_t> KeyedPixels(int slot) {
        // White goes down first, so a see-through pixel reads as white. The strip starts black,
        // magenta: keyed on black it reads white, magenta; keyed on magenta it reads black, white.
        DrawRectangle(0, 0, 8, 1, WHITE, 1);
        DrawGraphic(0, 0, GraphicSlots[slot], 1);
        // Room for the whole 640 by 480 draw target, although only the first two pixels are used.
        std::vector<uint32_t> pixels(640 * 480);
        ReadDrawTargetPixels(pixels.data());
        return {pixels[0], pixels[1]};
    }
};

TEST_F(GraphicsTest, StartLoadKeysTheFirstPictureOnBlackAndEverythingAfterOnMagenta) {
    LoadAllGraphics();
    // BG_01 comes first, before any magenta load: black is see-through.
    EXPECT_EQ(KeyedPixels(GRAPHIC_BG), std::make_pair(WHITE, MAGENTA));
    // Later pictures are keyed on magenta, the flag-0 ones too.
    for (int slot : {GRAPHIC_BLOCK, GRAPHIC_SUR, GRAPHIC_TIL_06, GRAPHIC_GAL}) {
        EXPECT_EQ(KeyedPixels(slot), std::make_pair(0u, WHITE)) << slot;
    }
    // Reloading the first family with flag 0 never sets black back.
    LoadBackgroundPicture(2);
    // Index 2 is BG_03, hence 700 + 3.
    EXPECT_EQ(Width(GRAPHIC_BG), 703);
    EXPECT_EQ(KeyedPixels(GRAPHIC_BG), std::make_pair(0u, WHITE));
    for (int slot : {GRAPHIC_SCREEN_COPY, GRAPHIC_FADE}) {
        int w = 0, h = 0;
        ASSERT_EQ(GetGraphicSize(GraphicSlots[slot], &w, &h), 0);
        // Packs both sizes into one number, 6400480 for 640 by 480, so one comparison covers them.
        EXPECT_EQ(w * 10000 + h, 640 * 10000 + 480);
    }
}

TEST_F(GraphicsTest, FamiliesLoadTheirMembersAndIgnoreIndicesOutsideTheirRange) {
    LoadAllGraphics();
    // Cases run in order on the same slots. Gallery index 13 is the last GAL picture, 14 and 15 go
    // on to END_01 and END_02, and 16 must then leave the handle of END_02 in place.
    struct Case {
        void (*load)(int32_t);
        int32_t index;
        int slot;
        int width;   // -2: the slot keeps its handle
    };
    const Case cases[] = {
        {LoadGalleryPicture, 13, GRAPHIC_GAL, 314}, {LoadGalleryPicture, 14, GRAPHIC_GAL, 401},
        {LoadGalleryPicture, 15, GRAPHIC_GAL, 402}, {LoadGalleryPicture, 16, GRAPHIC_GAL, -2},
        {LoadGalleryPicture, -1, GRAPHIC_GAL, -2},  {LoadQuestPicture, 8, GRAPHIC_QUE, 509},
        {LoadQuestPicture, 9, GRAPHIC_QUE, -2},     {LoadEventBackground, 4, GRAPHIC_EBG, 605},
        {LoadEventBackground, -1, GRAPHIC_EBG, -2}, {LoadEventBackground, 5, GRAPHIC_EBG, -2},
        {LoadBackgroundPicture, 4, GRAPHIC_BG, -2}, {LoadSurvivalPicture, 4, GRAPHIC_SUR, -2},
        {LoadEndlessPicture, -1, GRAPHIC_EDL, -2},  {LoadTalkPicture, 12, GRAPHIC_TLK, -2},
    };
    for (const Case& c : cases) {
        // Kept from before the call, because a refused index is recognised by an unchanged handle;
        // a reload of the same picture could have the same width.
        int before = GraphicSlots[c.slot];
        c.load(c.index);
        if (c.width == -2) {
            EXPECT_EQ(GraphicSlots[c.slot], before) << c.slot << " " << c.index;
        } else {
            EXPECT_EQ(Width(c.slot), c.width) << c.slot << " " << c.index;
        }
    }
}

TEST_F(GraphicsTest, CharacterSheetsFollowColourAndCostumeAndAccessoriesStayInTheTable) {
    // In both costumes colour -1 is sheet 01 and colours 0 to 10 are sheets 02 to 12, so colour 10
    // gives 10 + 12 = 22 or 100 + 12 = 112. Colours outside that range, here 11 and -2, fall back
    // to sheet 01.
    const struct {
        uint8_t alt;
        int8_t colour;
        int width;
    } sheets[] = {
        {0, -1, 11},  {0, 0, 12},  {0, 10, 22},  {0, 11, 11},  {0, -2, 11},
        {1, -1, 101}, {1, 0, 102}, {1, 10, 112}, {1, 11, 101}, {1, -2, 101},
    };
    for (const auto& s : sheets) {
        LoadCharacterSheet(1, s.colour, s.alt);
        EXPECT_EQ(Width(GRAPHIC_CHR_P2), s.width) << int(s.alt) << " " << int(s.colour);
    }
    LoadAccessoryPicture(0, 17);
    EXPECT_EQ(Width(GRAPHIC_ACS_P1), 218);
    // The handle of ACS_18, which the refused accessory indices and the equipment without an
    // accessory below must leave in the slot.
    int kept = GraphicSlots[GRAPHIC_ACS_P1];
    LoadAccessoryPicture(0, 255);   // removed: the old picture stays
    LoadAccessoryPicture(0, 18);    // beyond the table (a bad save): nothing
    LoadAccessoryPicture(0, 200);
    EXPECT_EQ(GraphicSlots[GRAPHIC_ACS_P1], kept);

    // New-game equipment: no colour, no costume, no accessory.
    PlayerEquipment[0] = PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
    AltCostume[0] = AltCostume[1] = 0;
    LoadCharacterGraphics();
    EXPECT_EQ(Width(GRAPHIC_CHR_P1), 11);
    EXPECT_EQ(Width(GRAPHIC_CHR_P2), 11);
    EXPECT_EQ(GraphicSlots[GRAPHIC_ACS_P1], kept);

    // The saved equipment: player 1 colour 3, player 2 colour 255 in the other costume.
    PlayerEquipment[0].colour = 3;
    PlayerEquipment[0].accessory = 4;
    PlayerEquipment[1].accessory = 0;
    AltCostume[1] = 1;
    LoadCharacterGraphics();
    // Colour 3 is sheet 05, hence 10 + 5; accessory 4 is likewise ACS_05, width 205. Player 2
    // keeps the new-game colour, so the other costume shows its sheet 01, width 101.
    EXPECT_EQ(Width(GRAPHIC_CHR_P1), 15);
    EXPECT_EQ(Width(GRAPHIC_CHR_P2), 101);
    EXPECT_EQ(Width(GRAPHIC_ACS_P1), 205);
    EXPECT_EQ(Width(GRAPHIC_ACS_P2), 201);
    // The equipment and costumes are globals, so they are put back for whatever runs next.
    PlayerEquipment[0] = PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
    AltCostume[1] = 0;
}

TEST_F(GraphicsTest, LoadsFromTheProgramFolderWhateverTheCurrentFolder) {
    LoadAllGraphics();
    // There is no game data below the root folder, so a load relative to the current folder could
    // not find QUE_04.
    ASSERT_EQ(SetCurrentDirectoryA("/"), 1);
    LoadQuestPicture(3);
    EXPECT_EQ(Width(GRAPHIC_QUE), 504);
}

TEST_F(GraphicsTest, WindowModeToggleReloadsStartPicturesAndFreesTheOldEmptyGraphics) {
    WindowedMode = 1;
    LoadAllGraphics();
    LoadQuestPicture(3);
    // The old handles are kept by value, because the toggle puts new ones into the slots. Asking
    // for their size must then fail, which also means that the kit may not have given the old
    // numbers to new graphics.
    int oldCopy = GraphicSlots[GRAPHIC_SCREEN_COPY];
    int oldFade = GraphicSlots[GRAPHIC_FADE];
    ToggleWindowMode();
    EXPECT_EQ(WindowedMode, 0);
    // The quest slot held QUE_04, width 504, so 501 shows that the start load ran again instead of
    // the last picture being restored.
    EXPECT_EQ(Width(GRAPHIC_QUE), 501);   // QUE_01 again
    int w, h;
    EXPECT_EQ(GetGraphicSize(oldCopy, &w, &h), -1);
    EXPECT_EQ(GetGraphicSize(oldFade, &w, &h), -1);
    EXPECT_EQ(GetGraphicSize(GraphicSlots[GRAPHIC_FADE], &w, &h), 0);
    ToggleWindowMode();
    EXPECT_EQ(WindowedMode, 1);
}

TEST_F(GraphicsTest, AMissingPictureEndsWithExitCodeOneNamingTheFile) {
    fs::remove(folder / "Data" / "Graphic" / "ITEM.bmp");
    // The death test runs the load in a child process, so its exit does not end the test program.
    // The pattern is matched against the child's error output, and its unescaped dots stand for
    // the backslashes of the path.
    EXPECT_EXIT(LoadAllGraphics(), ::testing::ExitedWithCode(1), "^Data.Graphic.ITEM\\.bmp: ");
}

}  // namespace

namespace {

class GeneratedPictures : public GameGlobalsTest {};

// The data folder the build generates holds every picture the game loads.
TEST_F(GeneratedPictures, EveryStartPictureFamilyMemberAndSheetLoads) {
    // Holds the folder to return to, as this test changes both the current folder and
    // ProgramDirectory without the fixture above.
    char saved[PROGRAM_DIRECTORY_SIZE] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    ASSERT_EQ(SetCurrentDirectoryA(GAME_BUILD_DIR), 1);
    GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
    LoadAllGraphics();
    // Sixteen indices go past the end of the shorter families, whose loaders ignore an index out
    // of range. A picture that is missing within a range ends the process, so getting through the
    // loop is itself part of the check.
    for (int i = 0; i < 16; i++) {
        LoadBackgroundPicture(i);
        LoadSurvivalPicture(i);
        LoadEndlessPicture(i);
        LoadQuestPicture(i);
        LoadEventBackground(i);
        LoadTalkPicture(i);
        LoadGalleryPicture(i);
    }
    // From -1, the sheet without a colour, to 10: all twelve sheets, in the plain costume for
    // player 1 and the other costume for player 2.
    for (int8_t colour = -1; colour <= 10; colour++) {
        LoadCharacterSheet(0, colour, 0);
        LoadCharacterSheet(1, colour, 1);
    }
    for (uint8_t a = 0; a < ACCESSORY_COUNT; a++) LoadAccessoryPicture(0, a);
    // Covers every slot, so it also catches one that none of the loads above has filled.
    for (int slot = 0; slot < GRAPHIC_SLOT_COUNT; slot++) EXPECT_GT(GraphicSlots[slot], 0) << slot;
    SetCurrentDirectoryA(saved);
    std::strcpy(ProgramDirectory, saved);
    EndKit();
}

}  // namespace
