// Sound slots, the per-frame requests, music tracks and voices.
#include "shell/sound.h"

#include <cstdio>
#include <cstdlib>

#include "enemies/enemy_pool.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

// Keeps one sound handle per slot and plays effects and voices through requests. Game code marks a
// slot with QueueSound, and PlaySoundRequests later plays what is marked, so a request names a
// slot and not a file: reloading the slot in between changes what is heard. Music and scene sounds
// skip the requests and play at once. Loading at start-up through LoadSoundSlot ends the program
// on failure, while voices, scene sounds and music loaded later just stay silent. The stage-start
// voices replace the contents of slots in place.
int32_t SoundSlots[SOUND_SLOT_COUNT];
SoundRequest SoundRequests[SOUND_SLOT_COUNT];
uint8_t BgmHeard[BGM_TRACK_COUNT];
int32_t IntroVoiceTicks;

namespace {

// The position in this list is the slot number, and CharacterVoices refers to slots by the same
// numbers. An entry inserted in the middle would shift every later sound, so the list has to
// change together with the slot constants.
const char* const StartFiles[SOUND_SLOT_COUNT] = {
    "",
    "Data\\Sound\\SE_APPEAR.wav",
    "Data\\Sound\\SE_BREAK.wav",
    "Data\\Sound\\SE_CB.wav",
    "Data\\Sound\\SE_DAMAGE.wav",
    "Data\\Sound\\SE_DEATH.wav",
    "Data\\Sound\\SE_ITEM.wav",
    "Data\\Sound\\SE_KEY.wav",
    "Data\\Sound\\SE_SKILL.wav",
    "Data\\Sound\\SE_PAUSE.wav",
    "Data\\Sound\\SE_PRIZE.wav",
    "Data\\Sound\\SE_SENDMES.wav",
    "Data\\Sound\\SE_ENERGY.wav",
    "Data\\Sound\\SE_SHINING.wav",
    "Data\\Sound\\SE_WARP.wav",
    "Data\\Sound\\SE_WING.wav",
    "Data\\Sound\\SE_LASER.wav",
    "Data\\Sound\\SE_SELECT.wav",
    "Data\\Sound\\SE_SELECT2.wav",
    "Data\\Sound\\SE_DECIDE.wav",
    "Data\\Sound\\SE_CANCEL.wav",
    "Data\\Sound\\SE_COUNT.wav",
    "",
    "Data\\Voice\\VO_ZERIN_START01.wav",
    "Data\\Voice\\VO_ZERIN_END01.wav",
    "Data\\Voice\\VO_ZERIN_BLOCK01.wav",
    "Data\\Voice\\VO_ZERIN_ACTION01.wav",
    "Data\\Voice\\VO_ZERIN_ACTION02.wav",
    "Data\\Voice\\VO_ZERIN_JUMP01.wav",
    "Data\\Voice\\VO_ZERIN_JUMP02.wav",
    "Data\\Voice\\VO_ZERIN_DAMAGE01.wav",
    "Data\\Voice\\VO_ZERIN_DAMAGE02.wav",
    "Data\\Voice\\VO_ZERIN_DEATH01.wav",
    "Data\\Voice\\VO_QUEEN_START01.wav",
    "Data\\Voice\\VO_ZERIN_END01.wav",   // the queen's own end lines come with the first stage
    "Data\\Voice\\VO_QUEEN_BLOCK01.wav",
    "Data\\Voice\\VO_QUEEN_ACTION01.wav",
    "Data\\Voice\\VO_QUEEN_ACTION02.wav",
    "Data\\Voice\\VO_QUEEN_JUMP01.wav",
    "Data\\Voice\\VO_QUEEN_JUMP02.wav",
    "Data\\Voice\\VO_QUEEN_DAMAGE01.wav",
    "Data\\Voice\\VO_QUEEN_DAMAGE02.wav",
    "Data\\Voice\\VO_QUEEN_DAMAGE03.wav",
    "Data\\Voice\\VO_QUEEN_DAMAGE04.wav",
    "Data\\Voice\\VO_QUEEN_DAMAGE05.wav",
    "Data\\Voice\\VO_QUEEN_DEATH01.wav",
    "Data\\Voice\\VO_QUEEN_START01.wav",
    "Data\\Voice\\VO_ZERIN_WING01.wav",
    "Data\\Voice\\VO_QUEEN_WING01.wav",
    "Data\\Voice\\VO_BOSS_ATTACK1.wav",
    "Data\\Voice\\VO_BOSS_ATTACK2.wav",
    "Data\\Voice\\VO_BOSS_ATTACK3.wav",
    "Data\\Voice\\VO_BOSS_DAMAGE1.wav",
    "Data\\Voice\\VO_BOSS_DAMAGE2.wav",
    "Data\\Voice\\VO_BOSS_DAMAGE3.wav",
    "Data\\Voice\\VO_BOSS_DEATH.wav",
    "Data\\Voice\\VO_BOSS_WARAI1.wav",
    "Data\\Voice\\VO_BOSS_WARP1.wav",
    "",
    "",
    "",
    "",
    "",
};

const char* const BgmFiles[BGM_TRACK_COUNT] = {
    "Data\\BGM\\BGM_ZERIN.ogg",   "Data\\BGM\\BGM_DOUKUTSU.ogg", "Data\\BGM\\BGM_ANCIENT.ogg",
    "Data\\BGM\\BGM_COURAGE.ogg", "Data\\BGM\\BGM_DANCING.ogg",  "Data\\BGM\\BGM_OSHIETE.ogg",
    "Data\\BGM\\BGM_BOSS.ogg",    "Data\\BGM\\BGM_QUEEN.ogg",    "Data\\BGM\\BGM_KAIWA.ogg",
    "Data\\BGM\\BGM_MENU.ogg",    "Data\\BGM\\BGM_TITLE.ogg",    "Data\\BGM\\BGM_ZERIN_G.ogg",
};

// The variants a stage start draws among, slot by slot in drawing order.
struct VoiceVariants {
    int32_t slot;
    int32_t count;
    const char* files[4];
};
// The count must match the files listed. A larger one would let a draw pick a null path, and a
// smaller one would leave the last variants unheard.
const VoiceVariants ShuffledVoices[] = {
    {SOUND_VO_ZERIN_START, 4,
     {"Data\\Voice\\VO_ZERIN_START01.wav", "Data\\Voice\\VO_ZERIN_START02.wav",
      "Data\\Voice\\VO_ZERIN_START03.wav", "Data\\Voice\\VO_ZERIN_START04.wav"}},
    {SOUND_VO_ZERIN_END, 3,
     {"Data\\Voice\\VO_ZERIN_END01.wav", "Data\\Voice\\VO_ZERIN_END02.wav",
      "Data\\Voice\\VO_ZERIN_END03.wav"}},
    {SOUND_VO_ZERIN_DEATH, 3,
     {"Data\\Voice\\VO_ZERIN_DEATH01.wav", "Data\\Voice\\VO_ZERIN_DEATH02.wav",
      "Data\\Voice\\VO_ZERIN_DEATH03.wav"}},
    {SOUND_VO_QUEEN_START, 2,
     {"Data\\Voice\\VO_QUEEN_START01.wav", "Data\\Voice\\VO_QUEEN_START02.wav"}},
    {SOUND_VO_QUEEN_END, 2, {"Data\\Voice\\VO_QNEEN_END01.wav", "Data\\Voice\\VO_QNEEN_END02.wav"}},
    {SOUND_VO_QUEEN_DEATH, 3,
     {"Data\\Voice\\VO_QUEEN_DEATH01.wav", "Data\\Voice\\VO_QUEEN_DEATH02.wav",
      "Data\\Voice\\VO_QUEEN_DEATH03.wav"}},
    {SOUND_VO_RIVAL_START, 2, {"Data\\Voice\\VO_BOSS_ATTACK3.wav", "Data\\Voice\\VO_BOSS_WARAI1.wav"}},
    {SOUND_VO_RIVAL_END, 1, {"Data\\Voice\\VO_BOSS_WARAI1.wav"}},
    {SOUND_VO_RIVAL_DEATH, 1, {"Data\\Voice\\VO_BOSS_DEATH.wav"}},
};

// The slots each character says a line from; a draw picks among several.
struct VoiceChoice {
    int32_t count;
    int32_t slots[4];
};
const VoiceChoice CharacterVoices[3][8] = {
    {{1, {23}}, {1, {24}}, {1, {25}}, {2, {26, 27}}, {2, {28, 29}}, {2, {30, 31}}, {1, {32}}, {1, {47}}},
    {{1, {33}}, {1, {34}}, {1, {35}}, {2, {36, 37}}, {2, {38, 39}}, {4, {40, 41, 42, 43}}, {1, {45}},
     {1, {48}}},
    {{1, {58}}, {1, {59}}, {1, {49}}, {2, {49, 50}}, {2, {49, 50}}, {3, {52, 53, 54}}, {1, {60}},
     {1, {57}}},
};

// A voice or sound loaded after start-up: a file that does not load leaves the slot
// silent (-1), so a missing file never ends a stage or a scene.
void LoadSoundQuietly(int32_t slot, const char* path) {
    DeleteSound(SoundSlots[slot]);
    SoundSlots[slot] = LoadSoundFile(path, 3, -1);
}

// The character byte of a player's saved equipment; the voice tables ignore a
// byte beyond them.
int32_t PlayerCharacter(int32_t player) {
    // An invalid player reads as character 0, so a caller that wants silence instead has to check
    // the player itself, as QueueCharacterVoice does.
    if (player < 0 || player > 1) return 0;
    return PlayerEquipment[player].character;
}

void PlaySceneFile(int32_t slot, const char* path) {
    // The slot is stopped and reloaded before playing, so a new line cuts off the previous one
    // instead of overlapping it.
    StopSoundHandle(SoundSlots[slot]);
    LoadSoundQuietly(slot, path);
    PlaySoundHandle(SoundSlots[slot], PLAY_ONCE, 1);
}

// Five walkers on the field make the heroine say her third start line.
int32_t CountActiveWalkers() {
    int32_t walkers = 0;
    for (const EnemySlot& enemy : Enemies) {
        // The kind is checked before it is used as an index into EnemyKinds.
        if (enemy.Active == 0 || enemy.Kind < 0 || enemy.Kind >= ENEMY_KIND_COUNT) continue;
        if (EnemyKinds[enemy.Kind].Category == ENEMY_CAT_WALKER) walkers++;
    }
    return walkers;
}

// Warpers and trackers on the field, for the heroine's line about them.
int32_t CountActiveWarpersAndTrackers() {
    int32_t count = 0;
    for (const EnemySlot& enemy : Enemies) {
        if (enemy.Active == 0 || enemy.Kind < 0 || enemy.Kind >= ENEMY_KIND_COUNT) continue;
        int32_t category = EnemyKinds[enemy.Kind].Category;
        if (category == ENEMY_CAT_WARPER || category == ENEMY_CAT_TRACKER) count++;
    }
    return count;
}

void ChooseStartVoice(const char* path, int32_t ticks) {
    // The same slot serves whichever character speaks. After a line of another character it no
    // longer holds one of the heroine's, until ShuffleVoices or another load fills it again. The
    // ticks belong to the chosen file, so a new line needs its own value.
    LoadSoundQuietly(SOUND_VO_ZERIN_START, path);
    QueueSound(SOUND_VO_ZERIN_START, 100);
    IntroVoiceTicks = ticks;
}

}  // namespace

