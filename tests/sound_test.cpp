// Sound slots: requests played once a frame, the start-up table, music tracks,
// voice variants, character voice lines, the stage-start voice and missing files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "enemies/enemy_pool.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

namespace fs = std::filesystem;

// A 16-bit mono WAV of the given length in milliseconds (44.1 kHz).
void WriteWav(const fs::path& path, int milliseconds) {
    // For the usual 500 ms this gives 22050 frames, so 44100 data bytes and a file of 44144. The
    // product is 32-bit unsigned and wraps once the length passes 97391 ms.
    uint32_t frames = 44100u * static_cast<uint32_t>(milliseconds) / 1000u;
    uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> file(44 + dataBytes, 0);
    // Copies the value in the machine's own byte order, which matches the format's low-byte-first
    // fields on a little-endian host. memcpy also avoids an unaligned write into the byte buffer.
    auto put32 = [&](int at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    std::memcpy(&file[0], "RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes: 44 + dataBytes - 8.
    put32(4, 36 + dataBytes);
    std::memcpy(&file[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    // Bytes per second and, next, bytes per frame follow from one 2-byte channel: 44100 * 2 =
    // 88200. A change of rate, width or channels must change all of these together.
    put32(28, 88200);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&file[36], "data", 4);
    put32(40, dataBytes);
    // A ramp from 0 to 19800 that starts again every 100 frames, so the file holds a real tone and
    // not silence.
    for (uint32_t i = 0; i < frames; i++) put16(44 + 2 * i, static_cast<uint16_t>((i % 100) * 200));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

fs::path SystemPath(const fs::path& folder, const std::string& gamePath) {
    // Works on a copy, since tests compare the game's own spelling with backslashes; only the path
    // used on disk gets forward slashes.
    std::string p = gamePath;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return folder / p;
}

// Gives each test a folder of its own with short generated files, a fresh kit and cleared sound
// globals. SetUp makes that folder the current directory, because the game's sound paths are
// relative to it.
class SoundTest : public ::testing::Test {
protected:
    fs::path folder;
    char savedDirectory[PROGRAM_DIRECTORY_SIZE] = {};

    // Tests rely on the default length: 25 ms after its start such a sound is still playing, 1000
    // ms after it is over.
    void Write(const std::string& gamePath, int milliseconds = 500) {
        WriteWav(SystemPath(folder, gamePath), milliseconds);
    }

    void SetUp() override {
        // The process number keeps test programs that run side by side out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        folder = fs::temp_directory_path() / ("sound_test_" + std::to_string(getpid()));
        fs::create_directories(folder / "Data" / "Sound");
        fs::create_directories(folder / "Data" / "Voice");
        // An empty name marks a slot that the start-up table leaves unfilled; the other slots get
        // a file, since LoadSoundTable ends the program when one is missing.
        for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
            if (SoundSlotStartFile(slot)[0] != 0) Write(SoundSlotStartFile(slot));
        }
        // Files the voice draws can ask for beyond those written from the table. The spelling has
        // to agree with the expected paths in the tests, and ShuffledVoices removes both QNEEN_END
        // files by exactly these names.
        const char* variants[] = {"ZERIN_START02", "ZERIN_START03", "ZERIN_START04", "ZERIN_END02",
                                  "ZERIN_END03",   "ZERIN_DEATH02", "ZERIN_DEATH03", "QUEEN_START02",
                                  "QNEEN_END01",   "QNEEN_END02",   "QUEEN_DEATH02", "QUEEN_DEATH03",
                                  "SPECIAL_START01"};
        for (const char* v : variants) Write(std::string("Data\\Voice\\VO_") + v + ".wav");

        ResetGameGlobals();
        // Must be read before the change into the test folder below, or TearDown would have
        // nowhere else to return to.
        GetCurrentDirectoryA(sizeof savedDirectory, savedDirectory);
        UseHeadlessPlatform(true);
        UseVirtualClock(true);
        EndKit();   // a kit of its own, as in a fresh process
        // A failed assertion in SetUp skips the test body, but TearDown still runs and cleans up.
        ASSERT_EQ(InitKit(), 0);
        ASSERT_EQ(SetCurrentDirectoryA(folder.string().c_str()), 1);
        // Handles left from an earlier kit mean nothing in the new one. Zero is also the value the
        // tests expect in a slot that was never loaded.
        std::memset(SoundSlots, 0, sizeof SoundSlots);
        std::memset(SoundRequests, 0, sizeof SoundRequests);
        std::memset(BgmHeard, 0, sizeof BgmHeard);
        PlayerCount = 1;
        std::memcpy(TalkStoryStatus, NEW_GAME_TALK_STORY_STATUS, sizeof TalkStoryStatus);
        PlayerEquipment[0] = PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
        ClearEnemies();
        ClearPlayedSounds();
    }

    void TearDown() override {
        // Leaves the test folder before it is deleted, so the process is not left standing in a
        // directory that no longer exists.
        SetCurrentDirectoryA(savedDirectory);
        EndKit();
        UseVirtualClock(false);
        PlayerCount = 1;
        fs::remove_all(folder);
    }

    // The file the slot's handle was loaded from, found by playing it once.
    static std::string FileOf(int slot) {
        // Compares the count before and after, so a handle that does not play gives an empty
        // string instead of the path of some earlier sound. The call itself adds to the played
        // list, which matters to a test that counts plays afterwards.
        int before = GetPlayedSoundCount();
        PlaySoundHandle(SoundSlots[slot], PLAY_ONCE, 1);
        if (GetPlayedSoundCount() == before) return "";
        return GetPlayedSound(GetPlayedSoundCount() - 1)->path;
    }
};

TEST_F(SoundTest, RequestsPlayOnceAFrameAndOverlapAcrossFrames) {
    LoadSoundTable();
    QueueSound(SOUND_SE_DECIDE, 100);
    // A second request for a slot that is already pending adds no play: the three requests here
    // end in two sounds.
    QueueSound(SOUND_SE_DECIDE, 100);
    QueueSound(SOUND_SE_BREAK, 100);
    PlaySoundRequests();
    ASSERT_EQ(GetPlayedSoundCount(), 2);
    // Slot order, at the requested volume, played once.
    EXPECT_EQ(GetPlayedSound(0)->handle, SoundSlots[SOUND_SE_BREAK]);
    EXPECT_EQ(GetPlayedSound(1)->handle, SoundSlots[SOUND_SE_DECIDE]);
    EXPECT_EQ(GetPlayedSound(1)->volume, 100);
    EXPECT_EQ(GetPlayedSound(1)->type, PLAY_ONCE);
    PlaySoundRequests();   // nothing pending any more
    EXPECT_EQ(GetPlayedSoundCount(), 2);

    // Only 25 of the sound's 500 ms have passed, so the next play starts over one that is still
    // sounding. A plain request does not wait, unlike QueueSoundIfIdle.
    AdvanceVirtualClock(25);
    QueueSound(SOUND_SE_DECIDE, 100);
    PlaySoundRequests();
    EXPECT_EQ(GetPlayedSoundCount(), 3);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_SE_DECIDE]), 1);
}

