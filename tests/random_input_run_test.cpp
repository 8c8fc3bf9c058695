// The whole game driven by random input, as a careless player would drive it:
// for a few fixed seeds a script of random presses, holds, chords, pad bits and
// typed texts over every key the game reads (never Esc, which quits) runs in
// the harness from a fresh program folder, restarted whenever the game is ended
// from its own menu. Every run must end normally with a well-formed dump, the
// save it leaves must read back, and nothing may be written outside the folder
// (the file pickers are kept inside it). RANDOM_RUN_SEEDS, RANDOM_RUN_FRAMES,
// RANDOM_RUN_SEGMENTS, RANDOM_RUN_START and RANDOM_RUN_ROUTE in the environment
// run other seeds, longer runs and one mode by hand.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/save_file.h"
#include "game_reset.h"
#include "harness_folder.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int SEGMENT_FRAMES = 2500;   // the sanitizers make every frame several times slower
#else
constexpr int SEGMENT_FRAMES = 6000;
#endif
constexpr int SEGMENTS_PER_SEED = 3;
constexpr int DUMP_EVERY = 500;

// How the program folder starts: no save (a first start), a game some hours in,
// or a save that owns everything, so the shop's later goods, the editor,
// endless and battle play are all in reach.
enum StartKind { START_FRESH, START_PLAYED, START_RICH };

// Keys by how often a careless player hits them. Menus need Z, X and the
// arrows most; the rest reaches the editor, player 2, the pickers and text.
struct WeightedKey {
    const char* name;
    int weight;
};
const WeightedKey MenuKeys[] = {
    {"Z", 22}, {"X", 8}, {"UP", 10}, {"DOWN", 10}, {"LEFT", 8}, {"RIGHT", 8}, {"C", 4},
    {"SPACE", 4}, {"ENTER", 4}, {"A", 3}, {"S", 2}, {"D", 2}, {"33", 2}, {"47", 2},
    {"T", 1}, {"P", 2}, {"TAB", 1}, {"14", 1}, {"Q", 2}, {"W", 2}, {"E", 2},
    {"I", 2}, {"J", 2}, {"K", 2}, {"L", 2},
};
const char* const HeldKeys[] = {"RIGHT", "LEFT", "UP", "DOWN", "Z", "X", "C", "SPACE", "L", "J", "I", "Q"};
const char* const ChordKeys[] = {"LSHIFT", "RSHIFT", "LCTRL"};
// Picker names: letters, digits, minus and the period by code.
const int NameKeys[] = {2, 3, 4, 11, 12, 16, 17, 18, 19, 22, 30, 31, 32, 44, 45, 49, 50, 52};
const char* const Texts[] = {
    "あ", "ひみつの洞窟", "abc", "x y z", "テスト用のとても長いステージの名前をここに書いてみる",
    "0123456789012345678901234567890123456789", "半角ｶﾅ", "\xe2\x80\x94", "a\\b", "%s%n%d",
};

class ScriptWriter {
public:
    explicit ScriptWriter(uint32_t seed) : random(seed) {}

