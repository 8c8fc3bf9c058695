// Runs the real game on the headless platform with a virtual clock, from a
// program folder, with an input script; writes screenshots and state dumps at
// chosen frames and exits with the game's exit code.
//
//   harness --dir PROGRAM_FOLDER [--script FILE] [--frames N] [--seed N]
//           [--shot FRAME:FILE.png]... [--dump FRAME:FILE.json]... [--stage FILE.qxsd]
//           [--replay FILE.qxrp] [--event N] [--equip P:A,B,C,D]... [--battle N]
//           [--dialog-root FOLDER]
//
// Script: one command a line, "#" starts a comment.
//   FRAME key NAME down|up    NAME: a DirectInput code or ESC, UP, Z, ENTER, ...
//   FRAME pad N BITS          the bits of pad N from that frame on
//   FRAME quit                the window's close box
//   FRAME text TEXT           TEXT (UTF-8, to the line's end) typed into a text entry
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/replay_file.h"
#include "files/stage_file.h"
#include "frontend/battle_screens.h"
#include "frontend/event_script.h"
#include "modes/battle.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "files/progress_counters.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/quest_grading.h"
#include "progress/quest_tables.h"
#include "progress/saved_state.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "tools/harness/dump.h"

namespace {

enum CommandKind { COMMAND_KEY, COMMAND_PAD, COMMAND_QUIT, COMMAND_TEXT };

struct ScriptCommand {
    long frame;
    CommandKind kind;
    int code;    // key code or pad number
    int value;   // 1 down / 0 up, or the pad bits
    std::string text;   // typed text, UTF-8
};

struct FrameOutput {
    long frame;
    std::string path;
};

struct KeyName {
    const char* name;
    int code;
};

const KeyName KeyNames[] = {
    {"ESC", 1},      {"UP", 200},    {"DOWN", 208},   {"LEFT", 203},  {"RIGHT", 205},
    {"Z", 44},       {"X", 45},      {"C", 46},       {"A", 30},      {"S", 31},
    {"D", 32},       {"Q", 16},      {"W", 17},       {"E", 18},      {"I", 23},
    {"J", 36},       {"K", 37},      {"L", 38},       {"P", 25},      {"T", 20},
    {"TAB", 15},     {"SPACE", 57},  {"ENTER", 28},   {"LSHIFT", 42}, {"RSHIFT", 54},
    {"LCTRL", 29},
};

bool ParseNumber(const char* text, long* value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long parsed = strtol(text, &end, 0);
    if (errno != 0 || *end != '\0') return false;
    *value = parsed;
    return true;
}

bool ParseKeyName(const char* text, int* code) {
    for (const KeyName& key : KeyNames) {
        if (strcasecmp(text, key.name) == 0) {
            *code = key.code;
            return true;
        }
    }
    long number;
    if (!ParseNumber(text, &number) || number < 0 || number > 255) return false;
    *code = static_cast<int>(number);
    return true;
}

// "FRAME text TEXT": the text is the rest of the line, spaces inside kept.
bool ParseTextLine(const char* line, ScriptCommand* command) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') p++;
    const char* numberStart = p;
    while (*p >= '0' && *p <= '9') p++;
    if (p == numberStart || (*p != ' ' && *p != '\t')) return false;
    std::string number(numberStart, p);
    while (*p == ' ' || *p == '\t') p++;
    if (strncmp(p, "text", 4) != 0 || (p[4] != ' ' && p[4] != '\t')) return false;
    p += 5;
    std::string text = p;
    while (!text.empty() && strchr(" \t\r\n", text.back())) text.pop_back();
    if (!ParseNumber(number.c_str(), &command->frame) || text.empty()) return false;
    command->kind = COMMAND_TEXT;
    command->text = text;
    return true;
}

