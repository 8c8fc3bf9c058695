// The museum's talk stories: the list of unlocked stories and the viewer that
// pages through one, with its faces, pictures, sounds and the one gift.
#include <cstring>

#include "frontend/event_script.h"
#include "frontend/message_box.h"
#include "frontend/museum.h"
#include "frontend/talk_stories.h"
#include "platform/kit.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "files/progress_counters.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Runs either the story list or the open story each frame, as TalkStoryOpen says. Confirming in
// the list calls OpenTalkStory; in the viewer it first completes the typed text and then calls
// AdvanceTalkLine, which applies the new line's picture, sound and gift. Reaching the end line
// calls EndStory, which alone marks the story read and unlocks its quest. Cancelling the viewer
// skips both.
constexpr uint8_t NO_PICTURE = 255;
// Story indices count from 0, so 14 is the story titled 15 and 16 the one titled 17.
constexpr int32_t STORY_UNLOCKING_QUEST_7 = 14;
constexpr int32_t STORY_UNLOCKING_QUEST_8 = 16;
constexpr int32_t HOURGLASS_SAND = 30;
const char END_TEXT[] = "ＥＮＤ";

void Ask(int32_t sound) { QueueSound(sound, 100); }

// A line without text also ends the story, and testing for it first keeps strcmp from getting a
// null pointer.
bool IsEndLine(const TalkLine& line) { return line.text == nullptr || std::strcmp(line.text, END_TEXT) == 0; }

// Moves the cursor one story at a time to the next one not locked; once round the
// list at most, so a save with every story locked leaves it where it is.
void StepStory(int32_t step) {
    int32_t at = TalkStoryCursor >= 0 && TalkStoryCursor < TALK_STORY_COUNT ? TalkStoryCursor : 0;
    for (int32_t tries = 0; tries < TALK_STORY_COUNT; tries++) {
        // Adding the count keeps the sum from going negative: back from story 0 gives (0 - 1 + 20)
        // % 20 = 19.
        at = (at + step + TALK_STORY_COUNT) % TALK_STORY_COUNT;
        if (TalkStoryStatus[at] != STORY_LOCKED) break;
    }
    if (TalkStoryStatus[at] != STORY_LOCKED) TalkStoryCursor = static_cast<int8_t>(at);
    Ask(SOUND_SE_SELECT2);
}

void UnlockQuestAfterStory(int32_t quest) {
    // A locked quest becomes new. In any other state, as when the story is finished a second time,
    // it becomes announced.
    QuestUnlocks[quest] = QuestUnlocks[quest] == QUEST_STATE_LOCKED ? QUEST_STATE_NEW : QUEST_STATE_ANNOUNCED;
}

void EndStory() {
    TalkStoryOpen = 0;
    TalkStoryStatus[TalkStoryIndex] = STORY_READ;
    Ask(SOUND_SE_CANCEL);
    if (TalkStoryIndex == STORY_UNLOCKING_QUEST_7) UnlockQuestAfterStory(7);
    if (TalkStoryIndex == STORY_UNLOCKING_QUEST_8) UnlockQuestAfterStory(8);
}

void AdvanceTalkLine() {
    if (TalkLineIndex >= TALK_LINE_COUNT - 1) {
        EndStory();   // a story without its end line ends at its last line
        return;
    }
    TalkLineIndex++;
    // Without this reset, a line after one completed by a key press would start with the count of
    // 10000 and appear whole at once.
    TextRevealCount = TextRevealDelay = TextRevealTick = 0;
    TextRevealForced = 0;
    Ask(SOUND_SE_SENDMES);
    const TalkLine& next = TalkScenes[TalkStoryIndex][TalkLineIndex];
    if (next.picture == NO_PICTURE) {
        TalkPictureShown = 0;
    } else {
        TalkPictureShown = 1;
        LoadTalkPicture(next.picture);
    }
    if (next.event == TALK_EVENT_SOUND) Ask(SOUND_SE_WING);
    // Must come before the end test below: EndStory sets the status to STORY_READ, after which
    // this condition fails. A story read to its end therefore gives nothing on rereading.
    if (next.event == TALK_EVENT_HOURGLASS && TalkStoryStatus[TalkStoryIndex] == STORY_NEW) {
        Sand += HOURGLASS_SAND;
        ConvertSandToHourglasses(true);
        // While this box is active RunTalkStories returns early, so the viewer takes no key until
        // it closes.
        ShowMessageBox(136, 192, 43, 6, "「時の砂時計」を１つ手に入れました。", MSGBOX_NOTICE, 0);
    }
    if (IsEndLine(next)) EndStory();
}