    // route: a main-menu row (0-7) to head for first, as a player who knows
    // where to go would (skip the opening, the title, step down, decide), so
    // every mode gets its share; -1 wanders from the start.
    std::string Write(int frames, int route)
    {
        text.clear();
        int f = 1;
        if (route >= 0) {
            for (int at : {20, 80}) Tap(at, "Z");
            for (int i = 0; i < route; i++) Tap(160 + 4 * i, "DOWN");
            Tap(200, "Z");
            f = 260;
        }
        while (f < frames - 2) f = Act(f, frames - 2);
        for (int pad = 1; pad <= 2; pad++) Line(frames - 2, "pad " + std::to_string(pad) + " 0");
        return text;
    }

private:
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random() % n); }

    void Line(int frame, const std::string& command) { text += std::to_string(frame) + " " + command + "\n"; }
    void Key(int frame, const std::string& name, bool down) { Line(frame, "key " + name + (down ? " down" : " up")); }
    void Tap(int frame, const std::string& name)
    {
        Key(frame, name, true);
        Key(frame + 1, name, false);
    }

    const char* MenuKey()
    {
        int total = 0;
        for (const WeightedKey& k : MenuKeys) total += k.weight;
        int pick = static_cast<int>(Below(total));
        for (const WeightedKey& k : MenuKeys) {
            if (pick < k.weight) return k.name;
            pick -= k.weight;
        }
        return "Z";
    }

    // One action from frame f; the frame the next one starts on.
    int Act(int f, int last)
    {
        const uint32_t roll = Below(100);
        auto until = [&](int frame) { return frame < last ? frame : last; };
        if (roll < 50) {   // a tap, or a short press
            const char* key = MenuKey();
            Key(f, key, true);
            Key(until(f + 1 + Below(6)), key, false);
            return f + 2 + Below(14);
        }
        if (roll < 72) {   // a held key, others pressed over it (running, jumping, painting)
            const char* key = HeldKeys[Below(std::size(HeldKeys))];
            Key(f, key, true);
            Key(until(f + 5 + Below(120)), key, false);
            return f + 1 + Below(20);
        }
        if (roll < 78) {   // a modifier held over another key
            const char* mod = ChordKeys[Below(std::size(ChordKeys))];
            const char* key = MenuKey();
            Key(f, mod, true);
            Key(until(f + 2), key, true);
            Key(until(f + 3 + Below(4)), key, false);
            Key(until(f + 8), mod, false);
            return f + 10;
        }
        if (roll < 84) {   // a few name keys, then Enter (the pickers' name field)
            for (int i = 0, n = 1 + Below(6); i < n && f < last - 2; i++, f += 2) {
                const std::string code = std::to_string(NameKeys[Below(std::size(NameKeys))]);
                Key(f, code, true);
                Key(f + 1, code, false);
            }
            if (Below(2) == 0 && f < last - 2) {
                Key(f, "ENTER", true);
                Key(f + 1, "ENTER", false);
            }
            return f + 2;
        }
        if (roll < 88) {   // text committed as an input method would
            Line(f, std::string("text ") + Texts[Below(std::size(Texts))]);
            return f + 2 + Below(10);
        }
        if (roll < 93) {   // pad bits for a while (plugs the pad in)
            const std::string pad = Below(4) == 0 ? "2" : "1";
            Line(f, "pad " + pad + " " + std::to_string(Below(256)));
            Line(until(f + 1 + Below(40)), "pad " + pad + " 0");
            return f + 2 + Below(10);
        }
        return f + 10 + Below(80);   // the player looks away
    }

    std::mt19937 random;
    std::string text;
};

// A strict reader of JSON values: true when the whole text is one value.
class JsonChecker {
public:
    explicit JsonChecker(const std::string& text) : s(text) {}
    bool Whole()
    {
        Space();
        if (!Value(0)) return false;
        Space();
        return at == s.size();
    }

private:
    void Space()
    {
        while (at < s.size() && std::strchr(" \t\r\n", s[at])) at++;
    }
    bool Eat(char c)
    {
        Space();
        if (at < s.size() && s[at] == c) {
            at++;
            return true;
        }
        return false;
    }
    bool String()
    {
        if (!Eat('"')) return false;
        while (at < s.size() && s[at] != '"') {
            const unsigned char c = static_cast<unsigned char>(s[at]);
            if (c < 0x20) return false;
            if (c == '\\') {
                at++;
                if (at >= s.size() || !std::strchr("\"\\/bfnrtu", s[at])) return false;
                if (s[at] == 'u') {
                    for (int i = 1; i <= 4; i++)
                        if (at + i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[at + i]))) return false;
                    at += 4;
                }
            }
            at++;
        }
        return Eat('"');
    }
    bool Number()
    {
        const size_t start = at;
        if (at < s.size() && s[at] == '-') at++;
        while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || std::strchr(".eE+-", s[at]))) at++;
        return at > start && std::isdigit(static_cast<unsigned char>(s[at - 1]));
    }
    bool Value(int depth)
    {
        Space();
        if (at >= s.size() || depth > 64) return false;
        const char c = s[at];
        if (c == '{') {
            at++;
            if (Eat('}')) return true;
            do {
                Space();
                if (!String() || !Eat(':') || !Value(depth + 1)) return false;
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            at++;
            if (Eat(']')) return true;
            do {
                if (!Value(depth + 1)) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') return String();
        for (const char* word : {"true", "false", "null"})
            if (s.compare(at, std::strlen(word), word) == 0) {
                at += std::strlen(word);
                return true;
            }
        return Number();
    }

    const std::string& s;
    size_t at = 0;
};

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Files of the game's kinds changed since the stamp, outside the program folder:
// in the build's data and battle folders, beside the build, and in /tmp itself.
std::string WrittenOutside(const std::string& stamp)
{
    const std::string kinds = " \\( -name '*.qx*' -o -name '*.sav' -o -name '*.csav' -o -name '*.tmp' \\)";
    const std::string command =
        "find " GAME_BUILD_DIR "/Data " GAME_BUILD_DIR "/Battle -newer " + Quote(stamp) + " -type f 2>/dev/null; " +
        "find " GAME_BUILD_DIR " /tmp -maxdepth 1 -newer " + Quote(stamp) + " -type f" + kinds + " 2>/dev/null";
    std::string found;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) found += line;
        pclose(pipe);
    }
    return found;
}