bool ParseScriptLine(char* line, ScriptCommand* command, bool* empty) {
    if (char* comment = strchr(line, '#')) *comment = '\0';
    if (ParseTextLine(line, command)) {
        *empty = false;
        return true;
    }
    const char* words[5] = {};
    int count = 0;
    for (char* word = strtok(line, " \t\r\n"); word; word = strtok(nullptr, " \t\r\n")) {
        if (count == 5) return false;
        words[count++] = word;
    }
    *empty = count == 0;
    if (count == 0) return true;
    if (!ParseNumber(words[0], &command->frame) || command->frame < 0 || count < 2) return false;
    if (strcmp(words[1], "quit") == 0 && count == 2) {
        command->kind = COMMAND_QUIT;
        return true;
    }
    if (strcmp(words[1], "key") == 0 && count == 4) {
        command->kind = COMMAND_KEY;
        if (!ParseKeyName(words[2], &command->code)) return false;
        if (strcmp(words[3], "down") == 0) command->value = 1;
        else if (strcmp(words[3], "up") == 0) command->value = 0;
        else return false;
        return true;
    }
    if (strcmp(words[1], "pad") == 0 && count == 4) {
        long pad, bits;
        if (!ParseNumber(words[2], &pad) || pad < 1 || pad > 2) return false;
        if (!ParseNumber(words[3], &bits) || bits < 0) return false;
        command->kind = COMMAND_PAD;
        command->code = static_cast<int>(pad);
        command->value = static_cast<int>(bits);
        return true;
    }
    return false;
}

bool LoadScript(const char* path, std::vector<ScriptCommand>* commands) {
    FILE* file = fopen(path, "r");
    if (!file) {
        fprintf(stderr, "harness: cannot open the script %s\n", path);
        return false;
    }
    char line[512];
    int number = 0;
    bool ok = true;
    while (fgets(line, sizeof(line), file)) {
        number++;
        ScriptCommand command{};
        bool empty = false;
        if (!ParseScriptLine(line, &command, &empty)) {
            fprintf(stderr, "harness: %s:%d: not a script command\n", path, number);
            ok = false;
            break;
        }
        if (!empty) commands->push_back(command);
    }
    fclose(file);
    return ok;
}

bool ParseFrameOutput(const char* text, std::vector<FrameOutput>* outputs) {
    const char* colon = text ? strchr(text, ':') : nullptr;
    if (!colon || colon[1] == '\0') return false;
    long frame;
    if (!ParseNumber(std::string(text, colon).c_str(), &frame) || frame < 0) return false;
    outputs->push_back({frame, colon + 1});
    return true;
}

// The commands in frame order (stable, so a frame's own order holds) are taken
// from a cursor: a long script costs nothing per frame.
size_t NextCommand = 0;

void ApplyCommands(const std::vector<ScriptCommand>& commands, long frame) {
    while (NextCommand < commands.size() && commands[NextCommand].frame < frame) NextCommand++;
    for (; NextCommand < commands.size() && commands[NextCommand].frame == frame; NextCommand++) {
        const ScriptCommand& command = commands[NextCommand];
        switch (command.kind) {
        case COMMAND_KEY: SetInjectedKey(command.code, command.value != 0); break;
        case COMMAND_PAD: SetInjectedPad(command.code, command.value); break;
        case COMMAND_QUIT: RequestWindowClose(); break;
        case COMMAND_TEXT: InjectTextInput(command.text.c_str()); break;
        }
    }
}

// Shots and dumps are written relative to the folder the harness was started in.
std::string OutputPath(const std::string& startFolder, const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return startFolder + "/" + path;
}