const char* SoundSlotStartFile(int slot) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return "";
    return StartFiles[slot];
}

const char* BgmTrackFile(int track) {
    if (track < 0 || track >= BGM_TRACK_COUNT) return nullptr;
    return BgmFiles[track];
}

void QueueSound(int32_t slot, int32_t volume) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    // A slot holds one request, so several in the same frame merge into one play with the last
    // volume. Queueing at 80 and then at 50 plays once, at 50.
    SoundRequests[slot].pending = 1;
    SoundRequests[slot].volume = volume;
}

void QueueSoundIfIdle(int32_t slot, int32_t volume) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    // This sees only what is already playing. A request still waiting in the slot does not count,
    // and its volume is replaced by the new one.
    if (IsSoundPlaying(SoundSlots[slot]) != 0) return;   // a bad handle counts as playing
    QueueSound(slot, volume);
}

void PlaySoundRequests() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        if (SoundRequests[slot].pending != 1) continue;
        SetSoundVolume(SoundRequests[slot].volume, SoundSlots[slot]);
        PlaySoundHandle(SoundSlots[slot], PLAY_ONCE, 1);
        SoundRequests[slot].pending = 0;
    }
}

void ReloadVoiceSlot(int32_t slot, const char* path) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    LoadSoundQuietly(slot, path);
}