class RandomRunFolder : public HarnessFolder {
public:
    explicit RandomRunFolder(StartKind start) : HarnessFolder("random_input_run")
    {
        if (path.empty()) return;
        // Data and Battle as real folders: the built-in stages copied, the big
        // pictures and sounds linked (the pickers do not follow links out).
        const std::string data = path + "/Data";
        bool ok = mkdir(data.c_str(), 0755) == 0 && mkdir((path + "/Custom").c_str(), 0755) == 0;
        for (const char* linked : {"Graphic", "Sound", "Voice", "BGM"})
            ok = ok && symlink((std::string(GAME_BUILD_DIR "/Data/") + linked).c_str(), (data + "/" + linked).c_str()) == 0;
        const std::string copies = "cp -r " GAME_BUILD_DIR "/Data/Simple " GAME_BUILD_DIR "/Data/Quest " + Quote(data) +
                                   " && cp -r " GAME_BUILD_DIR "/Battle " + Quote(path) +
                                   // custom stages and quests, good and broken, and replays for the museum
                                   " && cp " GAME_SOURCE_DIR "/fuzz/corpus/stage/*.qxsd " GAME_SOURCE_DIR
                                   "/fuzz/corpus/quest/*.qxcq " + Quote(path + "/Custom") +
                                   " && cp " GAME_SOURCE_DIR "/fuzz/corpus/replay/*.qxrp " + Quote(path);
        ok = ok && std::system(copies.c_str()) == 0;
        if (ok && start == START_PLAYED)
            ok = std::system(("cp " GAME_SOURCE_DIR "/fuzz/corpus/save/current.sav " + Quote(path + "/QX_SaveData.sav")).c_str()) == 0;
        if (ok && start == START_RICH) ok = WriteRichSave();
        if (!ok) path.clear();
    }

