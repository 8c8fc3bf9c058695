// The contact sheet: every graphic slot's picture shrunk into a labelled box,
// then the play screen's sheets at full size, written as one PNG beside the
// data folder so art problems are seen at a glance. Transparent pixels show
// as a grey checker.
#include <cstdio>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "shell/graphics.h"
#include "tools/datagen/art_paint.h"

namespace {

// Builds one tall overview picture in two parts: a grid of shrunken slot pictures, then a column
// of chosen sheets at full size. WriteContactSheet first loads the full-size sheets just to add up
// the height, then creates the canvas and loads each picture again to place it. Every picture is
// converted to RGB24 on loading, which the pixel copying needs, and is freed after use. The
// finished canvas is encoded as PNG by hand, with zlib for the compression and a local checksum
// for the chunks.
constexpr int BOX = 300;        // each slot's picture fits this square
// Height of the strip above each picture; scale 2 text with its shadow takes 12 of these pixels.
constexpr int LABEL = 14;
constexpr int COLUMNS = 6;
constexpr int SHEET_WIDTH = COLUMNS * (BOX + 8) + 8;

const char* const FULL_SIZE[] = {"BLOCK", "SWITCH", "BG_01", "CHR_01", "SCHR_03", "ITEM", "EFT_01",
                                 "ENV_01", "ENE_02", "ITF_01", "ITF_02"};

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    // The table is built on the first call. Entry 1 is non-zero once built, so it serves as the
    // marker; entry 0 is zero even then.
    if (table[1] == 0)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    // Inverting on entry and exit lets a previous result be passed as crc to continue over more
    // data.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG stores its numbers with the high byte first: 300 becomes 0, 0, 1, 44.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts only the data, while the checksum also covers the four type letters, which
    // is why start is taken after the length is written.
    PutBig32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc(out.data() + start, out.size() - start));
}

// A PNG of the 24-bit canvas, deflated by zlib.
bool SavePng(SDL_Surface* canvas, const char* path) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(canvas->h) * (canvas->w * 3 + 1));
    for (int y = 0; y < canvas->h; ++y) {
        // Each PNG row begins with a filter byte; 0 means the row is stored unfiltered. Copying w
        // * 3 bytes leaves out any padding that pitch adds.
        raw.push_back(0);
        const uint8_t* row = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch;
        raw.insert(raw.end(), row, row + canvas->w * 3);
    }
    // compressBound gives the worst-case size. compress2 then overwrites packed with the real one,
    // and the buffer is cut to that.
    uLongf packed = compressBound(raw.size());
    std::vector<uint8_t> z(packed);
    if (compress2(z.data(), &packed, raw.data(), raw.size(), 6) != Z_OK) return false;
    z.resize(packed);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(canvas->w));
    PutBig32(header, static_cast<uint32_t>(canvas->h));
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods,
    // and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the condition so the file is closed even after a short write; it can
    // also report a failure while flushing.
    return std::fclose(file) == 0 && ok;
}

SDL_Surface* LoadPicture(const char* dataFolder, const char* name) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/Graphic/%s.bmp", dataFolder, name);
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (loaded == nullptr) return nullptr;
    // The readers here assume three bytes per pixel, whatever depth the BMP has. The caller frees
    // the result; null means it could not be loaded or converted.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    return rgb;
}

// Copies the picture into (x, y) shrunk by `shrink` (nearest pixel), the key
// colour as a checker.
void Place(SDL_Surface* sheet, SDL_Surface* picture, int x, int y, int shrink, Rgb key) {
    // shrink must be at least 1, or the loops would never advance past the picture's edge.
    for (int py = 0; py * shrink < picture->h; ++py)
        for (int px = 0; px * shrink < picture->w; ++px) {
            Rgb c = ReadPixel(picture, px * shrink, py * shrink);
            if (c.r == key.r && c.g == key.g && c.b == key.b)
                c = ((x + px) / 8 + (y + py) / 8) % 2 ? Rgb{96, 96, 104} : Rgb{128, 128, 136};
            PutPixel(sheet, x + px, y + py, c);
        }
}

Rgb KeyOf(const char* name) {
    // Only the first background set and the scenes without the flag key on black.
    static const char* const BLACK[] = {"BG_", "SUR_", "EDL_", "QUE_", "TIL_", "EBG_", "SUM_", "GAL_", "FAD_"};
    for (const char* prefix : BLACK)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return KEY_BLACK;
    return KEY_MAGENTA;
}

}  // namespace

bool WriteContactSheet(const char* buildFolder, const char* dataFolder) {
    // Rounds up so a partly filled last row still gets its space.
    int rows = (GRAPHIC_LOADED_SLOT_COUNT + COLUMNS - 1) / COLUMNS;
    int height = rows * (BOX + LABEL + 8) + 8;
    for (const char* name : FULL_SIZE) {
        SDL_Surface* p = LoadPicture(dataFolder, name);
        // A missing sheet adds no height, matching the later loop, which skips it as well.
        // SDL_FreeSurface accepts null.
        if (p != nullptr) height += p->h + LABEL + 8;
        SDL_FreeSurface(p);
    }
    SDL_Surface* sheet = CreateCanvas(SHEET_WIDTH, height, Rgb{40, 40, 48});
    if (sheet == nullptr) return false;
    for (int slot = 0; slot < GRAPHIC_LOADED_SLOT_COUNT; ++slot) {
        SlotFileName files[SLOT_FILE_CAPACITY];
        int x = 8 + (slot % COLUMNS) * (BOX + 8), y = 8 + (slot / COLUMNS) * (BOX + LABEL + 8);
        char label[48];
        // A slot with no files leaves its box empty, so the other slots keep their places. Where a
        // slot has several files, only the first is shown.
        if (ListSlotFiles(slot, files, SLOT_FILE_CAPACITY) == 0) continue;
        SDL_Surface* p = LoadPicture(dataFolder, files[0].name);
        std::snprintf(label, sizeof label, "%d %s", slot, files[0].name);
        DrawLabel(sheet, x, y, label, Rgb{250, 250, 240}, 2);
        // The label is already drawn, so a picture that failed to load shows as a name over an
        // empty box.
        if (p == nullptr) continue;
        int longest = p->w > p->h ? p->w : p->h;
        // Rounding the factor up guarantees the longer side fits: 640 gives 939 / 300 = 3 and
        // about 214 pixels, while 300 or less stays at 1.
        Place(sheet, p, x, y + LABEL, (longest + BOX - 1) / BOX, KeyOf(files[0].name));
        SDL_FreeSurface(p);
    }
    int y = 8 + rows * (BOX + LABEL + 8);
    for (const char* name : FULL_SIZE) {
        SDL_Surface* p = LoadPicture(dataFolder, name);
        if (p == nullptr) continue;
        DrawLabel(sheet, 8, y, name, Rgb{250, 250, 240}, 2);
        Place(sheet, p, 8, y + LABEL, 1, KeyOf(name));
        y += p->h + LABEL + 8;
        SDL_FreeSurface(p);
    }
    char path[1024];
    // The PNG is written only if the path could be built; the sheet is freed in either case.
    bool ok = BuildFilePath(path, sizeof path, buildFolder, "contact_sheet", ".png") && SavePng(sheet, path);
    SDL_FreeSurface(sheet);
    if (!ok) std::fprintf(stderr, "datagen: cannot write the contact sheet\n");
    return ok;
}