void LoadSoundSlot(int32_t slot, const char* path) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) return;
    DeleteSound(SoundSlots[slot]);
    // The slot gets its handle only after a successful load, so it does not keep the number of the
    // sound just deleted.
    SoundSlots[slot] = 0;
    int handle = LoadSoundFile(path, 3, -1);
    if (handle == -1) {
        // A broken install must not look like a clean exit.
        EndKit();
        std::fprintf(stderr, "%s: the sound cannot be loaded\n", path);
        std::exit(1);
    }
    SoundSlots[slot] = handle;
}

void LoadSoundTable() {
    // LoadBgmTrack leaves the load mode at 2, so the table sets its own mode before loading
    // anything.
    SetSoundLoadMode(0);
    for (int slot = SOUND_SE_APPEAR; slot <= SOUND_VO_BOSS_WARP; slot++) {
        if (StartFiles[slot][0] != 0) LoadSoundSlot(slot, StartFiles[slot]);
    }
}

void LoadBgmTrack(int32_t track) {
    // The old track is freed before the range check, so an unknown track number serves to clear
    // the music. Playback does not start here; StartBgmLoop has to follow.
    DeleteSound(SoundSlots[SOUND_BGM]);
    SoundSlots[SOUND_BGM] = 0;
    SetSoundLoadMode(2);   // and left so: later voice loads stream too
    if (track < 0 || track >= BGM_TRACK_COUNT) return;
    // A track that does not load leaves the music silent (-1 plays nothing).
    SoundSlots[SOUND_BGM] = LoadSoundFile(BgmFiles[track], 3, -1);
    SetSoundLoopPosition(1, SoundSlots[SOUND_BGM]);
    BgmHeard[track] = 1;
}