TEST_F(SoundTest, IdleRequestsWaitForTheSlotToFallSilent) {
    LoadSoundTable();
    QueueSound(SOUND_SE_COUNT, 100);
    PlaySoundRequests();
    QueueSoundIfIdle(SOUND_SE_COUNT, 100);   // still playing
    EXPECT_EQ(SoundRequests[SOUND_SE_COUNT].pending, 0);
    QueueSoundIfIdle(22, 100);               // never loaded: a bad handle counts as playing
    EXPECT_EQ(SoundRequests[22].pending, 0);
    // Moves past the end of the 500 ms file, so the slot is silent and the same request is now
    // accepted.
    AdvanceVirtualClock(1000);
    QueueSoundIfIdle(SOUND_SE_COUNT, 100);
    EXPECT_EQ(SoundRequests[SOUND_SE_COUNT].pending, 1);
}

TEST_F(SoundTest, StartTableFillsEffectsAndVoicesOnly) {
    LoadSoundTable();
    EXPECT_EQ(FileOf(SOUND_SE_APPEAR), "Data\\Sound\\SE_APPEAR.wav");
    EXPECT_EQ(FileOf(SOUND_SE_COUNT), "Data\\Sound\\SE_COUNT.wav");
    // The queen says the heroine's first end line until the first stage start.
    EXPECT_EQ(FileOf(SOUND_VO_QUEEN_END), "Data\\Voice\\VO_ZERIN_END01.wav");
    EXPECT_EQ(FileOf(SOUND_VO_BOSS_WARP), "Data\\Voice\\VO_BOSS_WARP1.wav");
    // These slots have no start-up file and keep the zero from SetUp. Some of them, such as 58, 59
    // and 60, are filled later by ShuffleVoices.
    for (int slot : {0, 22, 58, 59, 60, 61, 62}) EXPECT_EQ(SoundSlots[slot], 0) << slot;
}

