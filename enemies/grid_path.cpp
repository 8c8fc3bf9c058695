// The rival's way through the cell grid: a pass-based best-first search from
// her cell to the player's, of which only the first step is used. Its exact
// scan order decides her moves, so replays depend on every detail here.
#include "enemies/bosses.h"
#include "enemies/direction.h"
#include "play/field.h"

namespace {

constexpr int CELLS = FIELD_COLUMNS * FIELD_ROWS;
constexpr int32_t SCORE_START = 280;
// Each pass either expands a cell or resets the threshold, so a search ends
// within two passes per cell; the cap only guards the loop itself.
constexpr int MAX_PASSES = 4 * CELLS;
constexpr int32_t NO_MOVE = -1;

struct SearchCell {
    int32_t parent;   // -1 none; 0 reached from above, 1 from the right, 2 from below, 3 from the left
    int32_t score;
    uint8_t open;
    uint8_t closed;
};

bool IsInGrid(int column, int row) {
    return column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS;
}

// Beyond the grid's edge counts as solid, so an edge column's climb needs its
// one inner side free.
bool IsSolidOrOutside(int column, int row) {
    return !IsInGrid(column, row) || SolidCells[row][column] == 1;
}

// She breaks magic blocks on her way, so they do not stop her.
bool IsPassable(int column, int row) {
    return SolidCells[row][column] == 0 || FieldCells[row][column].tile == TILE_MAGIC_BLOCK;
}

int32_t DetourScore(int c, int r, int sc, int sr, int tc, int tr) {
    auto dist = [](int a, int b) { return a > b ? a - b : b - a; };
    return dist(c, sc) + dist(c, tc) + dist(r, sr) + dist(r, tr);
}

struct Search {
    SearchCell cells[CELLS];
    int32_t threshold;
    int32_t expanded;
    int32_t opened;
    int firstColumn, lastColumn, firstRow, lastRow;
};

// The move out of the start along the parent links (the move from a parent
// to its child is the opposite of the code); a second move up turns the
// first into a jump when the cell above the start is free.
int32_t FirstStep(const Search& s, int sc, int sr, int tc, int tr) {
    int32_t first = NO_MOVE, second = NO_MOVE;
    int column = tc, row = tr;
    for (int links = 0; links < CELLS && (column != sc || row != sr); ++links) {
        const int32_t code = s.cells[row * FIELD_COLUMNS + column].parent;
        if (code < 0 || code > 3) break;
        second = first;
        first = (code + 2) % 4;
        static constexpr int dc[4] = {0, 1, 0, -1};
        static constexpr int dr[4] = {-1, 0, 1, 0};
        column += dc[code];
        row += dr[code];
    }
    if (first == NO_MOVE) return 4;
    if (second == DIR_UP && sr >= 1 && SolidCells[sr - 1][sc] == 0) return DIR_UP;
    return first;
}

void OpenCell(Search& s, int c, int r, int32_t parent, int sc, int sr, int tc, int tr) {
    SearchCell& cell = s.cells[r * FIELD_COLUMNS + c];
    cell.open = 1;
    cell.parent = parent;
    cell.score = DetourScore(c, r, sc, sr, tc, tr);
    if (cell.score <= s.threshold) s.threshold = cell.score;
    ++s.opened;
    if (c < s.firstColumn) s.firstColumn = c;
    if (c > s.lastColumn) s.lastColumn = c;
    if (r < s.firstRow) s.firstRow = r;
    if (r > s.lastRow) s.lastRow = r;
}

bool CanOpen(const Search& s, int c, int r, bool above) {
    if (!IsInGrid(c, r) || !IsPassable(c, r)) return false;
    const SearchCell& cell = s.cells[r * FIELD_COLUMNS + c];
    if (cell.open || cell.closed) return false;
    return !(above && IsSolidOrOutside(c - 1, r) && IsSolidOrOutside(c + 1, r));
}

void ExpandCell(Search& s, int c, int r, int sc, int sr, int tc, int tr) {
    s.cells[r * FIELD_COLUMNS + c].closed = 1;
    // Left, right, up, down; the code says where the neighbour came from.
    if (CanOpen(s, c - 1, r, false)) OpenCell(s, c - 1, r, 1, sc, sr, tc, tr);
    if (CanOpen(s, c + 1, r, false)) OpenCell(s, c + 1, r, 3, sc, sr, tc, tr);
    if (CanOpen(s, c, r - 1, true)) OpenCell(s, c, r - 1, 2, sc, sr, tc, tr);
    if (CanOpen(s, c, r + 1, false)) OpenCell(s, c, r + 1, 0, sc, sr, tc, tr);
}

}  // namespace

int32_t FindGridPath(int32_t sc, int32_t sr, int32_t tc, int32_t tr) {
    // A start off the grid has no cell to search from; a target off it is never reached.
    if (!IsInGrid(sc, sr) || !IsInGrid(tc, tr)) return -1;
    Search s;
    for (SearchCell& cell : s.cells) cell = {-1, SCORE_START, 0, 0};
    s.cells[sr * FIELD_COLUMNS + sc].open = 1;
    s.threshold = SCORE_START;
    s.expanded = 0;
    s.opened = 1;
    s.firstColumn = s.lastColumn = sc;
    s.firstRow = s.lastRow = sr;
    int32_t result = -1;

    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        const int lastColumn = s.lastColumn, firstRow = s.firstRow, lastRow = s.lastRow;
        bool any = false;
        for (int c = s.firstColumn; c <= lastColumn; ++c) {
            for (int r = firstRow; r <= lastRow; ++r) {
                const SearchCell& cell = s.cells[r * FIELD_COLUMNS + c];
                if (!cell.open || cell.closed || cell.score > s.threshold) continue;
                ++s.expanded;
                any = true;
                if (c == tc && r == tr) result = FirstStep(s, sc, sr, tc, tr);   // never closed
                else ExpandCell(s, c, r, sc, sr, tc, tr);
            }
        }
        if (!any) s.threshold = SCORE_START;
        if (s.expanded >= s.opened) break;
    }
    return result;
}
