// Replay files and the prompt that saves them.
//
// Layout (little-endian): the 32-byte signature area, an 11-byte version tag,
// the stage (3,136 bytes), the settings, start values, mode flags, log counts,
// rare rolls and battle options up to offset 3,390, then the input log (N + 1
// pairs), the spawn log (M + 1 entries of 4 bytes), the endless flags and counts
// and the endless row (K + 1 of 8 bytes) and item (J + 1 of 2 bytes) logs.
// Untagged files of the first release have no tag and no endless part.
//
// The equipment is saved and loaded like the other settings: playback runs
// with the skills the recording had (a byte outside its table takes its
// new-game value). Survival runs store their spawn log, endless runs their row
// and item logs as well; playback reads each log from its first entry.
#include "files/replay_file.h"

#include <cstdio>
#include <cstring>

#include "files/dialogs.h"
#include "files/replay_parse.h"
#include "files/save_file.h"
#include "modes/endless_logs.h"
#include "modes/survival.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_messages.h"
#include "play/stage_flow.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "progress/saved_state.h"

StageData ReplayStageSnapshot;
uint8_t ReplayEquipment[2][EQUIPMENT_SET_BYTES] = {
    {255, 255, 255, 255, 19, 255, 0},
    {255, 255, 255, 255, 19, 255, 0},
};
int32_t ReplaySpawnCount = 0;
int32_t ReplayRowCount = 0;
int32_t ReplayItemCount = 0;

namespace {

const char AUTOMATIC_REPLAY_NAME[] = "リプレイ自動保存.qxrp";

// Kept off the stack: a whole input log is 288 KB.
ReplayFileRecord Parsed;
uint8_t FileImage[REPLAY_MAX_FILE_BYTES];

// ---- Writing -----------------------------------------------------------------------

struct ReplayWriter {
    int handle;
    bool ok;
    uint8_t buffer[4096];
    size_t used;