bool WriteFrameOutputs(const std::string& startFolder, long frame,
                       const std::vector<FrameOutput>& shots, const std::vector<FrameOutput>& dumps) {
    bool ok = true;
    for (const FrameOutput& shot : shots) {
        if (shot.frame != frame) continue;
        std::string path = OutputPath(startFolder, shot.path);
        if (!SavePresentedFramePng(path.c_str())) {
            fprintf(stderr, "harness: cannot write the screenshot %s\n", path.c_str());
            ok = false;
        }
    }
    for (const FrameOutput& dump : dumps) {
        if (dump.frame != frame) continue;
        std::string path = OutputPath(startFolder, dump.path);
        if (!WriteStateDump(path.c_str(), static_cast<int>(frame))) {
            fprintf(stderr, "harness: cannot write the dump %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

struct ModalFrames {
    const std::vector<ScriptCommand>* commands;
    long* frame;
    long frames;
    std::string startFolder;
    const std::vector<FrameOutput>* shots;
    const std::vector<FrameOutput>* dumps;
    bool* outputsOk;
};

// After a frame that a dialog presented: its outputs, then the next frame's
// commands; at the frame limit the window closes, which cancels the dialog.
void AdvanceModalFrame(void* context) {
    ModalFrames& m = *static_cast<ModalFrames*>(context);
    long& frame = *m.frame;
    RecordPlayedSounds(static_cast<int>(frame));
    *m.outputsOk = WriteFrameOutputs(m.startFolder, frame, *m.shots, *m.dumps) && *m.outputsOk;
    frame++;
    if (m.frames >= 0 && frame >= m.frames) {
        RequestWindowClose();
        return;
    }
    ApplyCommands(*m.commands, frame);
}

// "--equip P:A,B,C,D": player P's (1 or 2) four skill slot bytes, each 0-255
// (255 an empty slot; any byte is taken, so broken equipment can be tried too).
struct SkillEquip {
    int player;
    uint8_t skills[SKILL_SLOT_COUNT];
};

bool ParseSkillEquip(const char* text, std::vector<SkillEquip>* out) {
    SkillEquip e{};
    if ((text[0] != '1' && text[0] != '2') || text[1] != ':') return false;
    e.player = text[0] - '1';
    std::string rest = text + 2;
    for (int k = 0; k < SKILL_SLOT_COUNT; k++) {
        const size_t comma = rest.find(',');
        if ((comma == std::string::npos) != (k == SKILL_SLOT_COUNT - 1)) return false;
        long value = 0;
        if (!ParseNumber(rest.substr(0, comma).c_str(), &value) || value < 0 || value > 255) return false;
        e.skills[k] = static_cast<uint8_t>(value);
        if (comma != std::string::npos) rest = rest.substr(comma + 1);
    }
    out->push_back(e);
    return true;
}

int Usage() {
    fprintf(stderr,
            "usage: harness --dir PROGRAM_FOLDER [--script FILE] [--frames N] [--seed N]\n"
            "               [--shot FRAME:FILE.png]... [--dump FRAME:FILE.json]... "
            "[--stage FILE.qxsd] [--replay FILE.qxrp] [--event N]\n"
            "               [--equip P:A,B,C,D]... [--quest Q:S | --special Q:S] [--battle N]\n"
            "               [--dialog-root FOLDER]\n");
    return 2;
}

}  // namespace

// Play of a stage file at once, as the simple-mode loader starts it.
static bool StartStageFromFile(const char* path) {
    if (LoadStageFile(path, STAGE_FILE_EITHER, true) != FILE_OK) return false;
    GameType = GAME_SIMPLE;
    ResetPlayersForStage();
    StartStage();
    ScreenMode = SCREEN_PLAY;
    return true;
}

// Playback of a replay file at once, started as the museum starts it: the
// settings in force kept for the end of playback, which goes to the museum.
static bool StartReplayFromFile(const char* path) {
    BeginReplayPlayback();
    if (!LoadReplayFile(path)) return false;
    StartLoadedReplay();
    ScreenMode = SCREEN_PLAY;
    return true;
}

// "--quest Q:S" / "--special Q:S": stage S (1-based) of quest Q (1-based), played
// as a quest run plays it, so its messages and continues hold.
struct QuestStart {
    bool special = false;
    long quest = -1, stage = -1;
};

bool ParseQuestStart(const char* text, bool special, QuestStart* out) {
    const char* colon = strchr(text, ':');
    if (!colon) return false;
    long q, s;
    if (!ParseNumber(std::string(text, colon).c_str(), &q) || !ParseNumber(colon + 1, &s)) return false;
    const int stages = special ? CountSpecialQuestStages(static_cast<int>(q) - 1) : CountQuestStages(static_cast<int>(q) - 1);
    if (s < 1 || s > stages) return false;
    *out = {special, q - 1, s - 1};
    return true;
}

static bool StartQuestStage(const QuestStart& start) {
    // The run's medal total first, as a quest start counts it (it reads the chain).
    if (start.special) LoadSpecialQuestStageChain(static_cast<int32_t>(start.quest));
    else LoadQuestStageChain(static_cast<int32_t>(start.quest));
    const QuestStageEntry& entry = start.special ? SpecialQuestStageTable[start.quest][start.stage]
                                                 : QuestStageTable[start.quest][start.stage];
    std::string path = std::string(ProgramDirectory) + "\\Data\\Quest\\" + entry.file;
    if (LoadStageFile(path.c_str(), STAGE_FILE_OFFICIAL, true) != FILE_OK) return false;
    GameType = start.special ? GAME_SPECIAL_QUEST : GAME_QUEST;
    QuestFlowActive = 1;
    QuestDamageTaken = QuestMedalsCollected = QuestSeconds = 0;   // the medal total stays
    if (start.special) SpecialQuestIndex = static_cast<int8_t>(start.quest);
    else QuestIndex = static_cast<int8_t>(start.quest);
    QuestStageIndex = static_cast<uint8_t>(start.stage);
    ResetPlayersForStage();
    StartStage();
    ScreenMode = SCREEN_PLAY;
    return true;
}

// "--battle N": a round on battle stage N (1-based, of the "Battle" folder) at
// once, for two players, started as the battle settings screen starts one.
static bool StartBattleRound(long stage) {
    ListBattleStages();
    if (stage < 1 || stage > BattleStageCount) return false;
    BattleStageChoice = static_cast<int32_t>(stage - 1);
    BattleRandomStage = 0;
    PlayerCount = 2;
    if (!LoadListedStage(BattleStageChoice, STAGE_FILE_CUSTOM)) return false;
    GameType = GAME_BATTLE;
    ResetPlayersForStage();
    StartStage();
    InitBattleRound();
    ScreenMode = SCREEN_PLAY;
    return true;
}

int main(int argc, char** argv) {
    const char* dir = nullptr;
    const char* scriptPath = nullptr;
    const char* stagePath = nullptr;
    const char* replayPath = nullptr;
    const char* dialogRoot = nullptr;
    long eventScript = -1;
    long battleStage = -1;
    long frames = -1;
    long seed = -1;
    std::vector<FrameOutput> shots;
    std::vector<FrameOutput> dumps;
    std::vector<SkillEquip> equips;
    QuestStart questStart;
    for (int i = 1; i < argc; i++) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return Usage();
        i++;
        if (strcmp(option, "--dir") == 0) dir = value;
        else if (strcmp(option, "--script") == 0) scriptPath = value;
        else if (strcmp(option, "--stage") == 0) stagePath = value;
        else if (strcmp(option, "--replay") == 0) replayPath = value;
        else if (strcmp(option, "--dialog-root") == 0) dialogRoot = value;
        else if (strcmp(option, "--event") == 0) {
            if (!ParseNumber(value, &eventScript) || eventScript >= EVENT_SCRIPT_COUNT) return Usage();
        } else if (strcmp(option, "--battle") == 0) {
            if (!ParseNumber(value, &battleStage) || battleStage < 1) return Usage();
        } else if (strcmp(option, "--frames") == 0) {
            if (!ParseNumber(value, &frames) || frames < 0) return Usage();
        } else if (strcmp(option, "--seed") == 0) {
            if (!ParseNumber(value, &seed) || seed < 0) return Usage();
        } else if (strcmp(option, "--shot") == 0) {
            if (!ParseFrameOutput(value, &shots)) return Usage();
        } else if (strcmp(option, "--equip") == 0) {
            if (!ParseSkillEquip(value, &equips)) return Usage();
        } else if (strcmp(option, "--quest") == 0 || strcmp(option, "--special") == 0) {
            if (!ParseQuestStart(value, strcmp(option, "--special") == 0, &questStart)) return Usage();
        } else if (strcmp(option, "--dump") == 0) {
            if (!ParseFrameOutput(value, &dumps)) return Usage();
        } else {
            return Usage();
        }
    }
    if (!dir) return Usage();
    std::vector<ScriptCommand> commands;
    if (scriptPath && !LoadScript(scriptPath, &commands)) return 2;
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });

    char startFolder[4096];
    if (!getcwd(startFolder, sizeof(startFolder))) return 2;
    // The stage is named from where the harness was started.
    std::string stageFile;
    if (stagePath) stageFile = stagePath[0] == '/' ? stagePath : std::string(startFolder) + "/" + stagePath;
    std::string replayFile;
    if (replayPath) replayFile = replayPath[0] == '/' ? replayPath : std::string(startFolder) + "/" + replayPath;
    if (chdir(dir) != 0) {
        fprintf(stderr, "harness: cannot enter the program folder %s\n", dir);
        return 2;
    }

    if (dialogRoot) KeepFileDialogsInside(dialogRoot);
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    if (seed >= 0) SeedRandom(static_cast<uint32_t>(seed));

    if (StartProgram() != 0) return -1;
    // After the save is read, before the stage starts: the skills count for its lives and magic.
    for (const SkillEquip& e : equips)
        for (int k = 0; k < SKILL_SLOT_COUNT; k++) PlayerEquipment[e.player].skills[k] = e.skills[k];
    if (stagePath && !StartStageFromFile(stageFile.c_str())) {
        fprintf(stderr, "harness: cannot load the stage %s\n", stagePath);
        EndProgram();
        return 2;
    }
    if (questStart.quest >= 0 && !StartQuestStage(questStart)) {
        fprintf(stderr, "harness: cannot load the quest stage\n");
        EndProgram();
        return 2;
    }
    if (replayPath && !StartReplayFromFile(replayFile.c_str())) {
        fprintf(stderr, "harness: cannot load the replay %s\n", replayPath);
        EndProgram();
        return 2;
    }
    if (battleStage >= 0 && !StartBattleRound(battleStage)) {
        fprintf(stderr, "harness: cannot load the battle stage %ld\n", battleStage);
        EndProgram();
        return 2;
    }
    if (eventScript >= 0) {   // a scene at once, as the title's first-play start does
        StartEventScript(static_cast<int32_t>(eventScript));
        ScreenMode = SCREEN_EVENT_SCRIPT;
    }
    RecordPlayedSounds(-1);
    bool outputsOk = true;
    long frame = 0;
    // A file dialog runs a loop of its own inside a frame: each frame it presents
    // counts as a script frame too, so a script can answer it.
    ModalFrames modal{&commands, &frame, frames, startFolder, &shots, &dumps, &outputsOk};
    SetModalFrameHook(AdvanceModalFrame, &modal);
    for (; frames < 0 || frame < frames; frame++) {
        ApplyCommands(commands, frame);
        if (!RunMainLoopTurn()) break;
        RecordPlayedSounds(static_cast<int>(frame));
        outputsOk = WriteFrameOutputs(startFolder, frame, shots, dumps) && outputsOk;
    }
    SetModalFrameHook(nullptr, nullptr);
    int code = EndProgram();
    if (!outputsOk && code == 0) return 3;
    return code;
}
