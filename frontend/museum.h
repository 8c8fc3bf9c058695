// The museum: the player's records, the art gallery, the replay player, the
// talk stories, the two control-settings pages and the window switch.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"   // TALK_STORY_COUNT

enum MuseumItem : int32_t {
    MUSEUM_RECORDS = 0,
    MUSEUM_GALLERY = 1,
    MUSEUM_REPLAYS = 2,
    MUSEUM_TALK_STORIES = 3,
    MUSEUM_KEY_CONFIG = 4,
    MUSEUM_PAD_CONFIG = 5,
    MUSEUM_SCREEN_MODE = 6,
};
constexpr int32_t MUSEUM_ITEM_COUNT = 7;
constexpr int32_t GALLERY_PICTURE_COUNT = 16;
constexpr int32_t TALK_LINE_COUNT = 20;
constexpr int32_t RANK_TITLE_COUNT = 10;

enum TalkEvent : uint8_t {
    TALK_EVENT_NONE = 0,
    TALK_EVENT_SOUND = 1,       // SOUND_SE_WING when the line comes up
    TALK_EVENT_HOURGLASS = 2,   // one hourglass, the first time the story is read through
};

struct TalkLine {
    uint8_t face;      // FacePortraits index; 255 on the end line
    uint8_t event;     // TalkEvent
    uint8_t picture;   // talk picture 0-11, 255 none
    uint8_t pad;
    const char* text;  // "↓" breaks the line, at most three lines; "ＥＮＤ" ends the story
};

extern const char* const MuseumItemLabels[MUSEUM_ITEM_COUNT];
extern const char RankTitles[RANK_TITLE_COUNT][64];
extern const char GalleryCredits[GALLERY_PICTURE_COUNT][32];
extern const char GalleryComments[GALLERY_PICTURE_COUNT][512];
extern const TalkLine TalkScenes[TALK_STORY_COUNT][TALK_LINE_COUNT];

extern int32_t MuseumCursor;       // MuseumItem
extern uint8_t MuseumListActive;   // 1 shows the list, 0 the page under the cursor
extern int32_t GalleryCursor;      // 0..15
extern uint8_t GalleryViewOpen;
extern uint8_t GalleryTextShown;
extern int8_t TalkStoryCursor;     // 0..19
extern uint8_t TalkStoryOpen;

// Every frame: the background, then the list or the open page.
void RunMuseumMenu();
// Idle frames: the list's and the pages' keys (the talk stories read their own).
void HandleMuseumInput();
void DrawRecordsScreen();
void DrawArtGallery();
void HandleGalleryInput();
void MoveGalleryCursor(int32_t n);
bool IsGalleryPictureUnlocked(int32_t picture);
void RunTalkStories();
void MoveTalkStoryCursor(int32_t dir);   // 0 next, 1 previous
// The line of the talk viewer, or nullptr when the position lies outside the table.
const TalkLine* CurrentTalkLine();
