// Text map parser: line by line, one keyword a line, the tile grid after "map".
#include "tools/stagemap/stagemap.h"

#include <iconv.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

// Tile id -> map character; index is the tile id.
constexpr char TILE_CHARS[] = ".#m/^>v<DObXxYyZzPpQqSsHIJK?cC";
// The - 1 leaves out the string's NUL. Adding a tile character without updating the count stops
// the build, which keeps index and tile id in step.
static_assert(sizeof TILE_CHARS - 1 == 30, "one character per tile id");

// State shared by the parsing helpers: the stage being filled, the caller's error buffer and the
// line being read. ParseStageMap raises lineNumber before handling a line, so messages count from
// 1.
struct Parser {
    StageData* stage;
    char* error;
    size_t errorBytes;
    int lineNumber = 0;

    // Returns false in every case, so a caller can report and leave with a single return. In the
    // format attribute, this counts as argument 1, which makes the format string argument 2. A
    // null or zero-sized error buffer drops the message but still fails the parse.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char message[256];
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
        if (error && errorBytes) snprintf(error, errorBytes, "line %d: %s", lineNumber, message);
        return false;
    }
};

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks bring i to the end with nothing collected, and this test keeps an empty
        // word from being added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Base 0 accepts C notation: 0x10 is 16 and 010 is 8. The whole word must be a number, so 12a is
// refused, and out is written only on success.
bool ToNumber(const std::string& word, long low, long high, long* out) {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// Reads count numbers after the keyword into out (bytes 0..255 unless told).
bool Numbers(Parser& p, const std::vector<std::string>& w, size_t minCount, size_t maxCount,
             long* out, long low = 0, long high = 255) {
    // w[0] is the keyword, so w must not be empty. The caller's out array needs room for maxCount
    // values; entries beyond those given stay unset.
    size_t n = w.size() - 1;
    if (n < minCount || n > maxCount)
        return p.Fail("'%s' takes %zu to %zu numbers", w[0].c_str(), minCount, maxCount);
    for (size_t i = 0; i < n; ++i)
        if (!ToNumber(w[i + 1], low, high, &out[i]))
            return p.Fail("'%s': bad number '%s'", w[0].c_str(), w[i + 1].c_str());
    return true;
}

// A UTF-8 text as Shift-JIS into a fixed field, at most fieldBytes - 1 bytes and a NUL.
bool PutText(Parser& p, const std::string& utf8, char* field, size_t fieldBytes) {
    // Clearing the whole field first supplies the terminating zeros, since the copy at the end
    // brings none. It also leaves the field blank if the conversion fails.
    std::memset(field, 0, fieldBytes);
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return p.Fail("no Shift-JIS converter");
    std::string in = utf8;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char out[256] = {};
    char* outPtr = out;
    size_t outLeft = sizeof out - 1;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // iconv reports -1 for malformed UTF-8, for a character it cannot convert and for output that
    // overruns the 255 bytes offered.
    if (rc == static_cast<size_t>(-1)) return p.Fail("text is not convertible to Shift-JIS");
    size_t length = static_cast<size_t>(outPtr - out);
    // Length is counted in converted bytes, not characters, and at least two zero bytes remain at
    // the end: a 32-byte field takes 30 bytes, or 15 two-byte characters.
    if (length > fieldBytes - 2) return p.Fail("text longer than %zu bytes", fieldBytes - 2);
    std::memcpy(field, out, length);
    return true;
}

// The keyword is the line's first word, so the first match is the keyword itself even if the text
// repeats it. Blanks inside the text survive, which joining the split words would lose.
std::string RestOfLine(const std::string& line, const std::string& keyword) {
    size_t at = line.find(keyword) + keyword.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = line.size();
    while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(at, end - at);
}

// Gives the first slot not marked used, or nullptr when all N are taken; callers turn that into an
// error naming the limit.
template <typename Slot, size_t N>
Slot* FreeSlot(Slot (&slots)[N]) {
    for (Slot& s : slots)
        if (s.used != 1) return &s;
    return nullptr;
}

// Words and numbers may be mixed, and their bits are combined with OR. No words at all gives 0,
// and a later restrict line replaces an earlier one instead of adding to it. The header changes
// only once every word is accepted.
bool ParseRestriction(Parser& p, const std::vector<std::string>& w) {
    uint8_t bits = 0;
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string& v = w[i];
        long n;
        if (v == "jump") bits |= RESTRICT_NO_JUMP;
        else if (v == "block") bits |= RESTRICT_NO_BLOCK;
        else if (v == "skill") bits |= RESTRICT_NO_SKILL;
        else if (v == "attack") bits |= RESTRICT_NO_ATTACK;
        else if (ToNumber(v, 0, 255, &n)) bits |= static_cast<uint8_t>(n);
        else return p.Fail("unknown restriction '%s'", v.c_str());
    }
    p.stage->header.restrictions = bits;
    return true;
}

