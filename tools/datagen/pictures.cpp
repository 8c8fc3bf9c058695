// Every picture the game loads from "Data/Graphic", as placeholder art: a
// labelled grid of the picture's cells (file name and cell number in each),
// one hue per file. Sprite sheets keep their background in the colour their
// load keys on; scenes and tiles are opaque. The font sheets, digits and
// window frames are drawn exactly where the drawing toolkit reads them.
#include <cstdio>
#include <cstring>

#include "tools/datagen/art_paint.h"
#include "tools/datagen/datagen.h"

namespace {

enum PictureKind : uint8_t {
  PICTURE_SHEET,   // cells on the transparent colour
  PICTURE_SCENE,   // opaque art
  PICTURE_OVERLAY, // drawn over a character cell: only a band of each cell, unlabelled
  PICTURE_HAT,     // accessories over a character cell: only the top of each cell
};

// A file, or a numbered family of files ("%02d" from first to last).
struct PictureFamily {
  const char* name;
  int first, last;
  int width, height;
  int cellWidth, cellHeight;
  uint8_t magenta;  // 1: loaded with the magenta flag, clear areas magenta; 0: black
  PictureKind kind;
};

constexpr PictureFamily PICTURE_FAMILIES[] = {
    // Background tile sets: 32 x 32 cells, ten to a row, a hundred tiles.
    {"BG_%02d", 1, 4, 320, 320, 32, 32, 0, PICTURE_SCENE},
    {"BLOCK", 0, 0, 640, 256, 32, 32, 1, PICTURE_SHEET},
    // Character sheets and their overlays: a 32-pixel row per pose.
    {"CHR_%02d", 1, 12, 672, 640, 32, 32, 1, PICTURE_SHEET},
    {"SCHR_%02d", 1, 12, 672, 640, 32, 32, 1, PICTURE_SHEET},
    {"ACS_%02d", 1, 18, 672, 640, 32, 32, 1, PICTURE_HAT},
    {"STF_01", 0, 0, 672, 640, 32, 32, 1, PICTURE_OVERLAY},
    {"MEL_01", 0, 0, 672, 800, 32, 40, 1, PICTURE_SHEET},  // rows 40 pixels tall
    // Effect sheets: EFT_02 holds the 64 x 64 bursts and a 48 x 48 loop on row
    // 640; EFT_03 and EFT_05 eleven-frame 96 x 96 flashes in a row.
    {"EFT_01", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"EFT_02", 0, 0, 768, 704, 32, 32, 1, PICTURE_SHEET},
    {"EFT_03", 0, 0, 1056, 480, 96, 96, 1, PICTURE_SHEET},
    {"EFT_04", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"EFT_05", 0, 0, 1056, 480, 96, 96, 1, PICTURE_SHEET},
    {"EFT_%02d", 6, 8, 640, 480, 32, 32, 1, PICTURE_SHEET},
    // Enemy sheets: a row of frames per animation and its rare copy twenty rows
    // down (ENE_02, 03, 05); generators on ENE_01; the rival's sheet is laid out
    // like a character sheet.
    {"ENE_01", 0, 0, 640, 640, 32, 32, 1, PICTURE_SHEET},
    {"ENE_%02d", 2, 3, 640, 1280, 32, 32, 1, PICTURE_SHEET},
    {"ENE_04", 0, 0, 672, 640, 32, 32, 1, PICTURE_SHEET},
    {"ENE_05", 0, 0, 640, 1280, 32, 32, 1, PICTURE_SHEET},
    {"BOS_01", 0, 0, 640, 640, 64, 64, 1, PICTURE_SHEET},
    {"ITEM", 0, 0, 320, 384, 32, 32, 1, PICTURE_SHEET},  // ten kinds across, twelve frames down
    {"ITF_01", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"ITF_02", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"ITF_TAB", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"CSR_01", 0, 0, 640, 640, 32, 32, 1, PICTURE_SHEET},
    {"TIT_01", 0, 0, 640, 480, 64, 48, 1, PICTURE_SHEET},
    {"TIT_02", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"ITF_03", 0, 0, 640, 672, 64, 48, 1, PICTURE_SHEET},
    {"ENV_01", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"SWITCH", 0, 0, 640, 192, 32, 32, 1, PICTURE_SHEET},
    {"ITF_I", 0, 0, 320, 896, 32, 32, 1, PICTURE_SHEET},
    {"ITF_04", 0, 0, 1632, 480, 136, 264, 1, PICTURE_SHEET},  // a colour picture a column, the setup pieces below
    {"ITF_S", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"ITF_M", 0, 0, 640, 480, 32, 32, 1, PICTURE_SHEET},
    {"NUM_01", 0, 0, 320, 96, 24, 24, 1, PICTURE_SHEET},
    {"END_%02d", 1, 2, 640, 480, 80, 80, 1, PICTURE_SCENE},
    {"SUR_%02d", 1, 4, 256, 192, 64, 64, 0, PICTURE_SCENE},
    {"EDL_%02d", 1, 4, 256, 192, 64, 64, 0, PICTURE_SCENE},
    {"QUE_%02d", 1, 9, 256, 192, 64, 64, 0, PICTURE_SCENE},
    {"QUE_SP", 0, 0, 256, 192, 64, 64, 0, PICTURE_SCENE},
    {"TIL_%02d", 1, 6, 64, 64, 32, 32, 0, PICTURE_SCENE},
    {"DEM_01", 0, 0, 640, 640, 32, 32, 1, PICTURE_SHEET},
    {"FAC_01", 0, 0, 800, 640, 160, 160, 1, PICTURE_SHEET},  // twenty faces, five a row
    {"EBG_%02d", 1, 5, 640, 480, 80, 80, 0, PICTURE_SCENE},
    {"TLK_%02d", 1, 12, 320, 192, 64, 64, 1, PICTURE_SCENE},
    {"SUM_01", 0, 0, 128, 1536, 128, 96, 0, PICTURE_SCENE},  // sixteen thumbnails
    {"GAL_%02d", 1, 14, 640, 480, 80, 80, 0, PICTURE_SCENE},
    {"FAD_%02d", 1, 8, 640, 480, 80, 80, 0, PICTURE_SCENE},
};

// A stable hue per file name, so related pictures are told apart at a glance.
int PickNameHue(const char* name) {
  uint32_t hash = 2166136261u;
  for (const char* p = name; *p != 0; ++p) hash = (hash ^ static_cast<uint8_t>(*p)) * 16777619u;
  return static_cast<int>(hash % 360);
}

void DrawCellLabels(SDL_Surface* canvas, int x, int y, int w, int h, const char* name, int index, Rgb text) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", index);
  int scale = (w >= 128 && h >= 64) ? 2 : 1;
  if (w >= MeasureLabel(name, scale) + 2 && h >= 16 * scale) {
    DrawLabel(canvas, x + 2, y + 2, name, text, scale);
    DrawLabel(canvas, x + 2, y + 2 + 7 * scale, number, text, scale);
  } else if (w >= MeasureLabel(number, 1) + 2 && h >= 8) {
    DrawLabel(canvas, x + 2, y + 2, number, text, 1);
  }
}

