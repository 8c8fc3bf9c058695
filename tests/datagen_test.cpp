// The generated data folder: every picture, sound, voice and music track the
// game loads is there and readable, and the cells the drawing code addresses
// exactly (font glyphs, digits, window frames) hold art where it expects it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "shell/font_table.h"

namespace {

// Checks the generated data folder under GAME_BUILD_DIR against lists of what has to be there.
// Each test walks its own list, loads the files through SDL or vorbisfile and compares size, ink
// or length with the limits given. Picture turns a bitmap into RGB24 pixels, and its IsKey and
// InkIn tell whether a cell holds art. They read the surface unchecked, so a test has to assert
// that surface is not null before it calls them.
std::string DataPath(const char* relative) { return std::string(GAME_BUILD_DIR "/Data/") + relative; }

// A loaded picture as plain 24-bit pixels (null when it does not load).
struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (loaded != nullptr) {
      // The fixed format puts red, green and blue in three consecutive bytes whatever the file's
      // own depth, which IsKey and the colour comparison count on. The result is a separate copy,
      // so the loaded surface can go at once.
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  bool IsKey(int x, int y) const {  // magenta, the sheets' transparent colour
    // Rows are pitch bytes apart, which can be more than 3 * width because of padding. Coordinates
    // are not checked, so they must lie inside the picture.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  }
  // Counts the pixels that are not magenta. A width of 0 gives 0, which the font test meets when a
  // glyph is as wide as its cell.
  int InkIn(int x, int y, int w, int h) const {
    int count = 0;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) count += !IsKey(px, py);
    return count;
  }
};

// One row covers the files numbered first to last, both included; a single file has 0 and 0 and a
// format without a number.
struct PictureFamily {
  const char* format;
  int first, last;
  int minWidth, minHeight;  // the furthest rectangle the game draws from it
};

constexpr PictureFamily PICTURES[] = {
    {"BG_%02d", 1, 4, 320, 320},   {"BLOCK", 0, 0, 640, 224},     {"CHR_%02d", 1, 12, 416, 160},
    {"SCHR_%02d", 1, 12, 416, 160}, {"ACS_%02d", 1, 18, 416, 160}, {"MEL_01", 0, 0, 416, 200},
    {"STF_01", 0, 0, 416, 160},    {"EFT_01", 0, 0, 256, 64}, {"EFT_02", 0, 0, 704, 688}, {"EFT_03", 0, 0, 1056, 96}, {"EFT_04", 0, 0, 32, 32}, {"EFT_05", 0, 0, 1056, 96}, {"EFT_%02d", 6, 8, 256, 96},  {"ENE_%02d", 1, 5, 256, 384},
    {"BOS_01", 0, 0, 128, 128},    {"ITEM", 0, 0, 320, 32},       {"ITF_01", 0, 0, 640, 88},
    {"ITF_02", 0, 0, 624, 480},    {"ITF_TAB", 0, 0, 32, 32},     {"CSR_01", 0, 0, 640, 280},
    {"TIT_01", 0, 0, 640, 192},    {"TIT_02", 0, 0, 272, 112},    {"ITF_03", 0, 0, 320, 655},
    {"ENV_01", 0, 0, 512, 128},    {"SWITCH", 0, 0, 608, 192},    {"ITF_I", 0, 0, 96, 864},
    {"ITF_04", 0, 0, 1632, 432},   {"ITF_S", 0, 0, 96, 240},      {"ITF_M", 0, 0, 272, 112},
    {"NUM_01", 0, 0, 264, 72},     {"END_%02d", 1, 2, 320, 176},  {"SUR_%02d", 1, 4, 256, 192},
    {"EDL_%02d", 1, 4, 256, 192},  {"QUE_%02d", 1, 9, 256, 192},  {"QUE_SP", 0, 0, 256, 192},
    {"TIL_%02d", 1, 6, 1, 1},      {"FONT_B", 0, 0, 480, 864},    {"FONT_P", 0, 0, 480, 864},
    {"DEM_01", 0, 0, 504, 272},    {"FAC_01", 0, 0, 800, 640},    {"EBG_%02d", 1, 5, 320, 240},
    {"TLK_%02d", 1, 12, 320, 192}, {"SUM_01", 0, 0, 128, 1536},   {"GAL_%02d", 1, 14, 640, 480},
    {"FAD_%02d", 1, 8, 640, 480},
};

TEST(DataFolder, EveryPictureLoadsLargeEnough) {
  int files = 0;
  for (const PictureFamily& family : PICTURES)
    for (int n = family.first; n <= family.last; ++n) {
      char name[64];
      // printf ignores arguments the format does not use, so a plain name such as BLOCK can take
      // the same call, while BG_%02d with 1 gives BG_01.
      std::snprintf(name, sizeof name, family.format, n);
      Picture picture(DataPath("Graphic/") + name + ".bmp");
      ASSERT_NE(picture.surface, nullptr) << name;
      EXPECT_GE(picture.surface->w, family.minWidth) << name;
      EXPECT_GE(picture.surface->h, family.minHeight) << name;
      ++files;
    }
  // Guards the table itself: a dropped row or a range entered backwards would otherwise just check
  // less. It has to change with PICTURES.
  EXPECT_EQ(files, 148);
}

TEST(DataFolder, FontSheetsHoldEachGlyphWithinItsWidth) {
  Picture plain(DataPath("Graphic/FONT_B.bmp")), lit(DataPath("Graphic/FONT_P.bmp"));
  for (const Picture* sheet : {&plain, &lit}) {
    ASSERT_NE(sheet->surface, nullptr);
    // 15 cells of 32 across and 27 down, room for 405 glyphs; on a smaller sheet InkIn would read
    // outside the pixels.
    ASSERT_EQ(sheet->surface->w, 480);
    ASSERT_EQ(sheet->surface->h, 864);
    for (int cell = 0; cell < FONT_GLYPH_COUNT; ++cell) {
      // Cells run left to right, then down: cell 264 is column 9 of row 17, so x is 288 and y is
      // 544.
      int x = 32 * (cell % 15), y = 32 * (cell / 15), width = FontGlyphWidths[cell];
      if (width > 0) {
        EXPECT_GT(sheet->InkIn(x, y, width, 32), 8) << "cell " << cell;
      }
      // Nothing may stick out to the right of the glyph's width. For a blank glyph of width 0 this
      // covers the whole cell, so it has to be empty.
      EXPECT_EQ(sheet->InkIn(x + width, y, 32 - width, 32), 0) << "cell " << cell;
    }
  }
  // The highlighted sheet differs in colour, not in shape.
  const uint8_t* a = static_cast<const uint8_t*>(plain.surface->pixels);
  const uint8_t* b = static_cast<const uint8_t*>(lit.surface->pixels);
  int sameShape = 0, sameColour = 0;
  for (int y = 0; y < 864; ++y)
    for (int x = 0; x < 480; ++x) {
      sameShape += plain.IsKey(x, y) == lit.IsKey(x, y);
      const uint8_t* pa = a + y * plain.surface->pitch + 3 * x;
      const uint8_t* pb = b + y * lit.surface->pitch + 3 * x;
      // Transparent pixels are left out, since they are magenta in both sheets and would count as
      // equal colours.
      sameColour += !plain.IsKey(x, y) && std::memcmp(pa, pb, 3) == 0;
    }
  EXPECT_EQ(sameShape, 480 * 864);
  EXPECT_EQ(sameColour, 0);
}

TEST(DataFolder, DigitAndFrameCellsHoldArt) {
  struct DigitRow {
    const char* file;
    int x, y, w, h;
  };
  // Digit 0 of each number style; digit d is d cells to the right.
  const DigitRow rows[] = {{"NUM_01", 0, 48, 24, 24}, {"NUM_01", 0, 24, 24, 24}, {"NUM_01", 0, 0, 24, 24},
                           {"ITF_01", 0, 40, 16, 16}, {"ITF_01", 0, 56, 16, 16}, {"ITF_01", 0, 72, 16, 16},
                           {"ITF_01", 256, 56, 8, 16}, {"ITF_01", 256, 72, 8, 16}, {"ITF_02", 304, 472, 8, 8}};
  for (const DigitRow& row : rows) {
    Picture picture(DataPath("Graphic/") + row.file + ".bmp");
    ASSERT_NE(picture.surface, nullptr) << row.file;
    for (int d = 0; d < 10; ++d) {
      // In the lowest narrow row of ITF_01, digit 9 starts at 256 + 9 * 8 = 328 and ends at y 72 +
      // 16 = 88, just the minimum height PICTURES asks of that sheet.
      int x = row.x + d * row.w;
      EXPECT_GT(picture.InkIn(x, row.y, row.w, row.h), 4) << row.file << " y " << row.y << " digit " << d;
    }
  }
  // Window frames: every piece the frame is built from, in each of the five style columns.
  Picture sheet(DataPath("Graphic/ITF_02.bmp"));
  ASSERT_NE(sheet.surface, nullptr);
  for (int style = 0; style < 5; ++style) {
    // A style column is 32 wide, a left and a right half of 16 each, so the five take x 0 to 159.
    int sx = 32 * style;
    for (int y = 40; y <= 152; y += 8) {
      EXPECT_GT(sheet.InkIn(sx, y, 16, 8), 0) << "style " << style << " left piece y " << y;
      EXPECT_GT(sheet.InkIn(sx + 16, y, 16, 8), 0) << "style " << style << " right piece y " << y;
    }
  }
}

struct SoundFile {
  const char* path;
  int maxTicks;  // the longest the game waits for it at 60 ticks a second; 0 for no limit
};

constexpr SoundFile SOUNDS[] = {
    {"Sound/SE_APPEAR.wav", 0}, {"Sound/SE_BREAK.wav", 0}, {"Sound/SE_CB.wav", 0}, {"Sound/SE_DAMAGE.wav", 0},
    {"Sound/SE_DEATH.wav", 0}, {"Sound/SE_ITEM.wav", 0}, {"Sound/SE_KEY.wav", 0}, {"Sound/SE_SKILL.wav", 0},
    {"Sound/SE_PAUSE.wav", 0}, {"Sound/SE_PRIZE.wav", 0}, {"Sound/SE_SENDMES.wav", 0},
    {"Sound/SE_ENERGY.wav", 0}, {"Sound/SE_SHINING.wav", 0}, {"Sound/SE_WARP.wav", 0},
    {"Sound/SE_WING.wav", 0}, {"Sound/SE_LASER.wav", 0}, {"Sound/SE_SELECT.wav", 0},
    {"Sound/SE_SELECT2.wav", 0}, {"Sound/SE_DECIDE.wav", 0}, {"Sound/SE_CANCEL.wav", 0},
    {"Sound/SE_COUNT.wav", 0},
    {"Voice/VO_ZERIN_START01.wav", 40}, {"Voice/VO_ZERIN_START02.wav", 55}, {"Voice/VO_ZERIN_START03.wav", 110},
    {"Voice/VO_ZERIN_START04.wav", 110}, {"Voice/VO_ZERIN_END01.wav", 0}, {"Voice/VO_ZERIN_END02.wav", 0},
    {"Voice/VO_ZERIN_END03.wav", 0}, {"Voice/VO_ZERIN_BLOCK01.wav", 0}, {"Voice/VO_ZERIN_ACTION01.wav", 0},
    {"Voice/VO_ZERIN_ACTION02.wav", 0}, {"Voice/VO_ZERIN_JUMP01.wav", 0}, {"Voice/VO_ZERIN_JUMP02.wav", 0},
    {"Voice/VO_ZERIN_DAMAGE01.wav", 0}, {"Voice/VO_ZERIN_DAMAGE02.wav", 0}, {"Voice/VO_ZERIN_DEATH01.wav", 0},
    {"Voice/VO_ZERIN_DEATH02.wav", 0}, {"Voice/VO_ZERIN_DEATH03.wav", 0}, {"Voice/VO_ZERIN_WING01.wav", 0},
    {"Voice/VO_QUEEN_START01.wav", 50}, {"Voice/VO_QUEEN_START02.wav", 60}, {"Voice/VO_QNEEN_END01.wav", 0},
    {"Voice/VO_QNEEN_END02.wav", 0}, {"Voice/VO_QUEEN_BLOCK01.wav", 0}, {"Voice/VO_QUEEN_ACTION01.wav", 0},
    {"Voice/VO_QUEEN_ACTION02.wav", 0}, {"Voice/VO_QUEEN_JUMP01.wav", 0}, {"Voice/VO_QUEEN_JUMP02.wav", 0},
    {"Voice/VO_QUEEN_DAMAGE01.wav", 0}, {"Voice/VO_QUEEN_DAMAGE02.wav", 0}, {"Voice/VO_QUEEN_DAMAGE03.wav", 0},
    {"Voice/VO_QUEEN_DAMAGE04.wav", 0}, {"Voice/VO_QUEEN_DAMAGE05.wav", 0}, {"Voice/VO_QUEEN_DEATH01.wav", 0},
    {"Voice/VO_QUEEN_DEATH02.wav", 0}, {"Voice/VO_QUEEN_DEATH03.wav", 0}, {"Voice/VO_QUEEN_WING01.wav", 0},
    {"Voice/VO_BOSS_ATTACK1.wav", 30}, {"Voice/VO_BOSS_ATTACK2.wav", 0}, {"Voice/VO_BOSS_ATTACK3.wav", 70},
    {"Voice/VO_BOSS_DAMAGE1.wav", 0}, {"Voice/VO_BOSS_DAMAGE2.wav", 0}, {"Voice/VO_BOSS_DAMAGE3.wav", 0},
    {"Voice/VO_BOSS_DEATH.wav", 0}, {"Voice/VO_BOSS_WARAI1.wav", 0}, {"Voice/VO_BOSS_WARP1.wav", 0},
    {"Voice/VO_SPECIAL_START01.wav", 160},
};

TEST(DataFolder, EverySoundAndVoiceIsShortPcm) {
  for (const SoundFile& sound : SOUNDS) {
    SDL_AudioSpec wavSpec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL allocates the buffer and reports the file's own format without converting it, so the
    // checks below see what is stored on disk.
    ASSERT_NE(SDL_LoadWAV(DataPath(sound.path).c_str(), &wavSpec, &buffer, &length), nullptr) << sound.path;
    EXPECT_EQ(wavSpec.format, AUDIO_S16LSB) << sound.path;
    EXPECT_EQ(wavSpec.channels, 1) << sound.path;
    // length is in bytes and a mono 16-bit sample takes 2, so 88200 bytes at 44100 Hz last one
    // second. The result holds only for the format and channel count expected just above.
    double seconds = static_cast<double>(length) / (2.0 * wavSpec.freq);
    EXPECT_GT(seconds, 0.02) << sound.path;
    // A limit of 40 ticks means under 0.67 seconds; a sound with 0 still has to stay under 3
    // seconds.
    EXPECT_LT(seconds, sound.maxTicks > 0 ? sound.maxTicks / 60.0 : 3.0) << sound.path;
    SDL_FreeWAV(buffer);
  }
}

TEST(DataFolder, EveryMusicTrackDecodes) {
  for (const char* name : {"BGM_ZERIN", "BGM_DOUKUTSU", "BGM_ANCIENT", "BGM_COURAGE", "BGM_DANCING",
                           "BGM_OSHIETE", "BGM_BOSS", "BGM_QUEEN", "BGM_KAIWA", "BGM_MENU", "BGM_TITLE",
                           "BGM_ZERIN_G"}) {
    OggVorbis_File file;
    std::string path = DataPath("BGM/") + name + ".ogg";
    ASSERT_EQ(ov_fopen(path.c_str(), &file), 0) << path;
    // -1 asks for the total over all logical streams, in samples per channel. An error comes back
    // negative and fails the comparison too.
    EXPECT_GT(ov_pcm_total(&file, -1), 22050) << path;  // a loop of more than a second
    ov_clear(&file);
  }
}

}  // namespace