    void Flush()
    {
        if (used > 0 && ok) ok = WriteFileData(handle, buffer, used) == 1;
        used = 0;
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        while (size > 0) {
            if (used == sizeof buffer) Flush();
            size_t n = sizeof buffer - used < size ? sizeof buffer - used : size;
            std::memcpy(buffer + used, p, n);
            used += n;
            p += n;
            size -= n;
        }
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void I32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
        Bytes(b, 4);
    }
    void Zeros(size_t size)
    {
        static const uint8_t zero[64] = {};
        while (size > 0) {
            size_t n = size < sizeof zero ? size : sizeof zero;
            Bytes(zero, n);
            size -= n;
        }
    }
};

ReplayWriter Writer;

// Entries 0 .. count of a log, the one at the capacity (a full log) written
// as zero bytes, since it has no place in memory.
void WriteDrawLog(ReplayWriter& w, const void* log, int32_t count, int entryBytes)
{
    const uint8_t* entries = static_cast<const uint8_t*>(log);
    for (int32_t i = 0; i <= count; ++i) {
        if (i < REPLAY_DRAW_LOG_ENTRIES) w.Bytes(entries + static_cast<size_t>(i) * entryBytes, entryBytes);
        else w.Zeros(entryBytes);
    }
}

// A log index as a count the file can hold.
int32_t LogCount(int32_t index)
{
    return index < 0 ? 0 : (index > REPLAY_DRAW_LOG_ENTRIES ? REPLAY_DRAW_LOG_ENTRIES : index);
}

void CopyLiveStateIntoReplayCopies()
{
    CopyCurrentStage(&ReplayStageSnapshot);
    ReplayDifficulty = Difficulty;
    ReplayGameSpeed = GameSpeed;
    ReplayNightmare = NightmareMode;
    ReplayPlayerCount = PlayerCount;
    // The equipment the stage started with: a skill a quest message handed
    // out is handed out again when playback reaches that message.
    EquipmentSet start[2];
    CopyStageStartEquipment(start);
    static_assert(sizeof ReplayEquipment == sizeof start);
    std::memcpy(ReplayEquipment, start, sizeof ReplayEquipment);
    ReplayLength = ReplayTick;
    ReplaySpawnCount = LogCount(SpawnLogIndex);
    ReplayRowCount = LogCount(EndlessRowLogIndex);
    ReplayItemCount = LogCount(EndlessItemLogIndex);
}

// ---- Reading -----------------------------------------------------------------------

size_t ReadWholeFile(const char* path, uint8_t* out, size_t capacity, bool* opened)
{
    *opened = false;
    int handle = OpenDataFile(path);
    if (handle == 0) return 0;
    *opened = true;
    size_t total = 0;
    while (total < capacity) {
        size_t got = ReadDataFile(out + total, capacity - total, handle);
        if (got == 0) break;
        total += got;
    }
    CloseDataFile(handle);
    return total;
}

// Settings from a file take their start value when they are out of range.
uint8_t SettingInRange(uint8_t value, uint8_t highest, uint8_t fallback)
{
    return value <= highest ? value : fallback;
}

void CommitReplay(const ReplayFileRecord& r)
{
    ReplayOldFormat = r.oldFormat;
    ReplayVersion = r.version;
    ReplayStageSnapshot = r.stage;
    ReplayDifficulty = r.difficulty;
    ReplayGameSpeed = r.gameSpeed;
    std::memcpy(ReplayEquipment, r.equipment, sizeof ReplayEquipment);
    ReplayNightmare = r.nightmare;
    ReplayPlayerCount = r.playerCount;
    for (int p = 0; p < 2; ++p) {
        ReplayStartLives[p] = r.startLives[p];
        ReplayStartMagic[p] = r.startMagic[p];
        ReplayStartHp[p] = r.startHp[p];
    }
    SurvivalActive = r.survivalActive;
    QuestFlowActive = r.questFlowActive;
    BattleActive = r.battleActive;
    CombatRules = r.combatRules;
    ReplayLength = r.length;
    ReplaySpawnCount = r.spawnCount;
    static_assert(sizeof SpawnLog == sizeof r.spawnLog);
    std::memcpy(SpawnLog, r.spawnLog, sizeof SpawnLog);
    SpawnLogIndex = 0;   // playback reads the log from its start
    std::memcpy(RareEnemyFlags, r.rareEnemyFlags, sizeof RareEnemyFlags);
    std::memcpy(RareGeneratorFlags, r.rareGeneratorFlags, sizeof RareGeneratorFlags);
    BattleStageChoice = r.battleStage;
    BattleRule = SettingInRange(r.battleRule, BATTLE_RULE_ESCAPE, BATTLE_RULE_LIFE);
    BattleLifePercent = r.battleLifePercent;
    InfiniteMagic = r.infiniteMagic;
    BattleEnemyLevel = r.battleEnemyLevel;
    BattleSpikeDamage = r.battleSpikeDamage;
    BattleHeartsOn = r.battleHearts;
    std::memcpy(ReplayInputLog, r.input, sizeof ReplayInputLog);
    EndlessActive = r.endlessActive;
    EndlessVariant = static_cast<uint8_t>(r.endlessVariant);
    ReplayRowCount = r.rowCount;
    ReplayItemCount = r.itemCount;
    static_assert(sizeof EndlessRowLog == sizeof r.rowLog && sizeof EndlessItemLog == sizeof r.itemLog);
    std::memcpy(EndlessRowLog, r.rowLog, sizeof EndlessRowLog);
    std::memcpy(EndlessItemLog, r.itemLog, sizeof EndlessItemLog);
    EndlessRowLogIndex = 0;
    EndlessItemLogIndex = 0;

    SetCurrentStage(r.stage);
    Difficulty = SettingInRange(r.difficulty, 2, 0);
    GameSpeed = SettingInRange(r.gameSpeed, 3, 1);
    NightmareMode = SettingInRange(r.nightmare, 1, 0);
    PlayerCount = r.playerCount == 2 ? 2 : 1;
    std::memcpy(PlayerEquipment, ReplayEquipment, sizeof PlayerEquipment);
    for (EquipmentSet& e : PlayerEquipment) KeepEquipmentInRange(e);
}

// ---- The prompt ----------------------------------------------------------------------

void DrawReplayPrompt()
{
    DrawWindowFrame(80, 136, 57, 20, WINDOW_BROWN);
    SetDefaultFontSize(16);
    DrawFormattedText(136, 184, MakeColorValue(255, 255, 255), "%s", "今のプレイをリプレイデータとして保存しますか？");
    const int bob = BobOffsets[UiBobIndex & 15];
    const bool yes = ReplayPromptChoice == 1;
    DrawBitmapText(248, 232 + (yes ? bob : 0), GraphicSlots[yes ? GRAPHIC_FONT_P : GRAPHIC_FONT_B], "する",
                   ALIGN_CENTRE, 255, -1);
    DrawBitmapText(392, 232 + (yes ? 0 : bob), GraphicSlots[yes ? GRAPHIC_FONT_B : GRAPHIC_FONT_P], "しない",
                   ALIGN_CENTRE, 255, -1);
}

}  // namespace