void DrawSheet(SDL_Surface* canvas, const PictureFamily& family, const char* name) {
  int hue = PickNameHue(name);
  Rgb border = MakeHueColour(hue, 80, 95);
  Rgb body = MakeHueColour(hue, 55, 55);
  Rgb text = Rgb{250, 250, 240};
  int columns = family.width / family.cellWidth;
  int rows = family.height / family.cellHeight;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int x = c * family.cellWidth, y = r * family.cellHeight;
      int w = family.cellWidth, h = family.cellHeight;
      // A body inset in the cell stands for the sprite; the rest stays clear.
      FillBox(canvas, x + 3, y + 3, w - 6, h - 6, body);
      OutlineBox(canvas, x, y, w, h, border);
      DrawCellLabels(canvas, x, y, w, h, name, r * columns + c, text);
      // A notch on the right edge of the body shows which way the art faces,
      // so a turned draw is told from a plain one.
      for (int k = 0; k < 4 && h >= 16; ++k)
        FillBox(canvas, x + w - 7 + k, y + h / 2 - 3 + k, 1, 7 - 2 * k, border);
    }
}

// Overlays share their cells with the character sheets and are drawn over
// them, so they cover only a part of each cell: a sash across the middle
// (costume overlay) or a hat at the top (accessories).
void DrawOverlay(SDL_Surface* canvas, const PictureFamily& family, const char* name) {
  int hue = PickNameHue(name);
  Rgb body = MakeHueColour(hue, 75, 90), edge = MakeHueColour(hue, 80, 45);
  int columns = family.width / family.cellWidth;
  int rows = family.height / family.cellHeight;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int x = c * family.cellWidth, y = r * family.cellHeight;
      int w = family.cellWidth;
      if (family.kind == PICTURE_HAT) {
        FillBox(canvas, x + 8, y + 2, w - 16, 5, body);
        FillBox(canvas, x + 5, y + 7, w - 10, 2, edge);
      } else {
        FillBox(canvas, x + 6, y + 15, w - 12, 3, body);
        FillBox(canvas, x + 6, y + 18, w - 12, 1, edge);
      }
    }
}

