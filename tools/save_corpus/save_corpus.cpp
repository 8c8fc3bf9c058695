// Writes the save-file fuzz corpus: a save of a game under way in each of the
// three layouts, one with values beyond their tables, one cut short, and the
// control file whole and cut.
//   save_corpus OUT_FOLDER
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Gives an empty vector when the file cannot be opened; main notices that through its size checks.
Bytes ReadAll(const std::string& path) {
    Bytes bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    // An int keeps a 0xFF byte distinct from EOF.
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

bool WriteAll(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so the file is closed even after a short write, and its result counts
    // because buffered bytes may only fail when flushed.
    return std::fclose(file) == 0 && ok;
}

// Copies the half-open range, so begin 11 and end 24375 give 24364 bytes.
void Append(Bytes& out, const Bytes& from, size_t begin, size_t end) {
    out.insert(out.end(), from.begin() + begin, from.begin() + end);
}

// A game some hours in: gold, items, clears, a quest continue, another colour.
void PlayAWhile() {
    // The reset comes first because it would undo the values set below.
    ResetProgressDefaults();
    LaunchCount = 41;
    PlayClock[0] = 12;
    PlayClock[1] = 34;
    PlayClock[2] = 5;
    Gold = 12345;
    ItemStates[CATEGORY_COLOUR][3] = {1, 1, 0};
    ItemStates[CATEGORY_ACCESSORY][16] = {1, 1, 0};
    ItemStates[CATEGORY_SPECIAL][9] = {1, 1, 0};
    ItemStates[CATEGORY_ART][2] = {0, 0, 1};
    Difficulty = 1;
    GameSpeed = 2;
    PlayerEquipment[0].colour = 3;
    PlayerEquipment[0].skills[0] = 4;
    PlayerEquipment[1].character = 1;
    QuestUnlocks[2] = QUEST_STATE_NEW;
    QuestClearRecords[0][0] = {1, 5};
    QuestBestRecords[0][0] = {301, 12, 3, 0, 0};
    StageRecords[0].played = 1;
    StageRecords[0].cleared[1] = 1;
    StageRecords[0].playCount[1] = 3;
    StageRecords[0].bestTime[1] = 77;
    QuestContinue = ContinueSnapshot{};
    QuestContinue.valid = 1;
    QuestContinue.quest = 1;
    QuestContinue.stage = 2;
    QuestContinue.gameSpeed = 2;
    // The continue copies the equipment as it stands now, so the colour, skill and character edits
    // above must come earlier.
    QuestContinue.equipment[0] = PlayerEquipment[0];
    QuestContinue.equipment[1] = PlayerEquipment[1];
    QuestContinue.playerCount = 1;
    QuestContinue.lives[0] = 3;
    Hourglasses = 4;
    Sand = 17;
    WindowedMode = 1;
    TalkStoryStatus[1] = STORY_READ;
    ShopHintSeconds = 900;
    EndingPictureSeen[0] = 1;
    AltCostume[1] = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_corpus OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // SaveGameData and SaveControlData take no path; ProgramDirectory must be set before them for
    // their files to appear in the output folder.
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", folder.c_str());
    PlayAWhile();
    SaveGameData();
    const Bytes current = ReadAll(folder + "/QX_SaveData.sav");
    // Catches a missing file, which reads as 0 bytes, as well as a short one. The fixed offsets
    // below count on the full size.
    if (current.size() != SAVE_FILE_BYTES) {
        std::fprintf(stderr, "%s: the save was not written\n", folder.c_str());
        return 1;
    }
    std::remove((folder + "/QX_SaveData.sav").c_str());

    // This layout is made as a prefix of the current one with another tag, so only the tag bytes
    // are rewritten.
    Bytes old0104(current.begin(), current.begin() + SAVE_FILE_0104_BYTES);
    std::memcpy(old0104.data(), "QXSAVE0104", SAVE_TAG_BYTES);

    // The first release: fields 1-22, 14 unused bytes, then 26, 27, 28, 29, 30, 25.
    Bytes untagged;
    // Byte 11 is just past a ten-character tag and its NUL. The pieces add up to 24364 + 14 + 396
    // + 2 = 24776 bytes, with the two bytes at 24391 moved to the end.
    Append(untagged, current, 11, 24375);
    untagged.insert(untagged.end(), 14, 0);
    Append(untagged, current, 24393, 24789);
    Append(untagged, current, 24391, 24393);

    // Starting from a good save leaves the size and tag intact, so only the edited values are out
    // of the ordinary. In the sums, the first number is where a record starts and the second the
    // byte within it.
    Bytes outOfRange = current;
    outOfRange[526] = 7;              // difficulty
    outOfRange[528] = 40;             // colour
    outOfRange[534] = 9;              // character
    outOfRange[607 + 1] = 12;         // a clear's rank
    outOfRange[24274 + 2] = 9;        // the continue's stage
    outOfRange[24347 + 3] = 5;        // a talk story's state

    // 5000 bytes end long before the continue record at 24274.
    Bytes cut(current.begin(), current.begin() + 5000);

    // Defaults go in first, then two changed bindings make the file differ from a default one.
    SetDefaultBindings();
    KeyboardBindings[0][BIND_BLOCK] = 30;   // A
    PadBindings[1][BIND_PAUSE] = 256;
    SaveControlData();
    const Bytes control = ReadAll(folder + "/QX_ControlData.sav");
    std::remove((folder + "/QX_ControlData.sav").c_str());
    if (control.size() != CONTROL_FILE_BYTES) return 1;
    Bytes controlCut(control.begin(), control.begin() + 100);

    // The chain stops at the first write that fails, leaving the later files unwritten, and the
    // exit code becomes 1.
    bool ok = WriteAll(folder + "/current.sav", current) && WriteAll(folder + "/qxsave0104.sav", old0104) &&
              WriteAll(folder + "/untagged.sav", untagged) && WriteAll(folder + "/out_of_range.sav", outOfRange) &&
              WriteAll(folder + "/cut.sav", cut) && WriteAll(folder + "/control.sav", control) &&
              WriteAll(folder + "/control_cut.sav", controlCut);
    return ok ? 0 : 1;
}
