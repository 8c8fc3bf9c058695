// The new-game values: every saved value and the runtime state that goes with it,
// set once at start-up before the save file is read.
#include <cstring>

#include "editor/editor.h"
#include "files/progress_counters.h"
#include "files/save_file.h"
#include "frontend/message_box.h"
#include "frontend/notices.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "progress/stage_records.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Both players' gear and costume choices go back to the starting set. Each memset takes its size
// from the array itself, so the clear covers the whole table.
void ResetEquipment() {
    PlayerEquipment[0] = NEW_GAME_EQUIPMENT;
    PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
    std::memset(AltCostume, 0, sizeof AltCostume);
    std::memset(CostumeOverlayOff, 0, sizeof CostumeOverlayOff);
}

// The whole table is cleared first, because the three starting entries are then written over the
// zeros. In the other order the clear would wipe them.
void ResetItemStates() {
    std::memset(ItemStates, 0, sizeof ItemStates);
    ItemStates[CATEGORY_HELPER][0] = {1, 3, 0};
    ItemStates[CATEGORY_HELPER][1] = {1, 2, 0};
    ItemStates[CATEGORY_SKILL][19] = {1, 1, 0};   // the sight skill everyone starts with
}

// The references to whole arrays let one function serve both the quest and the special quest
// tables, with both dimensions checked at compile time.
void ResetQuestRecords(QuestClearRecord (&clears)[2][QUEST_COUNT], QuestBestRecord (&bests)[2][QUEST_COUNT]) {
    for (auto& row : clears)
        for (QuestClearRecord& record : row) record = {0, 0};
    for (auto& row : bests)
        for (QuestBestRecord& record : row) {
            // The value -1 means no record yet, which lets KeepBetterRecords accept the first
            // result whatever it is. A 0 here would stand as a time or damage that could hardly be
            // beaten.
            record.time = -1;
            record.medals = -1;
            record.damage = -1;
            // KeepBetterRecords sets this to 0 once a clear has been recorded.
            record.graded = 255;
        }
}

}  // namespace

void ResetProgressDefaults() {
    QuitRequest = 0;
    TransitionState = TRANSITION_NONE;
    MessageBox.active = 0;
    ShopArrivalNotice.active = 0;
    NewQuestNotice.active = 0;
    TalkStoryNotice.active = 0;

    ResetAllStageRecords();
    ResetCurrentStageRecord();
    ResetListedStageRecords();

    LaunchCount = 0;
    ResetEquipment();
    Gold = 500;
    ResetItemStates();

    // The byte count comes from the destination, so each NEW_GAME table copied this way must be at
    // least as large as the array it fills.
    std::memcpy(QuestUnlocks, NEW_GAME_QUEST_UNLOCKS, sizeof QuestUnlocks);
    std::memcpy(SpecialQuestUnlocks, NEW_GAME_SPECIAL_QUEST_UNLOCKS, sizeof SpecialQuestUnlocks);

    std::memset(EndingPictureSeen, 0, sizeof EndingPictureSeen);
    ConsecutiveClears = 0;

    SimpleBestGold = 0;
    RareMonstersSeen = 0;
    CustomPlaySeconds = 0;
    CustomModePrizeGold = 0;
    BattlePlaySeconds = 0;
    BattleModePrizeGold = 0;

    Sand = 0;
    Hourglasses = 2;

    QuestContinue.valid = 0;
    // TakeContinueSnapshot fills the other fields but leaves this count alone, so it has to start
    // from 0 here.
    QuestContinue.continuesUsed = 0;

    std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
    std::memset(SurvivalBestScores, 0, sizeof SurvivalBestScores);

    ResetQuestRecords(QuestClearRecords, QuestBestRecords);
    ResetQuestRecords(SpecialQuestClearRecords, SpecialQuestBestRecords);

    std::memcpy(TalkStoryStatus, NEW_GAME_TALK_STORY_STATUS, sizeof TalkStoryStatus);

    QuestFlowActive = 0;
    BattleActive = 0;

    // Only the key codes are restored; the other fields of each entry keep their values.
    for (int key = 0; key < SYSTEM_KEY_COUNT; key++) SystemKeys[key].keyCode = SystemKeyCodes[key];
    ScrollOffsetX = 0;
    ScrollOffsetY = 0;
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;

    SetDefaultBindings();

    std::memset(EnemyUnlocks, 0, sizeof EnemyUnlocks);
    // Kinds 8 to 11 form one family in UnlockEnemyKind, so the family starts unlocked as a whole.
    for (int kind = 8; kind <= 11; kind++) EnemyUnlocks[kind] = 1;

    std::memset(BgmHeard, 0, sizeof BgmHeard);
    BgmHeard[BGM_ZERIN] = 1;
    BgmHeard[BGM_TITLE] = 1;
    BgmHeard[BGM_ZERIN_G] = 1;

    std::memset(BackgroundSetsSeen, 0, sizeof BackgroundSetsSeen);
    BackgroundSetsSeen[0] = 1;

    for (SoundRequest& request : SoundRequests) request = {0, 100};

    // A new game starts with five of the shop's locked items hinted.
    for (int i = 0; i < 5; i++) HintRandomShopItem();

    ResetEditorStage();
}