TEST_F(SoundTest, ShuffledVoicesFollowTheDrawsAndAMissingVariantStaysSilent) {
    LoadSoundTable();
    // Both variants go, so slot 34 fails to load whichever one is drawn.
    fs::remove(SystemPath(folder, "Data\\Voice\\VO_QNEEN_END01.wav"));
    fs::remove(SystemPath(folder, "Data\\Voice\\VO_QNEEN_END02.wav"));
    for (uint32_t seed : {1u, 2u, 3u, 7u}) {
        SeedRandom(seed);
        // Repeats the draws of ShuffleVoices in the same order, slot by slot. The argument is the
        // highest value that can come up, so GetRandom(3) picks among four lines; a draw of 2 for
        // slot 23 means VO_ZERIN_START03.wav.
        int d23 = GetRandom(3), d24 = GetRandom(2), d32 = GetRandom(2), d33 = GetRandom(1);
        // Stands where slot 34's draw falls, between slots 33 and 45. Its value does not matter
        // with both files gone, but leaving it out would shift d45 and d58.
        GetRandom(1);
        int d45 = GetRandom(2), d58 = GetRandom(1);
        // Starts the same sequence again, so that ShuffleVoices meets the numbers just read.
        SeedRandom(seed);
        ShuffleVoices();
        char expected[64];
        std::snprintf(expected, sizeof expected, "Data\\Voice\\VO_ZERIN_START%02d.wav", d23 + 1);
        EXPECT_EQ(FileOf(23), expected);
        std::snprintf(expected, sizeof expected, "Data\\Voice\\VO_ZERIN_END%02d.wav", d24 + 1);
        EXPECT_EQ(FileOf(24), expected);
        std::snprintf(expected, sizeof expected, "Data\\Voice\\VO_ZERIN_DEATH%02d.wav", d32 + 1);
        EXPECT_EQ(FileOf(32), expected);
        std::snprintf(expected, sizeof expected, "Data\\Voice\\VO_QUEEN_START%02d.wav", d33 + 1);
        EXPECT_EQ(FileOf(33), expected);
        EXPECT_EQ(SoundSlots[34], -1);   // missing: silent, and the game goes on
        std::snprintf(expected, sizeof expected, "Data\\Voice\\VO_QUEEN_DEATH%02d.wav", d45 + 1);
        EXPECT_EQ(FileOf(45), expected);
        // Slot 58 is the only one of these last three that depends on a draw; 59 and 60 get the
        // same file for every seed.
        EXPECT_EQ(FileOf(58), d58 == 0 ? "Data\\Voice\\VO_BOSS_ATTACK3.wav" : "Data\\Voice\\VO_BOSS_WARAI1.wav");
        EXPECT_EQ(FileOf(59), "Data\\Voice\\VO_BOSS_WARAI1.wav");
        EXPECT_EQ(FileOf(60), "Data\\Voice\\VO_BOSS_DEATH.wav");
    }
}