void DrawScene(SDL_Surface* canvas, const PictureFamily& family, const char* name) {
  int hue = PickNameHue(name);
  // A quiet checker: scenes and tiles sit behind text and windows.
  Rgb light = MakeHueColour(hue, 40, 62), dark = MakeHueColour(hue, 40, 54);
  Rgb border = MakeHueColour(hue, 30, 75);
  Rgb text = Rgb{250, 250, 240};
  int columns = family.width / family.cellWidth;
  int rows = family.height / family.cellHeight;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int x = c * family.cellWidth, y = r * family.cellHeight;
      FillBox(canvas, x, y, family.cellWidth, family.cellHeight, (r + c) % 2 ? dark : light);
      OutlineBox(canvas, x, y, family.cellWidth, family.cellHeight, border);
      DrawCellLabels(canvas, x, y, family.cellWidth, family.cellHeight, name, r * columns + c, text);
    }
  // The file name large across the middle of a picture that is seen whole
  // (not of the small tiles that repeat over the screen).
  int scale = family.width >= 320 ? 4 : 2;
  int labelWidth = MeasureLabel(name, scale);
  if (family.width >= 256 && family.height >= 16 * scale) {
    int x = (family.width - labelWidth) / 2, y = (family.height - 5 * scale) / 2;
    FillBox(canvas, x - 4, y - 4, labelWidth + 8, 6 * scale + 8, Rgb{32, 24, 40});
    DrawLabel(canvas, x, y, name, text, scale);
  }
}

ArtRect ArtRects[ART_RECT_CAPACITY];
int ArtRectCount = 0;

bool WritePicture(const char* graphicFolder, const PictureFamily& family, const char* name) {
  Rgb key = family.magenta ? KEY_MAGENTA : KEY_BLACK;
  SDL_Surface* canvas = CreateCanvas(family.width, family.height, key);
  if (canvas == nullptr) {
    std::fprintf(stderr, "datagen: %s: %s\n", name, SDL_GetError());
    return false;
  }
  if (family.kind == PICTURE_SHEET) DrawSheet(canvas, family, name);
  else if (family.kind == PICTURE_SCENE) DrawScene(canvas, family, name);
  else DrawOverlay(canvas, family, name);
  // Fitted art over the placeholder: the cells the game is known to read get
  // real drawings; any other cell keeps its label.
  if (HasFittedArt(name) && !PaintFittedScene(canvas, name)) PaintFittedArt(canvas, name, key, ArtRects, ArtRectCount);
  if (HasMenuArt(name)) PaintMenuArt(canvas, name);
  PaintSetupPieces(canvas, name);
  DrawPlayArt(canvas, name);
  PaintSceneArt(canvas, name);
  if (std::strcmp(name, "ITF_02") == 0) {
    DrawWindowFrameArt(canvas);
    DrawMiniMapArt(canvas);
  }
  char path[1024];
  bool saved = DrawDigitArt(canvas, name) && BuildFilePath(path, sizeof path, graphicFolder, name, ".bmp") && SaveCanvas(canvas, path);
  SDL_FreeSurface(canvas);
  return saved;
}

}  // namespace

bool WritePictures(const char* dataFolder) {
  char graphicFolder[1024];
  if (!BuildFilePath(graphicFolder, sizeof graphicFolder, dataFolder, "Graphic", "")) return false;
  ArtRectCount = CollectArtRects(ArtRects, ART_RECT_CAPACITY);
  for (const PictureFamily& family : PICTURE_FAMILIES)
    for (int n = family.first; n <= family.last; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, family.name, n);
      if (!WritePicture(graphicFolder, family, name)) return false;
    }
  return WriteFontSheets(graphicFolder);
}