bool ParseMapRow(Parser& p, const std::string& line, int row, bool starts[2]) {
    // The row arrives unstripped, so a trailing blank or comment counts towards the length and
    // fails it.
    if (line.size() != STAGE_COLUMNS) return p.Fail("map row %d has %zu characters, not 20", row, line.size());
    for (int c = 0; c < STAGE_COLUMNS; ++c) {
        char ch = line[c];
        int tile;
        if (ch == '1' || ch == '2') {   // a player's start on an empty cell
            int player = ch - '1';
            // starts lasts across all rows, so a repeat is caught anywhere in the grid. The start1
            // and start2 keywords do not touch it: whichever comes later in the file, keyword or
            // grid digit, sets the position.
            if (starts[player]) return p.Fail("start %c given twice", ch);
            starts[player] = true;
            p.stage->header.startX[player] = static_cast<uint8_t>(c);
            p.stage->header.startY[player] = static_cast<uint8_t>(row);
            tile = 0;
        } else {
            tile = StageMapTileFromChar(ch);
            if (tile < 0) return p.Fail("unknown tile character '%c'", ch);
        }
        // Cells are stored row by row: with 20 columns, row 2, column 5 is cell 45.
        p.stage->blockLayer.cells[row * STAGE_COLUMNS + c] = static_cast<uint8_t>(tile);
    }
    return true;
}