TEST_F(SoundTest, CharacterVoiceLinesDrawAmongTheirSlots) {
    const struct {
        int character, line;
        std::set<int> slots;
    } cases[] = {
        {0, VOICE_START, {23}},   {0, VOICE_ACTION, {26, 27}},        {0, VOICE_DAMAGE, {30, 31}},
        {0, VOICE_WING, {47}},    {1, VOICE_END, {34}},                {1, VOICE_DAMAGE, {40, 41, 42, 43}},
        {1, VOICE_DEATH, {45}},   {2, VOICE_BLOCK, {49}},              {2, VOICE_JUMP, {49, 50}},
        {2, VOICE_DAMAGE, {52, 53, 54}}, {2, VOICE_WING, {57}},
    };
    SeedRandom(11);
    for (const auto& c : cases) {
        std::set<int> seen;
        // Comparing whole sets checks two things: no slot outside the list is drawn, and each
        // listed one does come up. With four slots, 64 draws all but rule out a missing one, and
        // the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 64; i++) seen.insert(CharacterVoiceSlot(c.character, c.line));
        EXPECT_EQ(seen, c.slots) << c.character << " " << c.line;
    }
    // A character or line outside the table gives -1, on either side of the range, and not a slot
    // number.
    EXPECT_EQ(CharacterVoiceSlot(3, VOICE_START), -1);
    EXPECT_EQ(CharacterVoiceSlot(0, 8), -1);
    EXPECT_EQ(CharacterVoiceSlot(-1, VOICE_END), -1);
    QueueCharacterVoice(0, VOICE_BLOCK);   // new-game equipment: the heroine
    EXPECT_EQ(SoundRequests[SOUND_VO_ZERIN_BLOCK].pending, 1);
    EXPECT_EQ(SoundRequests[SOUND_VO_ZERIN_BLOCK].volume, 100);
}

