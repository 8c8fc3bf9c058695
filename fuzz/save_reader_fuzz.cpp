// Feeds any bytes to the save-file and control-file readers: a save file is
// either taken in one of its layouts, with every table index and setting in
// range and a save that reads back the same, or refused with every saved global
// left as it was; the control file takes each 72-byte block only when whole.
#include <cstring>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_files.h"
#include "play/field.h"
#include "progress/saved_state.h"
#include "shell/input.h"
#include "shell/sound.h"

// Globals of modules this build leaves out.
int32_t Sand;
int32_t RareMonstersSeen;
uint8_t BgmHeard[BGM_TRACK_COUNT];
// The checks below treat this table and PadBindings as 72 bytes each, which is two players by 9
// slots by 4 bytes; the literal 72 and 9 there must follow any change of the slot count.
int32_t KeyboardBindings[2][BINDING_SLOT_COUNT];
int32_t PadBindings[2][BINDING_SLOT_COUNT];

namespace {

// One saved global as raw bytes, so that filling, copying and comparing need no knowledge of its
// type.
struct Region {
    void* data;
    size_t size;
};

// The entries stand in the order of the save file: CheckSaveRead compares their bytes, laid end to
// end, with what SaveGameData wrote after the tag. The size assertion below notices a missing
// entry, but two swapped ones only show when the fuzz target runs.
constexpr Region SAVED[] = {
    {&LaunchCount, sizeof LaunchCount},
    {PlayClock, sizeof PlayClock},
    {&Gold, sizeof Gold},
    {ItemStates, sizeof ItemStates},
    {&Difficulty, sizeof Difficulty},
    {&GameSpeed, sizeof GameSpeed},
    {PlayerEquipment, sizeof PlayerEquipment},
    {&NightmareMode, sizeof NightmareMode},
    {SurvivalBestScores, sizeof SurvivalBestScores},
    {QuestClearRecords, sizeof QuestClearRecords},
    {QuestUnlocks, sizeof QuestUnlocks},
    {&SimpleBestGold, sizeof SimpleBestGold},
    {&RareMonstersSeen, sizeof RareMonstersSeen},
    {&CustomModePrizeGold, sizeof CustomModePrizeGold},
    {&BattleModePrizeGold, sizeof BattleModePrizeGold},
    {StageRecords, sizeof StageRecords},
    {EnemyUnlocks, sizeof EnemyUnlocks},
    {&QuestContinue, sizeof QuestContinue},
    {&Hourglasses, sizeof Hourglasses},
    {&Sand, sizeof Sand},
    {&WindowedMode, sizeof WindowedMode},
    {TalkStoryStatus, sizeof TalkStoryStatus},
    {&StoryUnlockSeconds, sizeof StoryUnlockSeconds},
    {&ShopHintSeconds, sizeof ShopHintSeconds},
    {BgmHeard, sizeof BgmHeard},
    {BackgroundSetsSeen, sizeof BackgroundSetsSeen},
    {EndingPictureSeen, sizeof EndingPictureSeen},
    {QuestBestRecords, sizeof QuestBestRecords},
    {&SpecialQuestContinue, sizeof SpecialQuestContinue},
    {SpecialQuestContinueHp, sizeof SpecialQuestContinueHp},
    {SpecialQuestClearRecords, sizeof SpecialQuestClearRecords},
    {SpecialQuestBestRecords, sizeof SpecialQuestBestRecords},
    {SpecialQuestUnlocks, sizeof SpecialQuestUnlocks},
    {EndlessBestScores, sizeof EndlessBestScores},
    {AltCostume, sizeof AltCostume},
    {CostumeOverlayOff, sizeof CostumeOverlayOff},
};

// Adds the sizes at compile time, so the assertion below can stop the build when a saved global is
// added or resized without the file size following.
constexpr size_t SavedBytes() {
    size_t total = 0;
    for (const Region& r : SAVED) total += r.size;
    return total;
}
static_assert(SavedBytes() == SAVE_FILE_BYTES - SAVE_TAG_BYTES);

// Lays the regions end to end in SAVED order. The caller provides at least SavedBytes() of room;
// the buffers of CheckSaveRead are larger than that by the tag.
void Capture(uint8_t* out) {
    for (const Region& r : SAVED) {
        std::memcpy(out, r.data, r.size);
        out += r.size;
    }
}

// A recognisable state that every layout would change.
void FillSentinel() {
    size_t n = 0;
    for (const Region& r : SAVED) {
        uint8_t* p = static_cast<uint8_t*>(r.data);
        // The counter runs on across regions instead of starting again in each, so neighbouring
        // globals get different bytes. Byte 1 gets 7, byte 2 gets 14, and byte 37 gets 259, which
        // is kept as 3.
        for (size_t i = 0; i < r.size; i++) p[i] = static_cast<uint8_t>(++n * 7);
    }
}

// EQUIPMENT_NONE marks an empty slot and passes whatever the count is; other values must be usable
// as an index below it.
bool InRange(uint8_t value, int count) { return value == EQUIPMENT_NONE || value < count; }

bool IsEquipmentInRange(const EquipmentSet& e) {
    if (!InRange(e.colour, EQUIPMENT_COLOUR_COUNT) || !InRange(e.accessory, EQUIPMENT_ACCESSORY_COUNT)) return false;
    for (uint8_t skill : e.skills)
        if (!InRange(skill, EQUIPMENT_SKILL_COUNT)) return false;
    // The character has no empty value here: it is compared with its count directly, unlike the
    // colour, the accessory and the skills.
    return e.character < EQUIPMENT_CHARACTER_COUNT;
}

// A snapshot with valid at 0 passes without a look at its other fields, since nothing is to be
// continued from it. A valid of 1 requires all of them to be in range, and any other value fails.
bool IsSnapshotUsable(const ContinueSnapshot& s) {
    if (s.valid == 0) return true;
    // Quest 0 has four stages, so its stage index ends at 3; for the other quests it ends at 5.
    return s.valid == 1 && s.quest < QUEST_COUNT && s.stage < (s.quest == 0 ? 4 : 6) && s.difficulty <= 2 &&
           s.gameSpeed <= 3 && s.nightmare <= 1 && (s.playerCount == 1 || s.playerCount == 2) &&
           IsEquipmentInRange(s.equipment[0]) && IsEquipmentInRange(s.equipment[1]);
}

// Holds the globals to their limits after an accepted read. ReadSaveImage has to enforce these for
// old layouts as well, because CheckSaveRead calls this whichever layout was taken.
void CheckInRange() {
    Check(Difficulty <= 2 && GameSpeed <= 3 && NightmareMode <= 1 && WindowedMode <= 1);
    Check(IsEquipmentInRange(PlayerEquipment[0]) && IsEquipmentInRange(PlayerEquipment[1]));
    Check(Gold >= 0 && Gold <= GOLD_MAX && Hourglasses >= 0 && Hourglasses <= HOURGLASS_MAX);
    Check(StoryUnlockSeconds >= 0 && StoryUnlockSeconds <= 300 && ShopHintSeconds >= 0 && ShopHintSeconds <= 1799);
    Check(PlayClock[0] < 60 && PlayClock[1] < 60);
    for (int q = 0; q < QUEST_COUNT; q++) {
        // The unlock state has three values, -1, 0 and 1, so both ends are tested.
        Check(QuestUnlocks[q] >= -1 && QuestUnlocks[q] <= 1);
        Check(SpecialQuestUnlocks[q] >= -1 && SpecialQuestUnlocks[q] <= 1);
        for (int p = 0; p < 2; p++) {
            Check(QuestClearRecords[p][q].bestRank < CLEAR_RANK_COUNT);
            Check(SpecialQuestClearRecords[p][q].bestRank < CLEAR_RANK_COUNT);
        }
    }
    for (int8_t s : TalkStoryStatus) Check(s == STORY_LOCKED || s == STORY_NEW || s == STORY_READ);
    Check(IsSnapshotUsable(QuestContinue) && IsSnapshotUsable(SpecialQuestContinue));
}

// Reads the image over a known state, then saves it and reads it twice more: once from the written
// bytes and once through LoadGameData. The three results must agree byte for byte. A refused image
// ends the check early, after proving that no saved byte moved.
void CheckSaveRead(const uint8_t* data, size_t size) {
    static uint8_t before[SAVE_FILE_BYTES], after[SAVE_FILE_BYTES], again[SAVE_FILE_BYTES];
    FillSentinel();
    Capture(before);
    SaveLayout layout = ReadSaveImage(data, size);
    Capture(after);
    if (layout == SAVE_LAYOUT_REFUSED) {
        Check(std::memcmp(before, after, SavedBytes()) == 0);
        return;
    }
    // The layout value is the index, so the sizes must stand in the order of the SaveLayout
    // values. A refused layout has already returned above.
    const size_t sizes[] = {0, SAVE_FILE_BYTES, SAVE_FILE_0104_BYTES, SAVE_FILE_UNTAGGED_BYTES};
    Check(size == sizes[layout]);
    CheckInRange();

    // What is taken saves in the current layout and reads back unchanged.
    SaveGameData();
    Check(!IsMemoryFileOpen());
    size_t writtenSize = 0;
    const uint8_t* written = GetMemoryOutput(&writtenSize);
    Check(writtenSize == SAVE_FILE_BYTES);
    // The tag is the current one even when an older layout was read, since saving also converts.
    Check(std::memcmp(written, "QXSAVE0107", SAVE_TAG_BYTES) == 0);
    Check(std::memcmp(written + SAVE_TAG_BYTES, after, SavedBytes()) == 0);
    // The globals still hold the accepted values here. Without a fresh fill, a field the reader
    // skipped would keep its right value and the comparison would miss it.
    FillSentinel();
    Check(ReadSaveImage(written, writtenSize) == SAVE_LAYOUT_CURRENT);
    Capture(again);
    Check(std::memcmp(after, again, SavedBytes()) == 0);

    // Through the file calls the same.
    FillSentinel();
    // Hands the original input, not the saved copy, to the file layer, so LoadGameData has to
    // reach the same state as the direct call on the image.
    SetMemoryInput(data, size);
    LoadGameData();
    Check(!IsMemoryFileOpen());
    Capture(again);
    Check(std::memcmp(after, again, SavedBytes()) == 0);
}

// Presets both binding tables, reads the file over them and checks each table on its own. A
// 100-byte file replaces the keyboard table and leaves the pad table at its preset values.
void CheckControlRead(const uint8_t* data, size_t size) {
    int32_t keys[2][BINDING_SLOT_COUNT], pads[2][BINDING_SLOT_COUNT];
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < BINDING_SLOT_COUNT; s++) {
            // Each slot gets its own number, and keys and pads use separate ranges: player index
            // 1, slot 2 holds 1011 for the keyboard and 2011 for the pad.
            keys[p][s] = KeyboardBindings[p][s] = 1000 + p * 9 + s;
            pads[p][s] = PadBindings[p][s] = 2000 + p * 9 + s;
        }
    SetMemoryInput(data, size);
    ReadControlFile();
    Check(!IsMemoryFileOpen());
    Check(std::memcmp(KeyboardBindings, size >= 72 ? data : reinterpret_cast<const uint8_t*>(keys), 72) == 0);
    // The pad block starts at byte 72 and counts only when it is complete, hence the limit of 144.
    Check(std::memcmp(PadBindings, size >= 144 ? data + 72 : reinterpret_cast<const uint8_t*>(pads), 72) == 0);
    SaveControlData();
    size_t writtenSize = 0;
    const uint8_t* written = GetMemoryOutput(&writtenSize);
    Check(writtenSize == CONTROL_FILE_BYTES);
    // Saving writes both tables whatever the length of the input, keyboard first, so a short file
    // comes back at full size.
    Check(std::memcmp(written, KeyboardBindings, 72) == 0 && std::memcmp(written + 72, PadBindings, 72) == 0);
}

}  // namespace

// Both readers see the same bytes. CheckControlRead sets the memory input itself, because
// CheckSaveRead returns before setting it when the image is refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckSaveRead(data, size);
    CheckControlRead(data, size);
    return 0;
}