void StartBgmLoop() {
    // Plays whatever LoadBgmTrack last put in the slot, so it comes after that call.
    PlaySoundHandle(SoundSlots[SOUND_BGM], PLAY_LOOP, 1);
}

void PlayEventVoice(const char* path) {
    PlaySceneFile(SOUND_EVENT_VOICE, path);
}

void PlayEventSound(const char* path) {
    PlaySceneFile(SOUND_EVENT_SOUND, path);
}

void ShuffleVoices() {
    // All the old voices are freed before any new one is loaded. This has to run before
    // ChooseStageStartVoice: run between that call and the next PlaySoundRequests, it would
    // replace the queued start line with a random variant.
    for (const VoiceVariants& v : ShuffledVoices) {
        DeleteSound(SoundSlots[v.slot]);
        SoundSlots[v.slot] = 0;
    }
    for (const VoiceVariants& v : ShuffledVoices) {
        // A slot with a single variant takes no random draw, so changing a count from 1 to 2 also
        // shifts the random numbers that come after it. The argument is the highest wanted result:
        // count 4 asks for 0 to 3.
        int choice = v.count > 1 ? GetRandom(v.count - 1) : 0;
        if (choice < 0 || choice >= v.count) choice = 0;
        SoundSlots[v.slot] = LoadSoundFile(v.files[choice], 3, -1);
    }
}

int32_t CharacterVoiceSlot(int32_t character, int32_t line) {
    if (character < 0 || character > 2 || line < 0 || line > 7) return -1;
    const VoiceChoice& c = CharacterVoices[character][line];
    if (c.count == 1) return c.slots[0];
    int choice = GetRandom(c.count - 1);
    if (choice < 0 || choice >= c.count) choice = 0;
    return c.slots[choice];
}

void QueueCharacterVoice(int32_t player, int32_t line) {
    if (player < 0 || player > 1) return;
    int32_t slot = CharacterVoiceSlot(PlayerCharacter(player), line);
    // A saved character beyond 0..2 gives -1 here, and the player then says nothing.
    if (slot >= 0) QueueSound(slot, 100);
}

// Picks and queues one opening line for the stage. It counts the enemies on the field, so they
// must be placed before the call, and it reads the story status from the saved state.
void ChooseStageStartVoice(int32_t character1, int32_t character2) {
    int32_t speakerCharacter = character1;
    if (PlayerCount == 2) {
        // With two players either one may speak, at even odds. The second character is ignored in
        // a game for one.
        if (GetRandom(1) == 1) speakerCharacter = character2;
        bool pair = (character1 == 0 && character2 == 1) || (character1 == 1 && character2 == 0);
        // When characters 0 and 1 play together, in either order, one draw in four gives their
        // shared line instead of a single speaker's. Other pairs do not make this draw.
        if (pair && GetRandom(3) == 0) {
            ChooseStartVoice("Data\\Voice\\VO_SPECIAL_START01.wav", 160);
            return;
        }
    }
    switch (speakerCharacter) {
        case 0:
            // The draw comes first, whatever the story and the field hold.
            if (CountActiveWalkers() >= 5) {
                ChooseStartVoice("Data\\Voice\\VO_ZERIN_START03.wav", 110);
            } else if (GetRandom(1) == 0 && TalkStoryStatus[4] == STORY_READ &&
                       CountActiveWarpersAndTrackers() >= 2) {
                ChooseStartVoice("Data\\Voice\\VO_ZERIN_START04.wav", 110);
            } else if (GetRandom(1) == 1) {
                ChooseStartVoice("Data\\Voice\\VO_ZERIN_START02.wav", 55);
            } else {
                ChooseStartVoice("Data\\Voice\\VO_ZERIN_START01.wav", 40);
            }
            break;
        case 1:
            if (GetRandom(1) == 1) {
                ChooseStartVoice("Data\\Voice\\VO_QUEEN_START02.wav", 60);
            } else {
                ChooseStartVoice("Data\\Voice\\VO_QUEEN_START01.wav", 50);
            }
            break;
        case 2:
            if (GetRandom(1) == 1) {
                ChooseStartVoice("Data\\Voice\\VO_BOSS_ATTACK3.wav", 70);
            } else {
                ChooseStartVoice("Data\\Voice\\VO_BOSS_ATTACK1.wav", 30);
            }
            break;
        default:
            break;   // no voice; IntroVoiceTicks keeps its value
    }
}

void PlayStageStartVoice() {
    ChooseStageStartVoice(PlayerCharacter(0), PlayerCharacter(1));
}
