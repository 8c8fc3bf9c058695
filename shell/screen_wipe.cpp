// The wipe: the old screen, frozen as a picture, is covered tile by tile by a
// full-screen fade picture, the screen switches while covered, and the new
// screen is uncovered tile by tile. Each wipe covers for 40 frames, holds one
// frame and uncovers for 40.
#include "shell/screen_wipe.h"

#include "frontend/notices.h"
#include "frontend/talk_stories.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

// Runs the change from one screen to the next as a small state machine. BeginScreenTransition
// resets the tiles, picks a pattern and a fade picture and sets the phase; StepScreenTransition
// then moves the shared level up to 40, switches ScreenMode, and moves the level back to 0.
// DrawWipe compares that level with each tile's pattern value to decide which tiles move, and
// keeps their progress in TransitionTiles. The level and the tiles must therefore advance
// together, one step per frame.
int32_t TransitionState;
int32_t TransitionStyle;
int32_t TransitionLevel;
int32_t TransitionDelayCounter;
int32_t TransitionHoldCounter;
int32_t TransitionTargetScreen;
TransitionTile TransitionTiles[WIPE_COLUMNS][WIPE_ROWS];

// A step of 1 gives the latest tiles just enough frames. A tile with pattern value 32 moves at
// levels 32 to 40, nine frames of 10 degrees, and so ends flat at 0. A step of 2 would give it
// five frames and leave it at 40 degrees when the hold begins.
const WipeTiming WipeParams[WIPE_STYLE_COUNT] = {
    {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
};

// ---- The five tile patterns -------------------------------------------------------

// The emblem of style 4: its tiles turn in from the top, the rest from the bottom.
static constexpr const char* WipeEmblem[WIPE_ROWS] = {
    "................................",
    "................XXX.....XXX.....",
    "................XXXXXX.XXXX.....",
    "................XXXXXXXXXXX.....",
    "..................XXXXXXXX......",
    ".....................XXXX.......",
    "..............XXXX....XXXX......",
    "............XXXXXXXX...XXX......",
    "...........XXXXXXXXXX..XXX......",
    "...........XXXXXXXXXX..XXXX.....",
    "..........XXXXXXXXXXXX..XXX.....",
    "..........XXXXXXXXXXXX..XXX.....",
    ".....XXX..XXXXXXXXXXXX..XXX.....",
    ".....XXX..XXXXXXXXXXXX..XXX.....",
    ".....XXXX..XXXXXXXXXX..XXXX.....",
    "......XXX..XXXXXXXXXX..XXX......",
    "......XXX...XXXXXXXX...XXX......",
    "......XXXX....XXXX....XXXX......",
    ".......XXXX..........XXXX.......",
    "......XXXXXXXX....XXXXXX........",
    ".....XXXXXXXXXXXXXXXXXX.........",
    ".....XXXX.XXXXXXXXXXXX..........",
    ".....XXX.....XXXXXX.............",
    "................................",
};

static constexpr int SpiralBlock[4][4] = {
    {0, 1, 2, 3}, {11, 12, 13, 4}, {10, 15, 14, 5}, {9, 8, 7, 6}};

// Gives the level at which the tile in row j, column i starts to turn. Results must stay within
// 0..32: a tile needs nine frames to turn and the level stops at 40, so a higher value would not
// finish covering, and a negative one would not finish uncovering.
static constexpr int WipePatternAt(int style, int j, int i) {
    switch (style) {
    case 0:   // alternating sweeps
        return j % 2 == 0 ? i + 1 : 32 - i;
    case 1: {   // interleaved diagonals
        // The right half is folded onto the left without changing whether the column is odd or
        // even, so both halves meet in the same pattern. Column 16 folds to 14 and column 17 to
        // 15; even results run down the rows and odd ones run up.
        int folded = i < 16 ? i : (i % 2 == 0 ? 30 - i : 32 - i);
        int k = folded / 2;
        return folded % 2 == 0 ? j + k : 23 - j + k;
    }
    case 2:   // spirals, alternating like a chequerboard
        // Every second block starts 15 levels later, just as its neighbours reach the centre of
        // their spiral at 15.
        return SpiralBlock[j % 4][i % 4] + ((i / 4 + j / 4) % 2 == 1 ? 15 : 0);
    case 3: {   // interleaved columns
        // Each row uses every level from 0 to 31 once. In an even row the even columns take 0 to
        // 15 from the left, and the odd ones take 16 to 31 from the right.
        int k = i / 2;
        if (j % 2 == 0) return i % 2 == 0 ? k : 31 - k;
        return i % 2 == 0 ? 16 + k : 15 - k;
    }
    default:   // the emblem
        return WipeEmblem[j][i] == 'X' ? j : 23 - j;
    }
}

struct WipePatternTable {
    int8_t cells[WIPE_STYLE_COUNT][WIPE_ROWS][WIPE_COLUMNS];
};

static constexpr WipePatternTable BuildWipePatterns() {
    WipePatternTable table{};
    for (int s = 0; s < WIPE_STYLE_COUNT; s++)
        for (int j = 0; j < WIPE_ROWS; j++)
            for (int i = 0; i < WIPE_COLUMNS; i++)
                table.cells[s][j][i] = static_cast<int8_t>(WipePatternAt(s, j, i));
    return table;
}

static constexpr WipePatternTable WipePatternCells = BuildWipePatterns();
// Indexed by row and then column, while TransitionTiles is indexed by column and then row.
// Swapping the two would read outside the rows, as there are 32 columns but 24 rows.
const int8_t (&WipePatterns)[WIPE_STYLE_COUNT][WIPE_ROWS][WIPE_COLUMNS] = WipePatternCells.cells;

// ---- Fade pictures --------------------------------------------------------------------

const char* const FadePictureFiles[FADE_PICTURE_COUNT] = {
    "Data\\Graphic\\FAD_08.bmp", "Data\\Graphic\\FAD_01.bmp", "Data\\Graphic\\FAD_02.bmp",
    "Data\\Graphic\\FAD_04.bmp", "Data\\Graphic\\FAD_05.bmp", "Data\\Graphic\\FAD_03.bmp",
    "Data\\Graphic\\FAD_06.bmp", "Data\\Graphic\\FAD_07.bmp", "Data\\Graphic\\GAL_01.bmp",
    "Data\\Graphic\\GAL_02.bmp", "Data\\Graphic\\GAL_03.bmp", "Data\\Graphic\\GAL_04.bmp",
    "Data\\Graphic\\GAL_05.bmp", "Data\\Graphic\\GAL_06.bmp", "Data\\Graphic\\GAL_07.bmp",
    "Data\\Graphic\\GAL_10.bmp", "Data\\Graphic\\GAL_11.bmp", "Data\\Graphic\\GAL_12.bmp",
    "Data\\Graphic\\GAL_13.bmp", "Data\\Graphic\\GAL_14.bmp",
};

// The quest whose clear opens fade pictures 1-7, and the art item that opens
// pictures 8-19.
static constexpr int FadePictureQuest[8] = {-1, 0, 1, 2, 3, 5, 6, 6};
// Both tables share their index with FadePictureFiles, so a new picture needs its entry at the
// same place in each. The -1 entries are not used as an index, because IsFadePictureUnlocked
// answers for picture 0 first and sends 1 to 7 to the quest table.
static constexpr int FadePictureArt[FADE_PICTURE_COUNT] = {
    -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13,
};

bool IsFadePictureUnlocked(int index) {
    if (index == 0) return true;
    if (index < 0 || index >= FADE_PICTURE_COUNT) return false;
    if (index < 8) {
        const int q = FadePictureQuest[index];
        return QuestClearRecords[0][q].cleared == 1 || QuestClearRecords[1][q].cleared == 1;
    }
    return ItemStates[CATEGORY_ART][FadePictureArt[index]].owned >= 1;
}

// Redrawn until an open picture comes up; picture 0 always is, and after a
// bounded number of draws it is taken.
static int PickFadePicture() {
    // Drawing again, instead of moving on to the next open picture, avoids favouring a picture
    // that follows a run of locked ones.
    for (int tries = 0; tries < 1000; ++tries) {
        const int index = GetRandom(FADE_PICTURE_COUNT - 1);
        if (IsFadePictureUnlocked(index)) return index;
    }
    return 0;
}

// ---- The wipe ------------------------------------------------------------------------------

void BeginScreenTransition(int32_t ignored, int32_t phase, int32_t target) {
    (void)ignored;
    // The tiles start where the phase expects them: edge-on and invisible for covering, flat and
    // opaque for uncovering. Starting a wipe while another runs drops the earlier one along with
    // its target.
    for (auto& column : TransitionTiles) {
        for (TransitionTile& tile : column) {
            if (phase == TRANSITION_COVER) {
                tile.angle = 90;
                tile.alpha = 0;
            } else if (phase == TRANSITION_UNCOVER) {
                tile.angle = 0;
                tile.alpha = 255;
            }
        }
    }
    TransitionStyle = GetRandom(WIPE_STYLE_COUNT - 1);
    TransitionState = phase;
    TransitionTargetScreen = target;
    TransitionLevel = phase == TRANSITION_COVER ? 0 : WIPE_LEVEL_COVERED;
    TransitionDelayCounter = 0;
    TransitionHoldCounter = 0;
    // The old screen must already be drawn when this runs, because this copy is what the covering
    // tiles are laid over.
    CopyScreenToGraphic(0, 0, 640, 480, GraphicSlots[GRAPHIC_SCREEN_COPY]);
    LoadGraphicSlot(GRAPHIC_FADE, FadePictureFiles[PickFadePicture()], 0);
}

static int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// covering / uncovering say which way the tiles move this frame.
static void DrawWipe(bool covering, bool uncovering) {
    int style = Clamp(TransitionStyle, 0, WIPE_STYLE_COUNT - 1);
    int fade = GraphicSlots[GRAPHIC_FADE];
    if (covering) DrawGraphic(0, 0, GraphicSlots[GRAPHIC_SCREEN_COPY], 0);
    for (int i = 0; i < WIPE_COLUMNS; i++) {
        for (int j = 0; j < WIPE_ROWS; j++) {
            int p = WipePatterns[style][j][i];
            TransitionTile& tile = TransitionTiles[i][j];
            // A tile keeps moving on every frame after its level is reached, until the clamps stop
            // it. It is fully opaque after seven frames (7 x 40 is over 255) but needs nine to
            // turn from 90 degrees to 0.
            if (covering && TransitionLevel >= p) {
                tile.alpha = Clamp(tile.alpha + 40, 0, 255);
                tile.angle = Clamp(tile.angle - 10, 0, 90);
            } else if (uncovering && TransitionLevel <= p + 8) {
                tile.alpha = Clamp(tile.alpha - 40, 0, 255);
                tile.angle = Clamp(tile.angle + 10, 0, 90);
            }
            // The piece is a handle made for this one draw. Without the delete below, each frame
            // would leave 32 x 24 = 768 of them behind.
            int piece = MakeSubGraphic(WIPE_TILE_SIZE * i, WIPE_TILE_SIZE * j, WIPE_TILE_SIZE,
                                       WIPE_TILE_SIZE, fade);
            SetBlendMode(BLEND_ALPHA, tile.alpha);
            DrawGraphicRotated(WIPE_TILE_SIZE * i + 10, WIPE_TILE_SIZE * j + 10, 1.0,
                               tile.angle * 3.141592653 / 180, piece, 0, 0);
            DeleteGraphic(piece);
            SetBlendMode(BLEND_NONE, 0);
        }
    }
}

// This moves the tiles as well as drawing them, so calling it in the same frame as
// StepScreenTransition advances them twice while the level moves once.
void DrawScreenTransition() {
    DrawWipe(TransitionState == TRANSITION_COVER, TransitionState == TRANSITION_UNCOVER);
}

void StepScreenTransition() {
    int style = Clamp(TransitionStyle, 0, WIPE_STYLE_COUNT - 1);
    const WipeTiming& timing = WipeParams[style];
    switch (TransitionState) {
    case TRANSITION_COVER:
        StopSoundHandle(SoundSlots[SOUND_BGM]);
        if (TransitionDelayCounter >= timing.delay)
            TransitionLevel += timing.step;
        else
            TransitionDelayCounter++;
        if (TransitionLevel >= WIPE_LEVEL_COVERED) {
            TransitionLevel = WIPE_LEVEL_COVERED;
            TransitionState = TRANSITION_HOLD;
        }
        // Still covering on the frame the level reaches 40, so that frame shows
        // the whole fade picture.
        DrawWipe(true, false);
        break;
    case TRANSITION_HOLD:
        if (TransitionHoldCounter >= timing.hold) {
            // The switch and its loading happen while the fade picture fills the screen.
            // ScreenMode is set first because the music is chosen from it. This frame still shows
            // the whole picture; the tiles begin to leave on the next one, at level 39.
            ScreenMode = TransitionTargetScreen;
            PlayScreenBgm(ScreenMode);
            SetFrameRate(40);
            CheckShopUnlocks();
            StartNewQuestNotice();
            ScanTalkStoryUnlocks();
            LoadCharacterGraphics();
            TransitionState = TRANSITION_UNCOVER;
        } else {
            TransitionHoldCounter++;
        }
        DrawGraphic(0, 0, GraphicSlots[GRAPHIC_FADE], 0);
        break;
    case TRANSITION_UNCOVER:
        // The delay is not applied on the way back, so uncovering starts at once.
        TransitionLevel -= timing.step;
        if (TransitionLevel <= 0) {
            TransitionLevel = 0;
            TransitionState = TRANSITION_NONE;
        }
        DrawWipe(false, true);   // as when covering, the last frame still moves the tiles
        break;
    default:
        break;
    }
}

void PlayScreenBgm(int32_t screen) {
    int track;
    switch (screen) {
    case SCREEN_TITLE:
    case SCREEN_MAIN_MENU:
        track = BGM_ZERIN;
        break;
    case SCREEN_OPENING:
        track = BGM_TITLE;
        break;
    case SCREEN_STAGE_SELECT:
    case SCREEN_SURVIVAL_SELECT:
    case SCREEN_ITEM_SHOP:
    case SCREEN_QUEST_SELECT:
    case SCREEN_BATTLE_SETTINGS:
    case SCREEN_ENDLESS_SELECT:
        track = BGM_MENU;
        break;
    case SCREEN_RESULTS:
    case SCREEN_QUEST_FAILED:
    case SCREEN_MUSEUM:
        track = BGM_KAIWA;
        break;
    case SCREEN_SPECIAL_QUEST_SELECT:
        track = BGM_QUEEN;
        break;
    default:
        return;   // play, the editor, scenes and the ending start their own music
    }
    // The track is loaded afresh even if the last screen used the same one, so its music starts
    // over. Screens that return above leave the music slot as it was.
    LoadBgmTrack(track);
    StartBgmLoop();
}
