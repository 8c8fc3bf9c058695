// The front end's part of the harness's state dumps: the message box, the
// notices, the pause menu's cursor, the shown gold, the overlays and the
// survival select.
#include <initializer_list>

#include "frontend/control_settings_page.h"
#include "frontend/ending.h"
#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/museum.h"
#include "frontend/notices.h"
#include "frontend/player_setup.h"
#include "frontend/stage_select.h"
#include "frontend/talk_stories.h"
#include "frontend/title.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/input.h"
#include "tools/harness/dump.h"

namespace {

// Writes the state of the menus and overlays around play into the object the caller has open.
// WriteFrontEndDump groups some of it in nested objects, such as Museum, Ending and MessageBox,
// and puts the rest beside them as plain keys. WriteNotice serves the two notices that consist of
// just the four shared fields. Closed pages are written too, so the keys are the same in each
// dump.
void WriteNotice(JsonOut& out, const char* key, const NoticeState& n) {
    JsonBeginObject(out, key);
    JsonInt(out, "active", n.active);
    JsonInt(out, "framesShown", n.framesShown);
    JsonInt(out, "phase", n.phase);
    JsonInt(out, "index", n.index);
    JsonEndObject(out);
}

}  // namespace

// Every object or array begun here must be ended before the next plain key, or that key would land
// inside it.
void WriteFrontEndDump(JsonOut& out) {
    JsonBeginObject(out, "Museum");
    JsonInt(out, "MuseumCursor", MuseumCursor);
    JsonInt(out, "MuseumListActive", MuseumListActive);
    JsonInt(out, "GalleryCursor", GalleryCursor);
    JsonInt(out, "GalleryViewOpen", GalleryViewOpen);
    JsonInt(out, "GalleryTextShown", GalleryTextShown);
    JsonInt(out, "TalkStoryCursor", TalkStoryCursor);
    JsonInt(out, "TalkStoryOpen", TalkStoryOpen);
    JsonInt(out, "ControlPlayer", ControlPlayer);
    JsonInt(out, "ControlActionCursor", ControlActionCursor);
    JsonInt(out, "ControlCaptureActive", ControlCaptureActive);
    // The count is given explicitly, so exactly PAD_CAPTURE_BITS counters are written.
    JsonInts(out, "PadCaptureCounters", PadCaptureCounters, PAD_CAPTURE_BITS);
    JsonEndObject(out);
    // The bindings in force, one row of nine slots a player (the control file's values).
    JsonBeginArray(out, "KeyboardBindings");
    // The reference matters: it keeps the row an array, from which JsonInts takes the length. With
    // a plain auto the row would decay to a pointer and the length would be lost.
    for (const auto& row : KeyboardBindings) JsonInts(out, nullptr, row);
    JsonEndArray(out);
    JsonBeginArray(out, "PadBindings");
    for (const auto& row : PadBindings) JsonInts(out, nullptr, row);
    JsonEndArray(out);
    JsonBeginObject(out, "Ending");
    JsonInt(out, "EndingActive", EndingActive);
    JsonInt(out, "StaffRollPage", StaffRollPage);
    JsonInt(out, "StaffRollTimer", StaffRollTimer);
    JsonInt(out, "EndingNightmareBackup", EndingNightmareBackup);
    JsonEndObject(out);
    JsonInt(out, "TitleState", TitleState);
    JsonInt(out, "MenuSlideOffset", MenuSlideOffset);
    JsonInt(out, "OpeningRunnerX", OpeningRunnerX);
    JsonInt(out, "OpeningLogoAlpha", OpeningLogoAlpha);
    JsonInt(out, "MainMenuCursor", MainMenuCursor);
    JsonInt(out, "NoCustomQuests", NoCustomQuests);
    JsonInt(out, "StageListShowNames", StageListShowNames);
    JsonInt(out, "CustomQuestPanelOpen", CustomQuestPanelOpen);
    JsonInt(out, "CustomQuestListCursor", CustomQuestListCursor);
    JsonInt(out, "CustomQuestContinuePrompt", CustomQuestContinuePrompt);
    JsonInt(out, "CustomQuestContinueChoice", CustomQuestContinueChoice);
    // Each cell as [active, animation, frame wait, frame index, start delay].
    JsonBeginArray(out, "TitleBlockCells");
    // Every cell is written, active or not, so its place in the nested arrays is its row and
    // column in the grid.
    for (const auto& row : TitleBlockCells) {
        JsonBeginArray(out);
        for (const TitleBlockCell& c : row) {
            JsonBeginArray(out);
            // A loop over a braced list needs all elements to be of one type, so active is
            // converted to match the others. A cell with active 1, animation 3, wait 5, frame 2
            // and delay 0 becomes [1, 3, 5, 2, 0], and readers depend on this order.
            for (int32_t v : {int32_t{c.active}, c.animation, c.frameWait, c.frameIndex, c.startDelay})
                JsonInt(out, nullptr, v);
            JsonEndArray(out);
        }
        JsonEndArray(out);
    }
    JsonEndArray(out);
    JsonBeginObject(out, "MessageBox");
    JsonInt(out, "active", MessageBox.active);
    JsonInt(out, "x", MessageBox.x);
    JsonInt(out, "y", MessageBox.y);
    JsonInt(out, "width", MessageBox.width);
    JsonInt(out, "height", MessageBox.height);
    // A null text is written as an empty string, so JsonText is not handed a null pointer. In the
    // dump the two cases look the same.
    JsonText(out, "text", MessageBox.text ? MessageBox.text : "");
    JsonInt(out, "kind", MessageBox.kind);
    JsonInt(out, "choice", MessageBox.choice);
    JsonInt(out, "answer", MessageBox.answer);
    JsonInt(out, "inputDelay", MessageBox.inputDelay);
    JsonEndObject(out);
    WriteNotice(out, "NewQuestNotice", NewQuestNotice);
    // This notice carries an item besides the four shared fields, so it is written out by hand;
    // WriteNotice has no place for the item.
    JsonBeginObject(out, "ShopArrivalNotice");
    JsonInt(out, "active", ShopArrivalNotice.active);
    JsonInt(out, "framesShown", ShopArrivalNotice.framesShown);
    JsonInt(out, "phase", ShopArrivalNotice.phase);
    JsonInt(out, "index", ShopArrivalNotice.index);
    JsonInt(out, "item", ShopArrivalNotice.item);
    JsonEndObject(out);
    WriteNotice(out, "TalkStoryNotice", TalkStoryNotice);
    JsonInt(out, "TalkStoryIndex", TalkStoryIndex);
    JsonInt(out, "TalkLineIndex", TalkLineIndex);
    JsonInt(out, "TalkPictureShown", TalkPictureShown);
    JsonInt(out, "PauseCursor", PauseCursor);
    JsonInt(out, "PauseConfirmOpen", PauseConfirmOpen);
    JsonInt(out, "PauseConfirmChoice", PauseConfirmChoice);
    JsonInt(out, "Gold", Gold);
    // The shown amount is kept apart from Gold itself, so the two numbers may differ in a dump.
    JsonInt(out, "GoldShown", GoldShown);
    JsonInt(out, "GameSettingsOpen", GameSettingsOpen);
    JsonInt(out, "GameSettingsCursor", GameSettingsCursor);
    JsonInt(out, "PlayerSetupOpen", PlayerSetupOpen);
    // This and the four arrays below are written whole, their lengths taken from the arrays.
    JsonInts(out, "PlayerSetupPage", PlayerSetupPage);
    JsonInts(out, "OverlayFocus", OverlayFocus);
    JsonInts(out, "SkillSlotCursor", SkillSlotCursor);
    JsonInts(out, "SkillPickerOpen", SkillPickerOpen);
    JsonInts(out, "SkillGridCursor", SkillGridCursor);
    JsonInt(out, "SurvivalStage", SurvivalStage);
    JsonInt(out, "ShopCategory", ShopCategory);
    JsonBeginArray(out, "ShopListEntries");
    // Unlisted entries are written as well, with their listed value. Unlike the lists that skip
    // free slots, this array needs no slot number: the position is the entry's index.
    for (const ShopListEntry& entry : ShopListEntries) {
        JsonBeginObject(out, nullptr);
        JsonInt(out, "listed", entry.listed);
        JsonInt(out, "item", entry.item);
        JsonInt(out, "hinted", entry.hinted);
        JsonInt(out, "x", entry.x);
        JsonInt(out, "y", entry.y);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "ShopCursor", ShopCursor);
    JsonInt(out, "ShopListEmpty", ShopListEmpty);
    JsonInt(out, "ShopState", ShopState);
    JsonInt(out, "ShopChoice", ShopChoice);
}