void SaveReplayFile(const char* path)
{
    CopyLiveStateIntoReplayCopies();
    ReplayWriter& w = Writer;
    w.handle = BeginFileWrite(path);
    if (w.handle == 0) return;
    w.ok = true;
    w.used = 0;

    PutSignature(REPLAY_SIGNATURE);
    w.Bytes(FileSignature, SIGNATURE_BYTES);
    w.Bytes(REPLAY_TAG_CURRENT, REPLAY_TAG_BYTES);
    uint8_t stage[STAGE_DATA_BYTES];
    EncodeStageData(ReplayStageSnapshot, stage);
    w.Bytes(stage, sizeof stage);
    w.U8(ReplayDifficulty);
    w.U8(ReplayGameSpeed);
    w.Bytes(ReplayEquipment, sizeof ReplayEquipment);
    w.U8(ReplayNightmare);
    w.U8(ReplayPlayerCount);
    for (int32_t v : ReplayStartLives) w.I32(v);
    for (int32_t v : ReplayStartMagic) w.I32(v);
    w.U8(SurvivalActive);
    w.U8(QuestFlowActive);
    w.U8(BattleActive);
    w.U8(CombatRules);
    for (int32_t v : ReplayStartHp) w.I32(v);
    w.I32(ReplayLength);
    w.I32(ReplaySpawnCount);
    w.Bytes(RareEnemyFlags, sizeof RareEnemyFlags);
    w.Bytes(RareGeneratorFlags, sizeof RareGeneratorFlags);
    w.I32(BattleStageChoice);
    w.U8(BattleRule);
    w.I32(BattleLifePercent);
    w.U8(InfiniteMagic);
    w.U8(BattleEnemyLevel);
    w.U8(BattleSpikeDamage);
    w.U8(BattleHeartsOn);

    const int32_t n = ReplayLength < 0 ? 0 : (ReplayLength > REPLAY_LOG_TICKS ? REPLAY_LOG_TICKS : ReplayLength);
    for (int32_t i = 0; i <= n; ++i) {
        const bool held = i < REPLAY_LOG_TICKS;
        w.U8(held ? ReplayInputLog[0][i] : 0);
        w.U8(held ? ReplayInputLog[1][i] : 0);
    }
    static_assert(sizeof(SpawnRecord) == REPLAY_SPAWN_ENTRY_BYTES && sizeof EndlessRowLog[0] == REPLAY_ROW_ENTRY_BYTES &&
                  sizeof(EndlessItemDrop) == REPLAY_ITEM_ENTRY_BYTES);
    WriteDrawLog(w, SpawnLog, ReplaySpawnCount, REPLAY_SPAWN_ENTRY_BYTES);
    w.U8(EndlessActive);
    w.I32(EndlessVariant);
    w.I32(ReplayRowCount);
    w.I32(ReplayItemCount);
    WriteDrawLog(w, EndlessRowLog, ReplayRowCount, REPLAY_ROW_ENTRY_BYTES);
    WriteDrawLog(w, EndlessItemLog, ReplayItemCount, REPLAY_ITEM_ENTRY_BYTES);
    w.Flush();
    if (!w.ok) {
        AbortFileWrite(w.handle);
        return;
    }
    EndFileWrite(w.handle);
}

bool LoadReplayFile(const char* path)
{
    bool opened = false;
    size_t size = ReadWholeFile(path, FileImage, sizeof FileImage, &opened);
    if (!opened) return false;
    if (!ParseReplayImage(FileImage, size, ReplayVersion, &Parsed)) return false;
    std::memcpy(FileSignature, FileImage, SIGNATURE_BYTES);
    CommitReplay(Parsed);
    return true;
}

void SaveAutomaticReplay()
{
    // Playing a replay back never replaces the player's own recording.
    if (GameType == GAME_REPLAY) return;
    char path[PROGRAM_DIRECTORY_SIZE + sizeof AUTOMATIC_REPLAY_NAME + 1];
    int length = std::snprintf(path, sizeof path, "%s\\%s", ProgramDirectory, AUTOMATIC_REPLAY_NAME);
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) return;
    SaveReplayFile(path);
}

void SaveReplayFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(true, "リプレイファイル(*.qxrp)", "*.qxrp", "qxrp", "ファイルを保存", name)) return;
    SaveReplayFile(name);
}

bool OpenReplayFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(false, "リプレイファイル(*.qxrp)", "*.qxrp", "qxrp", "ファイルを開く", name)) return false;
    return LoadReplayFile(name);
}

void UpdateReplaySavePrompt()
{
    if (ReplayPromptPending != 1 || StageEnded != 0) return;
    // A replay being watched is not offered for saving: its copy would carry
    // the current tag whatever release it was recorded with.
    if (GameType == GAME_REPLAY) return;
    if (SubStepIndex >= SubStepsPerFrame - 1) DrawReplayPrompt();
    const bool left = ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay);
    const bool right = ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay);
    if (left || right) {
        ReplayPromptChoice = ReplayPromptChoice == 1 ? 0 : 1;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, 0)) return;
    if (ReplayPromptChoice == 1) {
        QueueSound(SOUND_SE_DECIDE, 100);
        SaveReplayFileDialog();
    } else {
        QueueSound(SOUND_SE_CANCEL, 100);
    }
    StageEnded = 1;
}
