// The talk stories: their titles and unlock conditions, the scan that unlocks
// them one at a time, and the viewer's position.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

struct TalkStoryEntry {
    char title[34];             // the list title
    int8_t questToClear;        // -1 none
    int8_t storyToUnlock;       // -1 none
    uint8_t collectionPercent;  // collection percentage needed
    int8_t order;
};

constexpr int32_t TALK_STORY_UNLOCK_SECONDS = 300;   // counted seconds between two unlocks

extern const TalkStoryEntry TalkStoryList[TALK_STORY_COUNT];
extern const char TalkTitles[TALK_STORY_COUNT][32];   // the titles the notice shows

// Where the talk-story viewer stands.
extern uint8_t TalkStoryIndex;
extern int32_t TalkLineIndex;
extern uint8_t TalkPictureShown;

// Raises the talk-story notice for the next story whose conditions hold, once
// 300 counted seconds have passed since the last one.
void ScanTalkStoryUnlocks();
// Puts the viewer at the first line of story n and restarts the typewriter.
void OpenTalkStory(int32_t n);
