// The sound effects ("Data/Sound/SE_*.wav") and voices ("Data/Voice/*.wav"):
// short synthesized 16-bit mono PCM. Effects are tone and noise envelopes
// chosen by purpose; voices are pitched vowel phrases, one timbre per speaker.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frontend/event_script.h"
#include "tools/datagen/datagen.h"

namespace {

// Samples per second. Segment and voice times in seconds become sample counts through this rate,
// while the short ramps further down are written directly in samples, so changing it would change
// their duration.
constexpr int SAMPLE_RATE = 22050;
// Three seconds, 66150 samples. The synthesis loops stop here, but WriteVoice passes its length on
// unclamped, so no voice may be longer than this.
constexpr int MAX_SAMPLES = SAMPLE_RATE * 3;
constexpr double TWO_PI = 6.283185307179586;

int16_t Samples[MAX_SAMPLES];
// The shared working buffer. Tones and syllables are added into it, so it must be zeroed before
// each sound or the previous one would be heard underneath.
float Mix[MAX_SAMPLES];

// A small deterministic noise source.
uint32_t NoiseState = 1;
// A linear congruential step whose bits 8 to 23 become a value from -1 to just under 1; the lowest
// bits are dropped because they repeat soonest. The state is shared, so both writers reseed it for
// each file, which keeps a file's noise independent of what was made before it.
float NextNoise() {
  NoiseState = NoiseState * 1664525u + 1013904223u;
  return static_cast<float>((NoiseState >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

// Writing byte by byte gives the little-endian order WAV needs, whatever the byte order of the
// machine running the tool.
void PutLe16(uint8_t* p, uint32_t v) { p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF; }
void PutLe32(uint8_t* p, uint32_t v) { PutLe16(p, v & 0xFFFF), PutLe16(p + 2, v >> 16); }

// Turns the first `count` samples of Mix into a file; `count` must not exceed MAX_SAMPLES. Because
// the loudest sample is scaled to 0.6 of full range (about 19660), volumes matter only relative to
// each other within one sound: a lone tone at 0.5 comes out as loud as one at 1.0.
bool WriteWav(const char* path, int count) {
  // Normalise the mix to a comfortable peak, then write the samples.
  float peak = 0.0f;
  for (int i = 0; i < count; ++i) peak = std::fabs(Mix[i]) > peak ? std::fabs(Mix[i]) : peak;
  // A silent mix gets a gain of zero, which avoids dividing by a zero peak.
  float gain = peak > 0.0f ? 0.6f / peak : 0.0f;
  for (int i = 0; i < count; ++i) Samples[i] = static_cast<int16_t>(std::lround(Mix[i] * gain * 32767.0f));
  uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 for the rest of the header plus two bytes a
  // sample. For 1000 samples that is 2036, in a file of 2044 bytes.
  PutLe32(header + 4, 36 + count * 2);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe32(header + 16, 16);
  PutLe16(header + 20, 1);  // PCM
  PutLe16(header + 22, 1);  // mono
  PutLe32(header + 24, SAMPLE_RATE);
  PutLe32(header + 28, SAMPLE_RATE * 2);
  PutLe16(header + 32, 2);
  PutLe16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  PutLe32(header + 40, count * 2);
  // This takes 132300 bytes of stack and grows with MAX_SAMPLES.
  uint8_t body[MAX_SAMPLES * 2];
  // The cast to unsigned keeps the two's complement bits, so negative samples split into the right
  // two bytes.
  for (int i = 0; i < count; ++i) PutLe16(body + 2 * i, static_cast<uint16_t>(Samples[i]));
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s: cannot create\n", path);
    return false;
  }
  // The body is written in items of two bytes, so the result compares directly with the sample
  // count. It is not attempted if the header failed.
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
            std::fwrite(body, 2, count, file) == static_cast<size_t>(count);
  // fclose stands first so that the file is closed even after a failed write. Its result counts
  // too, since buffered data may only reach the disk here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s: cannot write\n", path);
  return ok;
}

// ---- Effects -------------------------------------------------------------------

enum Wave : uint8_t { WAVE_SINE, WAVE_SQUARE, WAVE_SAW, WAVE_TRIANGLE, WAVE_NOISE };

// One swept tone; segments of an effect follow each other from `start` seconds.
struct ToneSegment {
  // Segments may overlap, and then they sum: the second tone of SE_CB enters at 0.08 s while the
  // first lasts until 0.10 s. A length of zero marks an unused entry.
  float start, seconds;
  // The pitch moves in a straight line between these two. For WAVE_NOISE they steer the low-pass
  // filter instead of a pitch.
  float fromHz, toHz;
  Wave wave;
  float volume;
};

// Entries an effect leaves out are zero-filled, and WriteEffect skips them by their zero length.
constexpr int MAX_SEGMENTS = 8;
struct EffectSpec {
  const char* name;
  ToneSegment segments[MAX_SEGMENTS];
};

// Purpose decides the shape: rising for what appears, falling for hurt and loss,
// short blips for the menus, noise for breaking and flapping.
constexpr EffectSpec EFFECTS[] = {
    {"SE_APPEAR", {{0.0f, 0.25f, 300, 900, WAVE_TRIANGLE, 1.0f}}},
    {"SE_BREAK", {{0.0f, 0.30f, 600, 120, WAVE_NOISE, 1.0f}, {0.0f, 0.12f, 180, 60, WAVE_SQUARE, 0.5f}}},
    {"SE_CB", {{0.0f, 0.10f, 880, 880, WAVE_SINE, 1.0f}, {0.08f, 0.16f, 1320, 1320, WAVE_SINE, 0.9f}}},
    {"SE_DAMAGE", {{0.0f, 0.25f, 420, 140, WAVE_SAW, 1.0f}, {0.0f, 0.08f, 2000, 800, WAVE_NOISE, 0.5f}}},
    {"SE_DEATH", {{0.0f, 0.60f, 640, 70, WAVE_SQUARE, 1.0f}}},
    {"SE_ITEM",
     {{0.0f, 0.07f, 660, 660, WAVE_SQUARE, 0.8f},
      {0.06f, 0.07f, 880, 880, WAVE_SQUARE, 0.8f},
      {0.12f, 0.12f, 1320, 1320, WAVE_SQUARE, 0.8f}}},
    {"SE_KEY", {{0.0f, 0.12f, 1568, 1568, WAVE_SINE, 1.0f}, {0.10f, 0.22f, 2093, 2093, WAVE_SINE, 0.9f}}},
    {"SE_SKILL", {{0.0f, 0.35f, 400, 1200, WAVE_TRIANGLE, 1.0f}, {0.0f, 0.35f, 410, 1230, WAVE_TRIANGLE, 0.7f}}},
    {"SE_PAUSE", {{0.0f, 0.08f, 1000, 1000, WAVE_SQUARE, 0.7f}, {0.08f, 0.10f, 750, 750, WAVE_SQUARE, 0.7f}}},
    {"SE_PRIZE",
     {{0.0f, 0.10f, 523, 523, WAVE_SQUARE, 0.8f},
      {0.10f, 0.10f, 659, 659, WAVE_SQUARE, 0.8f},
      {0.20f, 0.10f, 784, 784, WAVE_SQUARE, 0.8f},
      {0.30f, 0.30f, 1046, 1046, WAVE_SQUARE, 0.9f}}},
    {"SE_SENDMES", {{0.0f, 0.04f, 1200, 1100, WAVE_SQUARE, 0.6f}}},
    {"SE_ENERGY", {{0.0f, 0.40f, 200, 800, WAVE_SINE, 1.0f}, {0.0f, 0.40f, 400, 1600, WAVE_SINE, 0.4f}}},
    {"SE_SHINING",
     {{0.0f, 0.10f, 2400, 2400, WAVE_SINE, 0.8f},
      {0.08f, 0.10f, 3000, 3000, WAVE_SINE, 0.7f},
      {0.16f, 0.10f, 2700, 2700, WAVE_SINE, 0.6f},
      {0.24f, 0.16f, 3300, 3300, WAVE_SINE, 0.5f}}},
    {"SE_WARP", {{0.0f, 0.20f, 300, 1500, WAVE_TRIANGLE, 1.0f}, {0.20f, 0.20f, 1500, 300, WAVE_TRIANGLE, 1.0f}}},
    {"SE_WING",
     {{0.0f, 0.07f, 900, 500, WAVE_NOISE, 0.9f},
      {0.10f, 0.07f, 900, 500, WAVE_NOISE, 0.8f},
      {0.20f, 0.07f, 900, 500, WAVE_NOISE, 0.7f}}},
    {"SE_LASER", {{0.0f, 0.20f, 2000, 400, WAVE_SQUARE, 1.0f}}},
    {"SE_SELECT", {{0.0f, 0.05f, 880, 880, WAVE_SQUARE, 0.7f}}},
    {"SE_SELECT2", {{0.0f, 0.06f, 660, 700, WAVE_TRIANGLE, 0.9f}}},
    {"SE_DECIDE", {{0.0f, 0.06f, 784, 784, WAVE_SQUARE, 0.8f}, {0.06f, 0.10f, 1175, 1175, WAVE_SQUARE, 0.8f}}},
    {"SE_CANCEL", {{0.0f, 0.06f, 587, 587, WAVE_SQUARE, 0.8f}, {0.06f, 0.10f, 392, 392, WAVE_SQUARE, 0.8f}}},
    {"SE_COUNT", {{0.0f, 0.03f, 1500, 1500, WAVE_SINE, 0.8f}}},
};

// The phase is counted in cycles, not radians, and only its fraction matters. Square and saw peak
// at 0.6 and 0.7 against 1 for sine and triangle, which shows only where waves are mixed in one
// effect.
float SampleWave(Wave wave, double phase) {
  double t = phase - std::floor(phase);
  switch (wave) {
    case WAVE_SINE: return static_cast<float>(std::sin(TWO_PI * t));
    case WAVE_SQUARE: return t < 0.5 ? 0.6f : -0.6f;
    case WAVE_SAW: return static_cast<float>(2.0 * t - 1.0) * 0.7f;
    // Climbs from -1 at t = 0 to 1 at t = 0.5 and back, crossing zero at 0.25 and 0.75.
    case WAVE_TRIANGLE: return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
    case WAVE_NOISE: return NextNoise();
  }
  return 0.0f;
}

// Adds one segment on top of what Mix already holds, cutting off whatever would run past the end
// of the buffer.
void AddSegment(const ToneSegment& segment) {
  int begin = static_cast<int>(segment.start * SAMPLE_RATE);
  int count = static_cast<int>(segment.seconds * SAMPLE_RATE);
  double phase = 0.0;
  float lowPass = 0.0f;
  for (int i = 0; i < count && begin + i < MAX_SAMPLES; ++i) {
    float t = static_cast<float>(i) / count;
    double hz = segment.fromHz + (segment.toHz - segment.fromHz) * t;
    // Summing the step for each sample keeps the wave continuous while the pitch slides;
    // multiplying the current pitch by the elapsed time would bend the sweep.
    phase += hz / SAMPLE_RATE;
    // A ramp of 110 samples, about 5 ms, prevents a click at the start.
    float attack = i < 110 ? i / 110.0f : 1.0f;
    // The two falling factors make the tone die away faster than a straight line: halfway through
    // it is at 0.5 * 0.75 = 0.375, and it reaches zero at the end.
    float envelope = attack * (1.0f - t) * (1.0f - t * 0.5f);
    float value = SampleWave(segment.wave, phase);
    if (segment.wave == WAVE_NOISE) {
      // Noise follows the sweep as a moving low-pass: bright to dull.
      float k = static_cast<float>(hz / (hz + SAMPLE_RATE / 6.0));
      // The step is k * 2: at 600 Hz k is 600 / 4275 = 0.14, so the filter moves 28% of the way to
      // each new noise value, and at 120 Hz only about 6%. The doubling on the next line makes up
      // for some of the level the filter takes away.
      lowPass += (value - lowPass) * k * 2.0f;
      value = lowPass * 2.0f;
    }
    Mix[begin + i] += value * envelope * segment.volume;
  }
}

bool WriteEffect(const char* folder, const EffectSpec& effect) {
  std::memset(Mix, 0, sizeof Mix);
  // A fixed seed gives an effect the same noise wherever it stands in the table.
  NoiseState = 12345;
  int length = 0;
  for (const ToneSegment& segment : effect.segments) {
    if (segment.seconds <= 0.0f) continue;
    AddSegment(segment);
    int end = static_cast<int>((segment.start + segment.seconds) * SAMPLE_RATE);
    // The latest end counts, not the last segment's: in SE_BREAK the second segment stops at 0.12
    // s but the first lasts until 0.30 s.
    length = end > length ? end : length;
  }
  char path[1024];
  return BuildFilePath(path, sizeof path, folder, effect.name, ".wav") &&
         WriteWav(path, length < MAX_SAMPLES ? length : MAX_SAMPLES);
}

// ---- Voices ----------------------------------------------------------------------

enum Speaker : uint8_t {
  SPEAKER_HEROINE, SPEAKER_QUEEN, SPEAKER_BOSS, SPEAKER_DUET,
  // The scenes' other speakers.
  SPEAKER_FAIRY, SPEAKER_TUTOR, SPEAKER_ELDER, SPEAKER_KNIGHT, SPEAKER_RIVAL, SPEAKER_CHILD,
};
enum Contour : uint8_t { CONTOUR_LEVEL, CONTOUR_RISE, CONTOUR_FALL, CONTOUR_LAUGH };

struct VoiceSpec {
  // The file name without its extension. It also seeds the vowels, consonants and noise, so
  // renaming a voice changes how it sounds.
  const char* name;
  Speaker speaker;
  // Must be at least 1, because WriteVoice divides by it.
  uint8_t syllables;
  Contour contour;
  float seconds;  // the whole line; the stage-start lines stay within the intro's time
};

// The stage-start lines fit the intro time the game allows for them at the
// fastest play pace (60 ticks a second): 40 ticks, 55, 110, 110; the queen's
// 50 and 60; the rival's 30 and 70; the duet 160.
constexpr VoiceSpec VOICES[] = {
    {"VO_ZERIN_START01", SPEAKER_HEROINE, 3, CONTOUR_RISE, 0.60f},
    {"VO_ZERIN_START02", SPEAKER_HEROINE, 4, CONTOUR_LEVEL, 0.85f},
    {"VO_ZERIN_START03", SPEAKER_HEROINE, 6, CONTOUR_LEVEL, 1.60f},
    {"VO_ZERIN_START04", SPEAKER_HEROINE, 6, CONTOUR_RISE, 1.60f},
    {"VO_ZERIN_END01", SPEAKER_HEROINE, 3, CONTOUR_RISE, 0.60f},
    {"VO_ZERIN_END02", SPEAKER_HEROINE, 4, CONTOUR_RISE, 0.70f},
    {"VO_ZERIN_END03", SPEAKER_HEROINE, 3, CONTOUR_LEVEL, 0.60f},
    {"VO_ZERIN_BLOCK01", SPEAKER_HEROINE, 2, CONTOUR_LEVEL, 0.30f},
    {"VO_ZERIN_ACTION01", SPEAKER_HEROINE, 2, CONTOUR_FALL, 0.30f},
    {"VO_ZERIN_ACTION02", SPEAKER_HEROINE, 2, CONTOUR_RISE, 0.30f},
    {"VO_ZERIN_JUMP01", SPEAKER_HEROINE, 1, CONTOUR_RISE, 0.20f},
    {"VO_ZERIN_JUMP02", SPEAKER_HEROINE, 2, CONTOUR_RISE, 0.25f},
    {"VO_ZERIN_DAMAGE01", SPEAKER_HEROINE, 1, CONTOUR_FALL, 0.25f},
    {"VO_ZERIN_DAMAGE02", SPEAKER_HEROINE, 2, CONTOUR_FALL, 0.30f},
    {"VO_ZERIN_DEATH01", SPEAKER_HEROINE, 3, CONTOUR_FALL, 0.70f},
    {"VO_ZERIN_DEATH02", SPEAKER_HEROINE, 2, CONTOUR_FALL, 0.60f},
    {"VO_ZERIN_DEATH03", SPEAKER_HEROINE, 3, CONTOUR_FALL, 0.80f},
    {"VO_ZERIN_WING01", SPEAKER_HEROINE, 2, CONTOUR_RISE, 0.30f},
    {"VO_QUEEN_START01", SPEAKER_QUEEN, 4, CONTOUR_LEVEL, 0.75f},
    {"VO_QUEEN_START02", SPEAKER_QUEEN, 4, CONTOUR_FALL, 0.90f},
    {"VO_QNEEN_END01", SPEAKER_QUEEN, 3, CONTOUR_LEVEL, 0.60f},
    {"VO_QNEEN_END02", SPEAKER_QUEEN, 4, CONTOUR_FALL, 0.70f},
    {"VO_QUEEN_BLOCK01", SPEAKER_QUEEN, 2, CONTOUR_LEVEL, 0.30f},
    {"VO_QUEEN_ACTION01", SPEAKER_QUEEN, 2, CONTOUR_FALL, 0.30f},
    {"VO_QUEEN_ACTION02", SPEAKER_QUEEN, 2, CONTOUR_LEVEL, 0.30f},
    {"VO_QUEEN_JUMP01", SPEAKER_QUEEN, 1, CONTOUR_RISE, 0.20f},
    {"VO_QUEEN_JUMP02", SPEAKER_QUEEN, 2, CONTOUR_RISE, 0.25f},
    {"VO_QUEEN_DAMAGE01", SPEAKER_QUEEN, 1, CONTOUR_FALL, 0.25f},
    {"VO_QUEEN_DAMAGE02", SPEAKER_QUEEN, 2, CONTOUR_FALL, 0.30f},
    {"VO_QUEEN_DAMAGE03", SPEAKER_QUEEN, 1, CONTOUR_FALL, 0.20f},
    {"VO_QUEEN_DAMAGE04", SPEAKER_QUEEN, 2, CONTOUR_FALL, 0.35f},
    {"VO_QUEEN_DAMAGE05", SPEAKER_QUEEN, 1, CONTOUR_FALL, 0.30f},
    {"VO_QUEEN_DEATH01", SPEAKER_QUEEN, 3, CONTOUR_FALL, 0.70f},
    {"VO_QUEEN_DEATH02", SPEAKER_QUEEN, 2, CONTOUR_FALL, 0.60f},
    {"VO_QUEEN_DEATH03", SPEAKER_QUEEN, 3, CONTOUR_FALL, 0.80f},
    {"VO_QUEEN_WING01", SPEAKER_QUEEN, 2, CONTOUR_RISE, 0.30f},
    {"VO_BOSS_ATTACK1", SPEAKER_BOSS, 2, CONTOUR_FALL, 0.45f},
    {"VO_BOSS_ATTACK2", SPEAKER_BOSS, 2, CONTOUR_LEVEL, 0.45f},
    {"VO_BOSS_ATTACK3", SPEAKER_BOSS, 4, CONTOUR_FALL, 1.05f},
    {"VO_BOSS_DAMAGE1", SPEAKER_BOSS, 1, CONTOUR_FALL, 0.25f},
    {"VO_BOSS_DAMAGE2", SPEAKER_BOSS, 2, CONTOUR_FALL, 0.30f},
    {"VO_BOSS_DAMAGE3", SPEAKER_BOSS, 1, CONTOUR_FALL, 0.30f},
    {"VO_BOSS_DEATH", SPEAKER_BOSS, 3, CONTOUR_FALL, 0.90f},
    {"VO_BOSS_WARAI1", SPEAKER_BOSS, 5, CONTOUR_LAUGH, 0.80f},
    {"VO_BOSS_WARP1", SPEAKER_BOSS, 2, CONTOUR_RISE, 0.35f},
    {"VO_SPECIAL_START01", SPEAKER_DUET, 8, CONTOUR_LEVEL, 2.40f},
};

// Formant pairs of the five vowels a, i, u, e, o.
constexpr float VOWEL_FORMANTS[5][2] = {{800, 1200}, {300, 2300}, {350, 1300}, {500, 1900}, {500, 850}};

// Base pitch in hertz, which the contour then bends. The syllable index matters only to the duet,
// where syllables 0 and 1 are at 290, 2 and 3 at 220, and so on.
float PickSpeakerPitch(Speaker speaker, int syllable) {
  switch (speaker) {
    case SPEAKER_HEROINE: return 290.0f;
    case SPEAKER_QUEEN: return 220.0f;
    case SPEAKER_BOSS: return 125.0f;
    case SPEAKER_DUET: return syllable % 4 < 2 ? 290.0f : 220.0f;  // the two take turns
    case SPEAKER_FAIRY: return 400.0f;
    case SPEAKER_TUTOR: return 185.0f;
    case SPEAKER_ELDER: return 150.0f;
    case SPEAKER_KNIGHT: return 105.0f;
    case SPEAKER_RIVAL: return 250.0f;
    case SPEAKER_CHILD: return 350.0f;
  }
  return 220.0f;
}

// Builds a vowel by summing the harmonics of a gliding pitch, each weighted by its closeness to
// the vowel's two formants. The pitch must stay above zero, or the harmonic loop would never end.
void AddSyllable(int begin, int count, float pitchFrom, float pitchTo, int vowel, bool consonant) {
  double phase = 0.0;
  float f1 = VOWEL_FORMANTS[vowel][0], f2 = VOWEL_FORMANTS[vowel][1];
  int release = count / 4;
  for (int i = 0; i < count && begin + i < MAX_SAMPLES; ++i) {
    float t = static_cast<float>(i) / count;
    double pitch = pitchFrom + (pitchTo - pitchFrom) * t;
    phase += pitch / SAMPLE_RATE;
    float value = 0.0f;
    // Stopping at 4000 Hz stays far below half the sample rate, so nothing folds back. A 290 Hz
    // voice gets 13 harmonics, the last at 3770 Hz.
    for (int k = 1; k * pitch < 4000.0; ++k) {
      float f = static_cast<float>(k * pitch);
      // A harmonic right on the first formant weighs about 1, one 160 Hz away about 0.37. The
      // small 0.15 / k term keeps some of the voice's pitch audible between formants.
      float a = std::exp(-((f - f1) / 160.0f) * ((f - f1) / 160.0f)) +
                0.6f * std::exp(-((f - f2) / 220.0f) * ((f - f2) / 220.0f)) + 0.15f / k;
      value += a * static_cast<float>(std::sin(TWO_PI * k * phase));
    }
    float envelope = i < 330 ? i / 330.0f : 1.0f;
    // Fades out over the last quarter. With fewer than four samples `release` is zero, but the
    // condition is then never true, so nothing divides by it.
    if (i > count - release) envelope *= static_cast<float>(count - i) / release;
    // A noise burst of 260 samples, about 12 ms, stands for the consonant. It is added before the
    // envelope is applied, so it swells with the attack before fading.
    if (consonant && i < 260) value += NextNoise() * 1.5f * (1.0f - i / 260.0f);
    Mix[begin + i] += value * envelope;
  }
}

bool WriteVoice(const char* folder, const VoiceSpec& voice) {
  std::memset(Mix, 0, sizeof Mix);
  uint32_t seed = 2166136261u;
  // An FNV-1a hash of the name: each voice gets its own vowels and consonants, and the same ones
  // on every run.
  for (const char* p = voice.name; *p != 0; ++p) seed = (seed ^ static_cast<uint8_t>(*p)) * 16777619u;
  NoiseState = seed | 1;
  int total = static_cast<int>(voice.seconds * SAMPLE_RATE);
  // 20 ms of silence closes each syllable's share of the line, so `each` has to be longer than
  // this for anything to sound.
  int gap = SAMPLE_RATE / 50;
  int each = total / voice.syllables;
  for (int s = 0; s < voice.syllables; ++s) {
    float base = PickSpeakerPitch(voice.speaker, s);
    // Runs from 0 at the first syllable to 1 at the last. A single syllable stays at 0, which
    // avoids dividing by zero.
    float progress = voice.syllables > 1 ? static_cast<float>(s) / (voice.syllables - 1) : 0.0f;
    float from = base, to = base;
    switch (voice.contour) {
      // Alternates 8% above and below the base: 290 Hz gives 313, 267, 313 and so on, each sagging
      // 3%.
      case CONTOUR_LEVEL: from = base * (1.0f + 0.08f * ((s % 2) ? -1 : 1)), to = from * 0.97f; break;
      // Starting pitches climb from 0.9 to 1.15 of the base, and each syllable also glides up 12%.
      case CONTOUR_RISE: from = base * (0.9f + 0.25f * progress), to = from * 1.12f; break;
      // Starting pitches drop from 1.35 of the base to the base itself, each syllable losing a
      // fifth: at 220 Hz the first goes from 297 to about 238 and the last from 220 to 176.
      case CONTOUR_FALL: from = base * (1.35f - 0.35f * progress), to = from * 0.8f; break;
      // The drop is per syllable, not spread over the line: five syllables start at 1.30 down to
      // 1.06 of the base.
      case CONTOUR_LAUGH: from = base * (1.3f - 0.06f * s), to = from * 0.9f; break;
    }
    // Long lines go round the seed's bits again.
    int vowel = voice.contour == CONTOUR_LAUGH ? 0 : static_cast<int>((seed >> ((s * 3) & 31)) % 5);
    bool consonant = voice.contour == CONTOUR_LAUGH || ((seed >> ((s + 7) & 31)) & 1);
    AddSyllable(s * each, each - gap, from, to, vowel, consonant);
  }
  char path[1024];
  return BuildFilePath(path, sizeof path, folder, voice.name, ".wav") && WriteWav(path, total);
}

// ---- Scene voices, one for every voiced message of the scene scripts ----------------------

struct SceneSpeaker {
  // Looked for anywhere in the file name, not just between the underscores, so a new code must not
  // occur by chance in other names.
  const char* code;  // the speaker's part of the file name ("Q1_MEL_01")
  Speaker speaker;
};
constexpr SceneSpeaker SCENE_SPEAKERS[] = {
    {"MEL", SPEAKER_HEROINE}, {"TIA", SPEAKER_QUEEN}, {"NOX", SPEAKER_BOSS},   {"PIC", SPEAKER_FAIRY},
    {"OLG", SPEAKER_TUTOR},   {"ELD", SPEAKER_ELDER}, {"GAL", SPEAKER_KNIGHT}, {"LUN", SPEAKER_RIVAL},
    {"KID", SPEAKER_CHILD},
};

// Characters of a Shift-JIS text (a lead byte and its trail count as one).
int CountTextCharacters(const char* text) {
  int count = 0;
  // The check on the second byte keeps a lead byte at the very end of the text from skipping the
  // terminator. Half-width katakana lie between the two lead ranges and count as one byte each.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++count)
    if (((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC)) && p[1] != 0) ++p;
  return count;
}

// Derives a voice from the message itself: the file name picks the speaker, the text length sets
// syllables and duration, and the closing mark sets the contour.
bool WriteSceneVoice(const char* folder, const EventCommand& c) {
  static char name[64];
  const char* base = std::strrchr(c.path, '\\');
  base = base ? base + 1 : c.path;
  // Works on a copy, so the extension can be cut off without touching the script's path.
  std::snprintf(name, sizeof name, "%s", base);
  if (char* dot = std::strrchr(name, '.')) *dot = 0;
  // Stands when no code matches. If several match, the last in the table wins.
  Speaker speaker = SPEAKER_HEROINE;
  for (const SceneSpeaker& s : SCENE_SPEAKERS)
    if (std::strstr(name, s.code) != nullptr) speaker = s.speaker;
  // A syllable for every two characters (at most ten, as the vowel choice reads
  // three bits of the seed per syllable), about a tenth of a second a character.
  int characters = CountTextCharacters(c.text);
  // Seven characters give 3 syllables over 0.63 s; thirty give the full 10 over 2.7 s.
  int syllables = characters / 2 < 2 ? 2 : characters / 2 > 10 ? 10 : characters / 2;
  float seconds = characters * 0.09f;
  // The upper limit keeps the line inside the three-second buffer.
  seconds = seconds < 0.6f ? 0.6f : seconds > 2.9f ? 2.9f : seconds;
  const char* last = c.text + std::strlen(c.text);
  // Compares the last two bytes, so the literal must be compiled as Shift-JIS, where the
  // full-width question mark takes exactly two.
  bool asking = last - c.text >= 2 && std::strcmp(last - 2, "？") == 0;
  return WriteVoice(folder, VoiceSpec{name, speaker, static_cast<uint8_t>(syllables),
                                      asking ? CONTOUR_RISE : CONTOUR_LEVEL, seconds});
}

bool WriteSceneVoices(const char* folder) {
  for (const auto& script : EventScripts)
    for (const EventCommand& c : script)
      if (c.op == EVENT_OP_MESSAGE && c.hasVoice == 1 && !WriteSceneVoice(folder, c)) return false;
  return true;
}

}  // namespace

// Writes the effects, then the listed voices, then the scene voices. The first failure ends the
// run and leaves the files already written in place. A scene voice sharing a listed voice's name
// would replace it, being written later.
bool WriteSounds(const char* dataFolder) {
  char folder[1024];
  if (!BuildFilePath(folder, sizeof folder, dataFolder, "Sound", "")) return false;
  for (const EffectSpec& effect : EFFECTS)
    if (!WriteEffect(folder, effect)) return false;
  if (!BuildFilePath(folder, sizeof folder, dataFolder, "Voice", "")) return false;
  for (const VoiceSpec& voice : VOICES)
    if (!WriteVoice(folder, voice)) return false;
  return WriteSceneVoices(folder);
}