TEST_F(SoundTest, StageStartVoiceChoosesByCharactersAndDraws) {
    LoadSoundTable();
    struct Case {
        int players, c1, c2;
    };
    int duets = 0;
    for (const Case& c : {Case{1, 0, 0}, Case{1, 1, 0}, Case{1, 2, 0}, Case{2, 0, 1}, Case{2, 1, 0}}) {
        for (uint32_t seed = 0; seed < 24; seed++) {
            PlayerCount = static_cast<uint8_t>(c.players);
            SeedRandom(seed);
            // From here to nextDraw the test works out the expected line on its own, using the
            // same draws in the same order as ChooseStageStartVoice.
            int speaker = c.c1;
            std::string file;
            int ticks = 0;
            if (c.players == 2) {
                // With two players the first draw picks who speaks and the second, one chance in
                // four, replaces that with the shared line. The speaker draw is used up even when
                // the shared line wins.
                if (GetRandom(1) == 1) speaker = c.c2;
                if (GetRandom(3) == 0) {
                    file = "SPECIAL_START01";
                    ticks = 160;
                }
            }
            if (file.empty()) {
                // This draw is made although SetUp left no enemies on the field. Skipping it would
                // make r the wrong number for speaker 0.
                if (speaker == 0) GetRandom(1);   // the heroine's draw for the warpers' line
                int r = GetRandom(1);
                const char* names[3][2] = {{"ZERIN_START01", "ZERIN_START02"}, {"QUEEN_START01", "QUEEN_START02"},
                                           {"BOSS_ATTACK1", "BOSS_ATTACK3"}};
                // Matches names entry by entry: speaker 2 with r = 1 expects BOSS_ATTACK3 and 70
                // ticks.
                const int lengths[3][2] = {{40, 55}, {50, 60}, {30, 70}};
                file = names[speaker][r];
                ticks = lengths[speaker][r];
            } else {
                duets++;
            }
            // As many draws as the rules make leave the same next draw.
            int nextDraw = GetRandom(1 << 30);
            SeedRandom(seed);
            ClearPlayedSounds();
            ChooseStageStartVoice(c.c1, c.c2);
            EXPECT_EQ(GetRandom(1 << 30), nextDraw) << c.players << " players " << c.c1 << "/" << c.c2 << " seed " << seed;
            PlaySoundRequests();
            EXPECT_EQ(IntroVoiceTicks, ticks);
            ASSERT_EQ(GetPlayedSoundCount(), 1);
            EXPECT_EQ(std::string(GetPlayedSound(0)->path), "Data\\Voice\\VO_" + file + ".wav");
            // Whoever speaks, the chosen line is loaded into this one slot.
            EXPECT_EQ(GetPlayedSound(0)->handle, SoundSlots[SOUND_VO_ZERIN_START]);
        }
    }
    // Proves that the seeds reached the shared line at least once; otherwise that branch could go
    // untested unnoticed.
    EXPECT_GT(duets, 0);
    // Another character: nothing, and the time stays.
    PlayerCount = 1;
    // 77 is none of the lengths a start line sets, so finding it again shows that the value was
    // not written.
    IntroVoiceTicks = 77;
    ClearPlayedSounds();
    ChooseStageStartVoice(5, 0);
    PlaySoundRequests();
    EXPECT_EQ(IntroVoiceTicks, 77);
    EXPECT_EQ(GetPlayedSoundCount(), 0);
    // A start voice that does not load stays silent during play.
    fs::remove(SystemPath(folder, "Data\\Voice\\VO_BOSS_ATTACK1.wav"));
    // With both of character 2's lines gone, the result is the same for either draw.
    fs::remove(SystemPath(folder, "Data\\Voice\\VO_BOSS_ATTACK3.wav"));
    ChooseStageStartVoice(2, 0);
    EXPECT_EQ(SoundSlots[SOUND_VO_ZERIN_START], -1);
}

TEST_F(SoundTest, FiveWalkersOnTheFieldGiveTheHeroinesThirdStartLine) {
    LoadSoundTable();
    int walker = -1;
    for (int kind = 0; kind < ENEMY_KIND_COUNT && walker < 0; kind++)
        if (EnemyKinds[kind].Category == ENEMY_CAT_WALKER) walker = kind;
    ASSERT_GE(walker, 0);
    PlayerCount = 1;
    // Four and five lie on both sides of the limit. With four active walkers the extra inactive
    // one makes five entries of that kind, so counting without looking at Active would fail here.
    for (int walkers : {4, 5}) {
        ClearEnemies();
        for (int i = 0; i < walkers; i++) {
            Enemies[i].Active = 1;
            Enemies[i].Kind = walker;
        }
        Enemies[walkers].Active = 0;   // an inactive walker does not count
        Enemies[walkers].Kind = walker;
        for (uint32_t seed = 0; seed < 8; seed++) {
            SeedRandom(seed);
            ClearPlayedSounds();
            ChooseStageStartVoice(0, 0);
            PlaySoundRequests();
            ASSERT_EQ(GetPlayedSoundCount(), 1);
            bool third = std::string(GetPlayedSound(0)->path) == "Data\\Voice\\VO_ZERIN_START03.wav";
            // Checked for eight seeds: with five walkers the third line comes whatever is drawn,
            // and with four it never does.
            EXPECT_EQ(third, walkers == 5) << walkers;
            if (walkers == 5) {
                EXPECT_EQ(IntroVoiceTicks, 110);
            }
        }
    }
    ClearEnemies();
}