// Handles one keyword line outside the grid; w must hold at least the keyword. Numbers checks
// ranges before anything is stored, so the narrowing casts lose nothing. Lines take effect in file
// order, and a repeated setting overwrites the earlier one.
bool ParseLine(Parser& p, const std::string& line, const std::vector<std::string>& w) {
    const std::string& key = w[0];
    StageHeader& h = p.stage->header;
    // Must hold the longest number list, which is the ten of generator.
    long v[11];
    if (key == "name") return PutText(p, RestOfLine(line, key), h.name, sizeof h.name);
    if (key == "author") return PutText(p, RestOfLine(line, key), h.author, sizeof h.author);
    if (key == "set") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.backgroundSet = static_cast<uint8_t>(v[0]);
    } else if (key == "bgm") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.bgm = static_cast<uint8_t>(v[0]);
    } else if (key == "start1" || key == "start2") {
        if (!Numbers(p, w, 2, 2, v)) return false;
        int player = key == "start1" ? 0 : 1;
        h.startX[player] = static_cast<uint8_t>(v[0]);
        h.startY[player] = static_cast<uint8_t>(v[1]);
    } else if (key == "time") {
        if (!Numbers(p, w, 1, 1, v, INT32_MIN, INT32_MAX)) return false;
        h.targetTime = static_cast<int32_t>(v[0]);
    } else if (key == "excellent") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.excellentConditions = static_cast<uint8_t>(v[0]);
    } else if (key == "regrowth") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.bombRegrowth = static_cast<uint8_t>(v[0]);
    } else if (key == "hidebosslife") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.hideBossLife = static_cast<uint8_t>(v[0]);
    } else if (key == "restrict") {
        return ParseRestriction(p, w);
    } else if (key == "forced") {
        if (!Numbers(p, w, 4, 4, v)) return false;
        for (int i = 0; i < 4; ++i) h.forcedSkills[i] = static_cast<uint8_t>(v[i]);
    } else if (key == "reward") {
        if (!Numbers(p, w, 1, 1, v, INT32_MIN, INT32_MAX)) return false;
        h.reward = static_cast<int32_t>(v[0]);
    } else if (key == "combat") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        h.combatRules = static_cast<uint8_t>(v[0]);
    } else if (key == "background") {
        if (!Numbers(p, w, 1, 1, v)) return false;
        // Fills the entire layer, so bgcell lines have to follow this one or they are wiped.
        std::memset(p.stage->backgroundLayer.cells, static_cast<int>(v[0]), STAGE_LAYER_BYTES);
    } else if (key == "cell" || key == "bgcell") {
        if (!Numbers(p, w, 3, 3, v)) return false;
        // Only the upper bounds need a test, because Numbers already refused negatives.
        if (v[0] >= STAGE_COLUMNS || v[1] >= STAGE_ROWS) return p.Fail("cell outside the field");
        StageLayer& layer = key == "cell" ? p.stage->blockLayer : p.stage->backgroundLayer;
        // A cell line after the grid changes one tile of it; one before the grid is overwritten
        // when the rows are read.
        layer.cells[v[1] * STAGE_COLUMNS + v[0]] = static_cast<uint8_t>(v[2]);
    } else if (key == "enemy") {
        if (!Numbers(p, w, 4, 7, v)) return false;
        EnemyPlacement* e = FreeSlot(p.stage->enemies);
        if (!e) return p.Fail("more than 128 enemies");
        long opt[3] = {0, 0, 0};
        // Copies just the optional numbers that were given, as the rest of v is unset. With five
        // numbers w has six words, so i takes only the value 4 and the last two options stay 0.
        for (size_t i = 4; i < w.size() - 1; ++i) opt[i - 4] = v[i];
        *e = EnemyPlacement{1, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]),
                            uint8_t(opt[0]), uint8_t(opt[1]), uint8_t(opt[2])};
    } else if (key == "item") {
        if (!Numbers(p, w, 3, 4, v)) return false;
        ItemPlacement* it = FreeSlot(p.stage->items);
        if (!it) return p.Fail("more than 128 items");
        *it = ItemPlacement{1, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]),
                            uint8_t(w.size() > 4 ? v[3] : 0)};
    } else if (key == "generator") {
        if (!Numbers(p, w, 10, 10, v)) return false;
        GeneratorPlacement* g = FreeSlot(p.stage->generators);
        if (!g) return p.Fail("more than 16 generators");
        *g = GeneratorPlacement{1, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]),
                                uint8_t(v[4]), uint8_t(v[5]), uint8_t(v[6]), uint8_t(v[7]),
                                uint8_t(v[8]), uint8_t(v[9])};
    } else if (key == "backdrop") {
        // The optional fourth number falls back to 32 here, not to 0 as for an item. More than
        // four words, keyword included, means it was given.
        if (!Numbers(p, w, 3, 4, v)) return false;
        BackgroundObjectPlacement* b = FreeSlot(p.stage->backgroundObjects);
        if (!b) return p.Fail("more than 128 backdrops");
        *b = BackgroundObjectPlacement{1, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]),
                                       uint8_t(w.size() > 4 ? v[3] : 32)};
    } else {
        return p.Fail("unknown keyword '%s'", key.c_str());
    }
    return true;
}

}  // namespace

char StageMapTileChar(int tile) {
    if (tile < 0 || tile >= static_cast<int>(sizeof TILE_CHARS) - 1) return '\0';
    return TILE_CHARS[tile];
}

int StageMapTileFromChar(char ch) {
    // strchr also matches the string's own terminator, so without this test a NUL would come back
    // as tile 30.
    if (ch == ' ' || ch == '\0') return -1;
    const char* at = std::strchr(TILE_CHARS, ch);
    return at ? static_cast<int>(at - TILE_CHARS) : -1;
}