    // One harness run of `frames` frames with dumps along the way; its exit code
    // (124 when it hung past the time limit).
    int RunSegment(const std::string& script, int frames, int seed) const
    {
        std::ofstream(path + "/script.txt") << script;
        std::string command = "timeout -k 10 600 " GAME_BUILD_DIR "/harness --dir " + Quote(path) + " --dialog-root " +
                              Quote(path) + " --script " + Quote(path + "/script.txt") + " --frames " +
                              std::to_string(frames) + " --seed " + std::to_string(seed);
        for (int f = DUMP_EVERY - 1; f < frames; f += DUMP_EVERY)
            command += " --dump " + std::to_string(f) + ":" + Quote(DumpPath(f));
        const int status = std::system((command + " >" + Quote(path + "/harness.log") + " 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const { return ReadTextFile(path + "/harness.log"); }

    // RANDOM_RUN_KEEP keeps the folder (script, dumps, save) to look at a run again.
    ~RandomRunFolder()
    {
        if (std::getenv("RANDOM_RUN_KEEP") && !path.empty()) {
            std::printf("kept %s\n", path.c_str());
            path.clear();
        }
    }

private:
    bool WriteRichSave() const
    {
        ResetGameGlobals();
        EnsurePlayKit();
        for (auto& category : ItemStates)
            for (ItemState& item : category) item = {1, 1, 0};
        for (int q = 0; q < QUEST_COUNT; q++) QuestUnlocks[q] = SpecialQuestUnlocks[q] = QUEST_STATE_ANNOUNCED;
        for (int8_t& story : TalkStoryStatus) story = STORY_NEW;
        for (uint8_t& kind : EnemyUnlocks) kind = 1;
        for (uint8_t& set : BackgroundSetsSeen) set = 1;
        Gold = 500000;
        Hourglasses = 3;
        LaunchCount = 5;
        char kept[PROGRAM_DIRECTORY_SIZE];
        std::memcpy(kept, ProgramDirectory, sizeof kept);
        std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", path.c_str());
        SaveGameData();
        std::memcpy(ProgramDirectory, kept, sizeof kept);
        ResetGameGlobals();
        return HasSave();
    }
};

std::vector<int> SeedsFromEnvironment(std::vector<int> seeds)
{
    if (const char* text = std::getenv("RANDOM_RUN_SEEDS")) {
        seeds.clear();
        std::istringstream words(text);
        for (int seed; words >> seed;) seeds.push_back(seed);
    }
    return seeds;
}

int NumberFromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

class RandomInputRun : public GameGlobalsTest {};

TEST_F(RandomInputRun, CarelessPlayEndsNormallyKeepsItsSaveAndWritesNothingOutside)
{
    const int frames = NumberFromEnvironment("RANDOM_RUN_FRAMES", SEGMENT_FRAMES);
    const int segments = NumberFromEnvironment("RANDOM_RUN_SEGMENTS", SEGMENTS_PER_SEED);
    std::set<long> screens;
    for (int seed : SeedsFromEnvironment({1, 2, 3})) {
        const StartKind start = static_cast<StartKind>(NumberFromEnvironment("RANDOM_RUN_START", seed % 3));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", start " + std::to_string(start));
        RandomRunFolder folder(start);
        ASSERT_FALSE(folder.path.empty());
        const std::string stamp = folder.path + "/.stamp";
        std::ofstream(stamp) << "";
        ScriptWriter writer(static_cast<uint32_t>(seed));
        for (int segment = 0; segment < segments; segment++) {
            SCOPED_TRACE("segment " + std::to_string(segment));
            const int route = NumberFromEnvironment("RANDOM_RUN_ROUTE", (seed + segment) % 3 == 0 ? -1 : (seed * 3 + segment) % 8);
            const std::string script = writer.Write(frames, route);
            const int code = folder.RunSegment(script, frames, seed * 100 + segment);
            ASSERT_EQ(code, 0) << folder.Log().substr(0, 4000);
            // Each dump written is one whole JSON value of its frame; the game may
            // have ended itself from its menu before the last one (the next
            // segment starts it again, as a player would).
            for (int f = DUMP_EVERY - 1; f < frames; f += DUMP_EVERY) {
                const std::string dump = folder.Dump(f);
                if (dump.empty()) break;
                EXPECT_TRUE(JsonChecker(dump).Whole()) << "dump of frame " << f;
                EXPECT_EQ(ReadDumpNumber(dump, "frame"), f);
                screens.insert(ReadDumpNumber(dump, "ScreenMode"));
                if (!std::getenv("RANDOM_RUN_KEEP")) std::remove(folder.DumpPath(f).c_str());
            }
            if (folder.HasSave()) {
                const std::string save = ReadTextFile(folder.path + "/QX_SaveData.sav");
                EXPECT_EQ(ReadSaveImage(reinterpret_cast<const uint8_t*>(save.data()), save.size()), SAVE_LAYOUT_CURRENT);
                ResetGameGlobals();
            }
        }
        EXPECT_EQ(WrittenOutside(stamp), "");
    }
    std::string seen;
    for (long screen : screens) seen += std::to_string(screen) + " ";
    std::printf("screens seen: %s\n", seen.c_str());
    EXPECT_GE(screens.size(), 4u) << seen;   // the runs wander, not stand at one screen
}

}  // namespace