void RunStoryList() {
    // The offset is added on the left and subtracted on the right, so the two arrows move in
    // mirror image.
    const int32_t b = BobOffsets[UiBobIndex & 15];
    DrawGraphicPart(104 + b, 56, 440, 48, 16, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    DrawGraphicPart(520 - b, 56, 456, 48, 16, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    if (ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay)) MoveTalkStoryCursor(1);
    if (ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay)) MoveTalkStoryCursor(0);
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) {
        if (TalkStoryStatus[TalkStoryCursor] == STORY_LOCKED) {
            Ask(SOUND_SE_CANCEL);   // a damaged save may leave the cursor on a locked story
            return;
        }
        OpenTalkStory(TalkStoryCursor);
        TalkStoryOpen = 1;
        Ask(SOUND_SE_DECIDE);
        return;
    }
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        MuseumListActive = 1;
        Ask(SOUND_SE_CANCEL);
    }
}

void RunViewer() {
    const TalkLine* line = CurrentTalkLine();
    if (line == nullptr) {
        TalkStoryOpen = 0;
        return;
    }
    DrawWindowFrame(196, 336, 50, 14, WINDOW_BROWN);
    // Stays true when there is no text to type, so one press is enough to move on.
    bool whole = true;
    if (!IsEndLine(*line))
        whole = DrawTypewriterText(216, 352, line->text, 16, MakeColorValue(255, 255, 255), "↓", TextRevealCount, 4);
    // A face number past the portraits draws none, which also keeps the index inside
    // FacePortraits.
    if (line->face < FACE_PORTRAIT_COUNT) {
        const FacePortrait& face = FacePortraits[line->face];
        DrawGraphicPart(20, 304, face.srcX, face.srcY, face.width, face.height, GraphicSlots[GRAPHIC_FAC], 1, 0);
    }
    if (TalkPictureShown == 1) DrawGraphicPart(160, 96, 0, 0, 320, 192, GraphicSlots[GRAPHIC_TLK], 1, 0);
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) {
        // The first press only fills in the text. whole was set by this frame's draw, so moving on
        // takes a later press.
        if (!whole) {
            TextRevealCount = 10000;
            TextRevealForced = 1;
        } else {
            AdvanceTalkLine();
        }
        return;
    }
    // Closes without EndStory, so the story keeps its status and no quest is unlocked.
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay) || ReadActionInput(0, CONTROL_PAUSE, -1, KeyRepeatDelay)) {
        TalkStoryOpen = 0;
        Ask(SOUND_SE_CANCEL);
    }
}

}  // namespace

// Gives null for a position outside TalkScenes; RunViewer then closes the story instead of reading
// past the table.
const TalkLine* CurrentTalkLine() {
    if (TalkStoryIndex >= TALK_STORY_COUNT || TalkLineIndex < 0 || TalkLineIndex >= TALK_LINE_COUNT) return nullptr;
    return &TalkScenes[TalkStoryIndex][TalkLineIndex];
}

// 0 moves forward and any other value back, which is why the left key passes 1.
void MoveTalkStoryCursor(int32_t dir) { StepStory(dir == 0 ? 1 : -1); }

void RunTalkStories() {
    // Brought into range first, because the title below and the status in RunStoryList are indexed
    // with it unchecked.
    if (TalkStoryCursor < 0 || TalkStoryCursor >= TALK_STORY_COUNT) TalkStoryCursor = 0;
    DrawBitmapText(320, 8, GraphicSlots[GRAPHIC_FONT_B], "ちょっといいハナシ", ALIGN_CENTRE, 255, -1);
    DrawBitmapText(320, 48, GraphicSlots[GRAPHIC_FONT_B], TalkStoryList[TalkStoryCursor].title, ALIGN_CENTRE, 255, -1);
    if (TransitionState != TRANSITION_NONE || MessageBox.active) return;
    if (TalkStoryOpen) RunViewer();
    else RunStoryList();
}