// Resets the stage, then feeds each line to ParseMapRow or ParseLine depending on mapRow. Settings
// the text omits keep their reset values. After a failure, out holds whatever was parsed up to
// that point.
bool ParseStageMap(const char* text, StageData* out, char* error, size_t errorBytes) {
    ResetStageData(out);
    Parser p{out, error, errorBytes};
    int mapRow = -1;   // -1 before "map", 0..13 inside it, 14 once done
    bool starts[2] = {false, false};
    const char* at = text;
    while (*at) {
        const char* end = std::strchr(at, '\n');
        if (!end) end = at + std::strlen(at);
        std::string line(at, end);
        // A last line without a newline leaves at on the NUL, which ends the loop.
        at = *end ? end + 1 : end;
        ++p.lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Grid rows are taken before comments are stripped and blank lines skipped, since # is a
        // tile there and an empty line must count as a bad row. After row 13 mapRow becomes 14,
        // and keywords are read again.
        if (mapRow >= 0 && mapRow < STAGE_ROWS) {
            if (!ParseMapRow(p, line, mapRow, starts)) return false;
            ++mapRow;
            continue;
        }
        size_t hash = line.find('#');
        // '#' is a wall inside the grid; elsewhere it starts a comment.
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> words = SplitWords(line);
        if (words.empty()) continue;
        if (words[0] == "map") {
            if (mapRow >= 0) return p.Fail("a second map");
            mapRow = 0;
            continue;
        }
        if (!ParseLine(p, line, words)) return false;
    }
    if (mapRow < 0) return p.Fail("no map");
    // mapRow equals the number of rows read, so text ending after nine rows reports 9.
    if (mapRow < STAGE_ROWS) return p.Fail("the map has %d rows, not 14", mapRow);
    return true;
}

bool LoadStageMapFile(const char* path, StageData* out, char* error, size_t errorBytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (error && errorBytes) snprintf(error, errorBytes, "%s: cannot open", path);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    char message[256] = {};
    if (!ParseStageMap(text.c_str(), out, message, sizeof message)) {
        if (error && errorBytes) snprintf(error, errorBytes, "%s: %s", path, message);
        return false;
    }
    return true;
}

// SaveStageFile takes only a path and works from the current stage, so the given stage is swapped
// in for the call. The previous one is put back whether or not the save succeeded.
FileResult WriteStageMapStage(const StageData& stage, const char* stagePath) {
    StageData saved;
    CopyCurrentStage(&saved);
    SetCurrentStage(stage);
    FileResult result = SaveStageFile(stagePath);
    SetCurrentStage(saved);
    return result;
}

// Builds the file image in memory and leaves the current stage alone, unlike WriteStageMapStage.
// Every failure, from opening to finishing, is reported as FILE_CANNOT_CREATE.
FileResult WriteOfficialStageFile(const StageData& stage, const char* stagePath) {
    uint8_t image[STAGE_FILE_BYTES] = {};
    std::memcpy(image, OFFICIAL_STAGE_SIGNATURE, std::strlen(OFFICIAL_STAGE_SIGNATURE) + 1);
    // Stage data starts at the fixed offset SIGNATURE_BYTES, however short the signature text is;
    // the gap stays zero from the initializer.
    EncodeStageData(stage, image + SIGNATURE_BYTES);
    int handle = BeginFileWrite(stagePath);
    if (handle == 0) return FILE_CANNOT_CREATE;
    if (!WriteFileData(handle, image, sizeof image)) {
        // A failed write ends in an abort, so EndFileWrite is reached only with the full image
        // written.
        AbortFileWrite(handle);
        return FILE_CANNOT_CREATE;
    }
    return EndFileWrite(handle) == 1 ? FILE_OK : FILE_CANNOT_CREATE;
}

// Loads and writes in one call, always through WriteStageMapStage. The error text comes from the
// loader or, if writing fails, from here with the output path.
bool ConvertStageMapFile(const char* textPath, const char* stagePath, char* error, size_t errorBytes) {
    StageData stage;
    if (!LoadStageMapFile(textPath, &stage, error, errorBytes)) return false;
    if (WriteStageMapStage(stage, stagePath) != FILE_OK) {
        if (error && errorBytes) snprintf(error, errorBytes, "%s: cannot write", stagePath);
        return false;
    }
    return true;
}