TEST_F(SoundTest, TheHeroineNamesWarpersAndTrackersOnceTalkStoryFourIsRead) {
    LoadSoundTable();
    int warper = -1, tracker = -1;
    for (int kind = 0; kind < ENEMY_KIND_COUNT; kind++) {
        if (warper < 0 && EnemyKinds[kind].Category == ENEMY_CAT_WARPER) warper = kind;
        if (tracker < 0 && EnemyKinds[kind].Category == ENEMY_CAT_TRACKER) tracker = kind;
    }
    ASSERT_GE(warper, 0);
    ASSERT_GE(tracker, 0);
    struct Case {
        int8_t story;
        int kinds;   // 1: one warper; 2: a warper and a tracker
        // The fourth line needs the story read and both kinds on the field; the second and third
        // cases each take away one of these conditions.
        bool fourth;
    } cases[] = {{STORY_READ, 2, true}, {STORY_READ, 1, false}, {STORY_NEW, 2, false}};
    int fourthLines = 0;
    for (const Case& c : cases) {
        ClearEnemies();
        TalkStoryStatus[4] = c.story;
        Enemies[0].Active = 1;
        Enemies[0].Kind = warper;
        Enemies[1].Active = c.kinds == 2 ? 1 : 0;
        Enemies[1].Kind = tracker;
        for (uint32_t seed = 0; seed < 12; seed++) {
            SeedRandom(seed);
            // The first draw decides on the fourth line, the second between the two ordinary ones.
            // Both are read in every case, so a first draw of 1 and then 1 expects START02, and a
            // first 0 expects START04 only where the case allows it.
            bool drawnZero = GetRandom(1) == 0;
            std::string expected = GetRandom(1) == 1 ? "START02" : "START01";
            if (c.fourth && drawnZero) expected = "START04";
            SeedRandom(seed);
            ClearPlayedSounds();
            ChooseStageStartVoice(0, 0);
            PlaySoundRequests();
            ASSERT_EQ(GetPlayedSoundCount(), 1);
            EXPECT_EQ(std::string(GetPlayedSound(0)->path), "Data\\Voice\\VO_ZERIN_" + expected + ".wav");
            if (expected == "START04") {
                EXPECT_EQ(IntroVoiceTicks, 110);
                fourthLines++;
            }
        }
    }
    EXPECT_GT(fourthLines, 0);
}

TEST_F(SoundTest, VoicesFollowTheSavedCharacterAndIgnoreOneBeyondTheTable) {
    LoadSoundTable();
    PlayerEquipment[1].character = 1;
    QueueCharacterVoice(1, VOICE_BLOCK);
    EXPECT_EQ(SoundRequests[SOUND_VO_QUEEN_BLOCK].pending, 1);
    EXPECT_EQ(SoundRequests[SOUND_VO_ZERIN_BLOCK].pending, 0);
    // Clears the request made above, so that the loop below sees only what the call with character
    // 7 does.
    std::memset(SoundRequests, 0, sizeof SoundRequests);
    PlayerEquipment[1].character = 7;
    QueueCharacterVoice(1, VOICE_BLOCK);
    for (const SoundRequest& request : SoundRequests) EXPECT_EQ(request.pending, 0);
}

TEST_F(SoundTest, MusicOutsideTheTracksOrMissingIsSilent) {
    for (int track : {12, -1}) {
        LoadBgmTrack(track);
        StartBgmLoop();
        // Zero here means no load was tried, as SetUp left it. A known track whose file is missing
        // gives -1 instead, as checked below.
        EXPECT_EQ(SoundSlots[SOUND_BGM], 0);
    }
    for (uint8_t heard : BgmHeard) EXPECT_EQ(heard, 0);
    LoadBgmTrack(BGM_TITLE);   // no music folder here
    StartBgmLoop();
    EXPECT_EQ(SoundSlots[SOUND_BGM], -1);
    EXPECT_EQ(GetPlayedSoundCount(), 0);
    EXPECT_EQ(BgmTrackFile(BGM_TITLE), std::string("Data\\BGM\\BGM_TITLE.ogg"));
    EXPECT_EQ(BgmTrackFile(12), nullptr);
}

