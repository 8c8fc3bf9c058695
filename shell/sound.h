// The 63 sound slots, the per-frame sound requests, the music tracks and the
// characters' voices.
#pragma once
#include <cstdint>

enum SoundSlot : int32_t {
    SOUND_BGM = 0,
    SOUND_SE_APPEAR = 1,
    SOUND_SE_BREAK = 2,
    SOUND_SE_CB = 3,
    SOUND_SE_DAMAGE = 4,
    SOUND_SE_DEATH = 5,
    SOUND_SE_ITEM = 6,
    SOUND_SE_KEY = 7,
    SOUND_SE_SKILL = 8,
    SOUND_SE_PAUSE = 9,
    SOUND_SE_PRIZE = 10,
    SOUND_SE_SENDMES = 11,
    SOUND_SE_ENERGY = 12,
    SOUND_SE_SHINING = 13,
    SOUND_SE_WARP = 14,
    SOUND_SE_WING = 15,
    SOUND_SE_LASER = 16,
    SOUND_SE_SELECT = 17,
    SOUND_SE_SELECT2 = 18,
    SOUND_SE_DECIDE = 19,
    SOUND_SE_CANCEL = 20,
    SOUND_SE_COUNT = 21,
    // 22 is never loaded or requested.
    SOUND_VO_ZERIN_START = 23,     // also every stage-start voice
    SOUND_VO_ZERIN_END = 24,
    SOUND_VO_ZERIN_BLOCK = 25,
    SOUND_VO_ZERIN_ACTION1 = 26,
    SOUND_VO_ZERIN_ACTION2 = 27,
    SOUND_VO_ZERIN_JUMP1 = 28,
    SOUND_VO_ZERIN_JUMP2 = 29,
    SOUND_VO_ZERIN_DAMAGE1 = 30,
    SOUND_VO_ZERIN_DAMAGE2 = 31,
    SOUND_VO_ZERIN_DEATH = 32,
    SOUND_VO_QUEEN_START = 33,
    SOUND_VO_QUEEN_END = 34,
    SOUND_VO_QUEEN_BLOCK = 35,
    SOUND_VO_QUEEN_ACTION1 = 36,
    SOUND_VO_QUEEN_ACTION2 = 37,
    SOUND_VO_QUEEN_JUMP1 = 38,
    SOUND_VO_QUEEN_JUMP2 = 39,
    SOUND_VO_QUEEN_DAMAGE1 = 40,
    SOUND_VO_QUEEN_DAMAGE2 = 41,
    SOUND_VO_QUEEN_DAMAGE3 = 42,
    SOUND_VO_QUEEN_DAMAGE4 = 43,
    SOUND_VO_QUEEN_DAMAGE5 = 44,
    SOUND_VO_QUEEN_DEATH = 45,
    SOUND_VO_QUEEN_START_B = 46,
    SOUND_VO_ZERIN_WING = 47,
    SOUND_VO_QUEEN_WING = 48,
    SOUND_VO_BOSS_ATTACK1 = 49,
    SOUND_VO_BOSS_ATTACK2 = 50,
    SOUND_VO_BOSS_ATTACK3 = 51,
    SOUND_VO_BOSS_DAMAGE1 = 52,
    SOUND_VO_BOSS_DAMAGE2 = 53,
    SOUND_VO_BOSS_DAMAGE3 = 54,
    SOUND_VO_BOSS_DEATH = 55,
    SOUND_VO_BOSS_WARAI = 56,
    SOUND_VO_BOSS_WARP = 57,
    SOUND_VO_RIVAL_START = 58,
    SOUND_VO_RIVAL_END = 59,
    SOUND_VO_RIVAL_DEATH = 60,
    SOUND_EVENT_VOICE = 61,
    SOUND_EVENT_SOUND = 62,
};
constexpr int SOUND_SLOT_COUNT = 63;

enum BgmTrack : int32_t {
    BGM_ZERIN = 0,
    BGM_DOUKUTSU = 1,
    BGM_ANCIENT = 2,
    BGM_COURAGE = 3,
    BGM_DANCING = 4,
    BGM_OSHIETE = 5,
    BGM_BOSS = 6,
    BGM_QUEEN = 7,
    BGM_KAIWA = 8,
    BGM_MENU = 9,
    BGM_TITLE = 10,
    BGM_ZERIN_G = 11,
};
constexpr int BGM_TRACK_COUNT = 12;

enum VoiceLine : int32_t {
    VOICE_START = 0,
    VOICE_END = 1,
    VOICE_BLOCK = 2,
    VOICE_ACTION = 3,
    VOICE_JUMP = 4,
    VOICE_DAMAGE = 5,
    VOICE_DEATH = 6,
    VOICE_WING = 7,
};

struct SoundRequest {
    uint8_t pending;   // 1: played at the end of this frame
    int32_t volume;    // 0..255; the game asks for 100
};

extern int32_t SoundSlots[SOUND_SLOT_COUNT];          // kit sound handle of each slot
extern SoundRequest SoundRequests[SOUND_SLOT_COUNT];  // by SoundSlot
extern uint8_t BgmHeard[BGM_TRACK_COUNT];              // 1 once the track was loaded (saved)
extern int32_t IntroVoiceTicks;                        // length of the stage-start voice chosen

// The file a slot is loaded from at start ("" for slots 0, 22 and 58..62).
const char* SoundSlotStartFile(int slot);
const char* BgmTrackFile(int track);                   // nullptr outside 0..11

void QueueSound(int32_t slot, int32_t volume);
void QueueSoundIfIdle(int32_t slot, int32_t volume);   // nothing while it plays (or is bad)
void PlaySoundRequests();                              // once per frame: each pending slot plays once

// Start-up loads: a sound that does not load ends the program with exit code 1
// after one line on stderr naming the file.
void LoadSoundTable();
void LoadSoundSlot(int32_t slot, const char* path);
// A voice put into its slot during play or in a menu: a file that does not load
// leaves the slot silent.
void ReloadVoiceSlot(int32_t slot, const char* path);

void LoadBgmTrack(int32_t track);    // into SOUND_BGM, loop point 1 ms; does not start it
void StartBgmLoop();

// Scene voice and sound, played at once; a file that does not load stays silent.
void PlayEventVoice(const char* path);
void PlayEventSound(const char* path);

void ShuffleVoices();                                  // at every stage start
void QueueCharacterVoice(int32_t player, int32_t line);
// The slot that a character (0 heroine, 1 queen, 2 rival) says a line from, drawing
// among the variants; -1 for another character or line.
int32_t CharacterVoiceSlot(int32_t character, int32_t line);
void PlayStageStartVoice();                            // at the stage intro; sets IntroVoiceTicks
// The choice of PlayStageStartVoice for the players' two characters: loads the voice
// into SOUND_VO_ZERIN_START (silent when it does not load) and requests it.
void ChooseStageStartVoice(int32_t character1, int32_t character2);