TEST_F(SoundTest, SceneSoundsPlayAtOnceAndAMissingOneStaysSilent) {
    PlayEventVoice("Data\\Voice\\VO_SPECIAL_START01.wav");
    // Counted without a call to PlaySoundRequests: scene sounds skip the once-a-frame queue.
    ASSERT_EQ(GetPlayedSoundCount(), 1);
    EXPECT_EQ(GetPlayedSound(0)->handle, SoundSlots[SOUND_EVENT_VOICE]);
    PlayEventSound("Data\\Sound\\SE_NONE.wav");
    EXPECT_EQ(SoundSlots[SOUND_EVENT_SOUND], -1);
    EXPECT_EQ(GetPlayedSoundCount(), 1);
}

TEST_F(SoundTest, AMissingStartUpSoundEndsWithExitCodeOneNamingTheFile) {
    fs::remove(SystemPath(folder, "Data\\Voice\\VO_QUEEN_WING01.wav"));
    // The call runs in a child process, so its exit does not end the test program. The plain dots
    // in the pattern match the backslashes of the path, and the escaped one matches a real dot.
    // Later voice changes only leave a slot at -1 when a file is missing.
    EXPECT_EXIT(LoadSoundTable(), ::testing::ExitedWithCode(1), "^Data.Voice.VO_QUEEN_WING01\\.wav: ");
}

}  // namespace

namespace {

class GeneratedSounds : public GameGlobalsTest {};

// The data folder the build generates holds every sound, voice variant and track.
TEST_F(GeneratedSounds, EveryEffectVoiceVariantAndTrackLoadsAndMusicLoops) {
    char saved[PROGRAM_DIRECTORY_SIZE] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    ASSERT_EQ(InitKit(), 0);
    ASSERT_EQ(SetCurrentDirectoryA(GAME_BUILD_DIR), 1);
    LoadSoundTable();
    for (uint32_t seed = 0; seed < 16; seed++) {
        SeedRandom(seed);
        ShuffleVoices();
        // Above zero rules out both 0, never loaded, and -1, failed to load.
        for (int slot : {23, 24, 32, 33, 34, 45, 58, 59, 60}) EXPECT_GT(SoundSlots[slot], 0) << slot;
        PlayerCount = 2;
        for (int c = 0; c < 3; c++) {
            // The second character is 1, 0, 1 for c = 0, 1, 2, so the pair is never the same
            // character twice. With two players the shared line can be drawn as well.
            ChooseStageStartVoice(c, 1 - c % 2);
            EXPECT_GT(SoundSlots[SOUND_VO_ZERIN_START], 0) << c;
        }
    }
    PlayerCount = 1;
    // Cleared so that each mark checked below comes from the load in this loop.
    std::memset(BgmHeard, 0, sizeof BgmHeard);
    for (int track = 0; track < BGM_TRACK_COUNT; track++) {
        LoadBgmTrack(track);
        EXPECT_GT(SoundSlots[SOUND_BGM], 0) << track;
        EXPECT_EQ(BgmHeard[track], 1);
        // Empties the list so that entry 0 is the music just started, not the previous track.
        ClearPlayedSounds();
        StartBgmLoop();
        ASSERT_EQ(GetPlayedSoundCount(), 1);
        EXPECT_EQ(GetPlayedSound(0)->type, PLAY_LOOP);
        EXPECT_EQ(std::string(GetPlayedSound(0)->path), BgmTrackFile(track));
    }
    // The working directory, the kit and the clock mode belong to the whole process, so the test
    // gives them back for those that follow.
    SetCurrentDirectoryA(saved);
    EndKit();
    UseVirtualClock(false);
}

}  // namespace
