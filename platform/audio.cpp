// Sound: sounds are decoded at load into 44.1 kHz 16-bit stereo, or, for Ogg
// Vorbis loaded in streaming mode (the music), decoded while they play; our own
// mixer runs in SDL's audio callback. Without a sound device (none found,
// or the dummy driver of headless runs) the plays still run, silently, their
// positions advanced by the game's clock, so "is it still playing" answers the
// same way, and deterministically under the virtual clock.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_CHANNELS = 2;
constexpr int SOUND_SLOT_LIMIT = 1024;
constexpr int SOUND_PLAY_LIMIT = 8;
constexpr int SOUND_DEFAULT_PLAYS = 3;
constexpr int SOUND_FULL_VOLUME = 255;
constexpr int PLAYED_LOG_LIMIT = 4096;
constexpr int SOUND_CHANNEL_LIMIT = 8;
constexpr long SOUND_RATE_LIMIT = 384000;
constexpr int WAV_CHUNK_LIMIT = 64;
constexpr uint32_t SILENT_STEP_LIMIT_MS = 10 * 60 * 1000;   // a longer jump of the clock ends no more

// An Ogg Vorbis file decoded while it plays, one for each play of a streamed sound.
struct StreamDecoder {
  SDL_RWops* source;
  OggVorbis_File vorbis;
  SDL_AudioStream* convert;   // to the mixer's format
  int channels;
  long rate;
  bool drained;               // the source has ended and everything converted was taken
};

struct SoundPlay {
  bool active;
  bool looping;
  uint32_t frame;      // next frame to mix
  uint64_t startOrder; // to find the oldest play
  StreamDecoder* decoder;   // streamed sounds only
  bool decoderBehind;       // the play moved on unheard: the decoder must seek to `frame`
};

struct SoundSlot {
  int id;                        // 0: free
  bool streamed;
  std::vector<int16_t> samples;  // interleaved stereo at AUDIO_RATE; empty when streamed
  uint32_t frameCount;
  uint32_t loopFrame;
  int volume;
  int playCount;
  SoundPlay plays[SOUND_PLAY_LIMIT];
  char path[256];
};

SoundSlot SoundSlots[SOUND_SLOT_LIMIT];
int NextSoundId = 1;
uint64_t NextPlayOrder = 1;
int SoundLoadMode = 0;

SDL_AudioDeviceID AudioDevice = 0;
bool AudioSubsystemStarted = false;
uint32_t SilentClockMs = 0;
uint32_t SilentFrameRemainder = 0;   // thousandths of a frame carried between steps
bool SilentClockSet = false;

PlayedSound PlayedLog[PLAYED_LOG_LIMIT];
int PlayedLogStart = 0;
int PlayedLogCount = 0;

// Changes of the sound table are made under the device's lock while the callback runs.
void LockMixer() {
  if (AudioDevice != 0) SDL_LockAudioDevice(AudioDevice);
}
void UnlockMixer() {
  if (AudioDevice != 0) SDL_UnlockAudioDevice(AudioDevice);
}

SoundSlot* FindSound(int handle) {
  if (handle <= 0) return nullptr;
  for (SoundSlot& slot : SoundSlots)
    if (slot.id == handle) return &slot;
  return nullptr;
}

size_t ReadOggSource(void* buffer, size_t size, size_t count, void* source) {
  return SDL_RWread(static_cast<SDL_RWops*>(source), buffer, size, count);
}
int SeekOggSource(void* source, ogg_int64_t offset, int whence) {
  int sdlWhence = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
  return SDL_RWseek(static_cast<SDL_RWops*>(source), offset, sdlWhence) < 0 ? -1 : 0;
}
long TellOggSource(void* source) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(source))); }

// The stream stays ours: the decoder is given no close function.
const ov_callbacks OggCallbacks = {ReadOggSource, SeekOggSource, nullptr, TellOggSource};

// Rates beyond any real recording would make the converter's buffers overflow.
bool IsUsableLayout(int channels, long rate) {
  return channels >= 1 && channels <= SOUND_CHANNEL_LIMIT && rate >= 1 && rate <= SOUND_RATE_LIMIT;
}

bool IsUsableVorbis(const vorbis_info* info) { return info != nullptr && IsUsableLayout(info->channels, info->rate); }

void CloseStreamDecoder(StreamDecoder* decoder) {
  if (decoder == nullptr) return;
  ov_clear(&decoder->vorbis);
  SDL_FreeAudioStream(decoder->convert);
  SDL_RWclose(decoder->source);
  delete decoder;
}

// Opened on the game's thread when a play starts; the callback only reads.
StreamDecoder* OpenStreamDecoder(const char* path) {
  SDL_RWops* source = OpenStreamThroughFileTable(path);
  if (source == nullptr) return nullptr;
  StreamDecoder* decoder = new StreamDecoder{};
  decoder->source = source;
  if (ov_open_callbacks(source, &decoder->vorbis, nullptr, 0, OggCallbacks) != 0) {
    SDL_RWclose(source);
    delete decoder;
    return nullptr;
  }
  vorbis_info* info = ov_info(&decoder->vorbis, -1);
  if (IsUsableVorbis(info)) {
    decoder->channels = info->channels;
    decoder->rate = info->rate;
    decoder->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                          AUDIO_S16SYS, AUDIO_CHANNELS, AUDIO_RATE);
  }
  if (decoder->convert == nullptr) {
    CloseStreamDecoder(decoder);
    return nullptr;
  }
  return decoder;
}

void SeekStreamDecoder(StreamDecoder* decoder, uint32_t frame) {
  ogg_int64_t sourceFrame = static_cast<ogg_int64_t>(frame) * decoder->rate / AUDIO_RATE;
  SDL_AudioStreamClear(decoder->convert);
  decoder->drained = ov_pcm_seek(&decoder->vorbis, sourceFrame) != 0;
}

// Fills up to `frames` mixer frames; fewer once a play that does not loop has ended.
uint32_t ReadStreamFrames(StreamDecoder* decoder, int16_t* out, uint32_t frames, bool looping, uint32_t loopFrame) {
  constexpr int FRAME_BYTES = sizeof(int16_t) * AUDIO_CHANNELS;
  uint32_t got = 0;
  bool emptyTurn = false;   // a loop turn that gave nothing: stop rather than spin
  while (got < frames) {
    int available = SDL_AudioStreamAvailable(decoder->convert);
    if (available >= FRAME_BYTES || (decoder->drained && available > 0)) {
      int want = static_cast<int>(frames - got) * FRAME_BYTES;
      int taken = SDL_AudioStreamGet(decoder->convert, out + got * AUDIO_CHANNELS, std::min(available, want));
      if (taken <= 0) break;
      got += static_cast<uint32_t>(taken / FRAME_BYTES);
      emptyTurn = false;
      continue;
    }
    if (decoder->drained) break;
    char buffer[4096];
    int section = 0;
    long read = ov_read(&decoder->vorbis, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (read == OV_HOLE) continue;
    vorbis_info* info = read > 0 ? ov_info(&decoder->vorbis, section) : nullptr;
    if (read > 0 && info != nullptr && info->channels == decoder->channels && info->rate == decoder->rate) {
      SDL_AudioStreamPut(decoder->convert, buffer, static_cast<int>(read));
      emptyTurn = false;
      continue;
    }
    // The end of the file (or data we cannot use): loop, or let the converter empty.
    if (read == 0 && looping && !emptyTurn) {
      emptyTurn = true;
      ogg_int64_t sourceFrame = static_cast<ogg_int64_t>(loopFrame) * decoder->rate / AUDIO_RATE;
      if (ov_pcm_seek(&decoder->vorbis, sourceFrame) == 0) continue;
    }
    SDL_AudioStreamFlush(decoder->convert);
    decoder->drained = true;
  }
  return got;
}

void RunStreamedPlay(SoundSlot& sound, SoundPlay& play, int32_t* mix, uint32_t frames) {
  if (play.decoder == nullptr) {
    play.active = false;
    return;
  }
  if (play.decoderBehind) {
    SeekStreamDecoder(play.decoder, play.frame);
    play.decoderBehind = false;
  }
  constexpr uint32_t CHUNK_FRAMES = 1024;
  int16_t chunk[CHUNK_FRAMES * AUDIO_CHANNELS];
  uint32_t done = 0;
  while (done < frames) {
    uint32_t want = std::min(frames - done, CHUNK_FRAMES);
    uint32_t got = ReadStreamFrames(play.decoder, chunk, want, play.looping, sound.loopFrame);
    int32_t* target = mix + static_cast<size_t>(done) * AUDIO_CHANNELS;
    for (uint32_t i = 0; i < got * AUDIO_CHANNELS; ++i) target[i] += chunk[i] * sound.volume / SOUND_FULL_VOLUME;
    done += got;
    // Keep the frame count in step for a later unheard stretch.
    play.frame += got;
    if (play.looping && play.frame >= sound.frameCount && sound.frameCount > 0) {
      uint32_t loopStart = sound.loopFrame < sound.frameCount ? sound.loopFrame : 0;
      play.frame = loopStart + (play.frame - sound.frameCount) % (sound.frameCount - loopStart);
    }
    if (got < want) {
      play.active = false;
      return;
    }
  }
}

// Moves a play on by `frames`, mixing into `mix` when given; a play that ends
// stops, a loop goes back to its loop frame.
void RunPlay(SoundSlot& sound, SoundPlay& play, int32_t* mix, uint32_t frames) {
  if (sound.streamed) {
    if (mix != nullptr) {
      RunStreamedPlay(sound, play, mix, frames);
      return;
    }
    play.decoderBehind = true;   // counted on below by the sound's length, unheard
  }
  uint32_t done = 0;
  while (play.active && done < frames) {
    if (play.frame >= sound.frameCount) {
      if (!play.looping || sound.frameCount == 0) {
        play.active = false;
        break;
      }
      play.frame = sound.loopFrame < sound.frameCount ? sound.loopFrame : 0;
      if (mix == nullptr) {
        // Unheard, whole turns of the loop change nothing: skip them at once.
        uint32_t turn = sound.frameCount - play.frame;
        done += (frames - done) / turn * turn;
        if (done == frames) break;
      }
    }
    uint32_t run = std::min(frames - done, sound.frameCount - play.frame);
    if (mix != nullptr) {
      const int16_t* source = &sound.samples[static_cast<size_t>(play.frame) * AUDIO_CHANNELS];
      int32_t* target = mix + static_cast<size_t>(done) * AUDIO_CHANNELS;
      for (uint32_t i = 0; i < run * AUDIO_CHANNELS; ++i) target[i] += source[i] * sound.volume / SOUND_FULL_VOLUME;
    }
    play.frame += run;
    done += run;
    // A play that reached the end stops now, not at its next turn.
    if (play.frame >= sound.frameCount && !play.looping) play.active = false;
  }
}

void RunAllPlays(int32_t* mix, uint32_t frames) {
  for (SoundSlot& sound : SoundSlots) {
    if (sound.id == 0) continue;
    for (int p = 0; p < sound.playCount; ++p)
      if (sound.plays[p].active) RunPlay(sound, sound.plays[p], mix, frames);
  }
}

// Without a device the plays follow the clock.
void CatchUpSilentPlays() {
  if (AudioDevice != 0) return;
  uint32_t now = ReadClockMilliseconds();
  if (!SilentClockSet) {
    SilentClockSet = true;
    SilentClockMs = now;
    return;
  }
  uint32_t elapsed = now - SilentClockMs;
  SilentClockMs = now;
  if (elapsed > SILENT_STEP_LIMIT_MS) elapsed = SILENT_STEP_LIMIT_MS;
  uint64_t thousandths = static_cast<uint64_t>(elapsed) * AUDIO_RATE + SilentFrameRemainder;
  SilentFrameRemainder = static_cast<uint32_t>(thousandths % 1000);
  uint32_t frames = static_cast<uint32_t>(thousandths / 1000);
  if (frames > 0) RunAllPlays(nullptr, frames);
}

void FillAudio(void*, Uint8* stream, int length) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int frames = length / static_cast<int>(sizeof(int16_t) * AUDIO_CHANNELS);
  MixSoundFrames(out, frames);
}

// ---- Decoding into the mixer's format ----

// Converts PCM of any layout SDL knows into AUDIO_RATE 16-bit stereo.
// False for a layout we do not take, and for a result shorter than one frame.
bool ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes,
                        std::vector<int16_t>& out) {
  if (!IsUsableLayout(channels, rate) || data == nullptr || bytes == 0) return false;
  if (format == AUDIO_S16SYS && channels == AUDIO_CHANNELS && rate == AUDIO_RATE) {
    if (bytes < sizeof(int16_t) * AUDIO_CHANNELS) return false;
    out.resize(bytes / sizeof(int16_t) / AUDIO_CHANNELS * AUDIO_CHANNELS);
    std::memcpy(out.data(), data, out.size() * sizeof(int16_t));
    return true;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                               AUDIO_CHANNELS, AUDIO_RATE);
  if (stream == nullptr) return false;
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    int available = SDL_AudioStreamAvailable(stream);
    out.resize(static_cast<size_t>(available) / sizeof(int16_t) / AUDIO_CHANNELS * AUDIO_CHANNELS);
    int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
    ok = got >= 0;
    if (ok) out.resize(static_cast<size_t>(got) / sizeof(int16_t) / AUDIO_CHANNELS * AUDIO_CHANNELS);
  }
  SDL_FreeAudioStream(stream);
  return ok && !out.empty();
}

// The layout a WAV's format chunk claims, checked before SDL decodes it: SDL
// sizes its buffers by the rate and channel count, and by the lengths the
// chunks claim, so a chunk claiming more than the file holds is refused too.
// Walks at most WAV_CHUNK_LIMIT chunks up to the data; the stream is left at its start.
bool IsUsableWavHeader(SDL_RWops* stream) {
  Sint64 total = SDL_RWsize(stream);
  uint8_t riff[12];
  bool layoutUsable = false, usable = false;
  if (total > 0 && SDL_RWread(stream, riff, 1, sizeof riff) == sizeof riff && std::memcmp(riff, "RIFF", 4) == 0 &&
      std::memcmp(riff + 8, "WAVE", 4) == 0) {
    Sint64 at = sizeof riff;
    for (int chunk = 0; chunk < WAV_CHUNK_LIMIT; ++chunk) {
      uint8_t head[8];
      if (SDL_RWread(stream, head, 1, sizeof head) != sizeof head) break;
      at += sizeof head;
      uint32_t size = head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
      if (size > total - at) break;
      if (std::memcmp(head, "data", 4) == 0) {
        usable = layoutUsable;
        break;
      }
      if (std::memcmp(head, "fmt ", 4) == 0) {
        uint8_t fmt[16];
        if (size < sizeof fmt || SDL_RWread(stream, fmt, 1, sizeof fmt) != sizeof fmt) break;
        int channels = fmt[2] | fmt[3] << 8;
        uint32_t rate = fmt[4] | fmt[5] << 8 | fmt[6] << 16 | static_cast<uint32_t>(fmt[7]) << 24;
        int bits = fmt[14] | fmt[15] << 8;
        layoutUsable = rate <= static_cast<uint32_t>(SOUND_RATE_LIMIT) &&
                       IsUsableLayout(channels, static_cast<int>(rate)) && bits >= 1 && bits <= 64;
        if (!layoutUsable) break;
      }
      at += size + (size & 1);   // chunks are padded to an even length
      if (SDL_RWseek(stream, at, RW_SEEK_SET) != at) break;
    }
  }
  return SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 && usable;
}

bool DecodeWav(SDL_RWops* stream, std::vector<int16_t>& out) {
  SDL_AudioSpec wavSpec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!IsUsableWavHeader(stream) || SDL_LoadWAV_RW(stream, 0, &wavSpec, &data, &bytes) == nullptr) return false;
  bool ok = ConvertToMixFormat(wavSpec.format, wavSpec.channels, wavSpec.freq, data, bytes, out);
  SDL_FreeWAV(data);
  return ok;
}

bool DecodeOgg(SDL_RWops* stream, std::vector<int16_t>& out) {
  OggVorbis_File vorbis;
  if (ov_open_callbacks(stream, &vorbis, nullptr, 0, OggCallbacks) != 0) return false;
  vorbis_info* info = ov_info(&vorbis, -1);
  bool ok = IsUsableVorbis(info);
  std::vector<Uint8> pcm;
  int rate = ok ? static_cast<int>(info->rate) : 0;
  int channels = ok ? info->channels : 0;
  while (ok) {
    char buffer[16384];
    int section = 0;
    long got = ov_read(&vorbis, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;   // a gap in the data: go on after it
    if (got < 0) {
      ok = false;
      break;
    }
    // A chained stream that changes its layout is not something our music does.
    vorbis_info* now = ov_info(&vorbis, section);
    if (now == nullptr || now->channels != channels || static_cast<int>(now->rate) != rate) {
      ok = false;
      break;
    }
    pcm.insert(pcm.end(), buffer, buffer + got);
  }
  ov_clear(&vorbis);
  return ok && ConvertToMixFormat(AUDIO_S16SYS, channels, rate, pcm.data(), pcm.size(), out);
}

// A streamed sound is only checked at load, and its length taken.
bool ProbeOgg(SDL_RWops* stream, uint32_t& frameCount) {
  OggVorbis_File vorbis;
  if (ov_open_callbacks(stream, &vorbis, nullptr, 0, OggCallbacks) != 0) return false;
  vorbis_info* info = ov_info(&vorbis, -1);
  ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  bool ok = IsUsableVorbis(info) && total >= 0;
  // A length that the file's last page claims can be anything: kept from overflowing.
  if (ok && total > INT64_MAX / AUDIO_RATE) total = INT64_MAX / AUDIO_RATE;
  if (ok) frameCount = static_cast<uint32_t>(std::min<ogg_int64_t>(total * AUDIO_RATE / info->rate, UINT32_MAX));
  ov_clear(&vorbis);
  return ok && frameCount > 0;
}

// Decodes the file whole, or, for Ogg Vorbis when `stream` allows it, only checks it.
bool LoadSoundData(const char* path, bool stream, std::vector<int16_t>& out, bool& streamed, uint32_t& frameCount) {
  SDL_RWops* source = OpenStreamThroughFileTable(path);
  if (source == nullptr) return false;
  char magic[4] = {};
  bool isOgg = SDL_RWread(source, magic, 1, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  streamed = isOgg && stream;
  bool ok = SDL_RWseek(source, 0, RW_SEEK_SET) == 0;
  if (ok && streamed) {
    ok = ProbeOgg(source, frameCount);
  } else if (ok) {
    ok = isOgg ? DecodeOgg(source, out) : DecodeWav(source, out);
    frameCount = static_cast<uint32_t>(out.size() / AUDIO_CHANNELS);
  }
  SDL_RWclose(source);
  return ok;
}

// Takes a play's decoder out of it; the caller closes it outside the mixer's lock.
StreamDecoder* TakeDecoder(SoundPlay& play) {
  StreamDecoder* decoder = play.decoder;
  play.decoder = nullptr;
  return decoder;
}

void LogPlayedSound(const SoundSlot& sound, int type) {
  int index = (PlayedLogStart + PlayedLogCount) % PLAYED_LOG_LIMIT;
  if (PlayedLogCount == PLAYED_LOG_LIMIT) {
    PlayedLogStart = (PlayedLogStart + 1) % PLAYED_LOG_LIMIT;   // the oldest entry goes
  } else {
    ++PlayedLogCount;
  }
  PlayedSound& entry = PlayedLog[index];
  entry.handle = sound.id;
  entry.type = type;
  entry.volume = sound.volume;
  std::memcpy(entry.path, sound.path, sizeof entry.path);
}

// Frees a sound (under the mixer's lock); its memory and decoders are let go after.
void ReleaseSound(SoundSlot& slot) {
  std::vector<int16_t> discarded;
  StreamDecoder* decoders[SOUND_PLAY_LIMIT];
  LockMixer();
  slot.id = 0;
  discarded.swap(slot.samples);
  for (int p = 0; p < SOUND_PLAY_LIMIT; ++p) {
    slot.plays[p].active = false;
    decoders[p] = TakeDecoder(slot.plays[p]);
  }
  UnlockMixer();
  for (StreamDecoder* decoder : decoders) CloseStreamDecoder(decoder);
}

void FreeAllSounds() {
  for (SoundSlot& slot : SoundSlots)
    if (slot.id != 0) ReleaseSound(slot);
}

}  // namespace

void MixSoundFrames(int16_t* out, int frames) {
  constexpr int CHUNK_FRAMES = 1024;
  int32_t mix[CHUNK_FRAMES * AUDIO_CHANNELS];
  while (frames > 0) {
    int run = std::min(frames, CHUNK_FRAMES);
    std::memset(mix, 0, sizeof(int32_t) * run * AUDIO_CHANNELS);
    RunAllPlays(mix, static_cast<uint32_t>(run));
    for (int i = 0; i < run * AUDIO_CHANNELS; ++i) out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
    out += run * AUDIO_CHANNELS;
    frames -= run;
  }
}

void StartAudio() {
  SilentClockSet = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;   // silent
  AudioSubsystemStarted = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::strcmp(driver, "dummy") == 0) return;   // silent, following the clock
  SDL_AudioSpec want{};
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = AUDIO_CHANNELS;
  want.samples = 1024;
  want.callback = FillAudio;
  SDL_AudioSpec have{};
  // SDL converts to whatever the device really takes.
  AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (AudioDevice == 0) {
    SDL_Log("no sound device, playing silently: %s", SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(AudioDevice, 0);
}

void StopAudio() {
  if (AudioDevice != 0) SDL_CloseAudioDevice(AudioDevice);
  AudioDevice = 0;
  FreeAllSounds();
  if (AudioSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AudioSubsystemStarted = false;
  SilentClockSet = false;
}

void SetSoundLoadMode(int mode) { SoundLoadMode = mode; }

int LoadSoundFile(const char* path, int buffers, int /*unused*/) {
  if (path == nullptr) return -1;
  std::vector<int16_t> samples;
  bool streamed = false;
  uint32_t frameCount = 0;
  // Streaming mode keeps Ogg Vorbis (the music) compressed; wave files are always held decoded.
  if (!LoadSoundData(path, SoundLoadMode == 2, samples, streamed, frameCount)) return -1;
  CatchUpSilentPlays();
  LockMixer();
  SoundSlot* slot = nullptr;
  for (SoundSlot& candidate : SoundSlots) {
    if (candidate.id == 0) {
      slot = &candidate;
      break;
    }
  }
  int handle = -1;
  if (slot != nullptr) {
    handle = NextSoundId++;
    slot->streamed = streamed;
    slot->samples.swap(samples);
    slot->frameCount = frameCount;
    slot->loopFrame = 0;
    slot->volume = SOUND_FULL_VOLUME;
    slot->playCount = buffers >= 1 && buffers <= SOUND_PLAY_LIMIT ? buffers : SOUND_DEFAULT_PLAYS;
    std::memset(slot->plays, 0, sizeof slot->plays);
    std::strncpy(slot->path, path, sizeof slot->path - 1);
    slot->path[sizeof slot->path - 1] = '\0';
    slot->id = handle;
  }
  UnlockMixer();
  return handle;
}

void DeleteSound(int handle) {
  if (SoundSlot* sound = FindSound(handle)) ReleaseSound(*sound);
}

void PlaySoundHandle(int handle, int type, int /*fromStart: every play starts from the start*/) {
  SoundSlot* sound = FindSound(handle);
  if (sound == nullptr) return;
  // A streamed play gets its own decoder, opened here rather than in the callback.
  StreamDecoder* decoder = sound->streamed ? OpenStreamDecoder(sound->path) : nullptr;
  if (sound->streamed && decoder == nullptr) return;
  CatchUpSilentPlays();
  LockMixer();
  // A free buffer, or else the oldest play starts again.
  SoundPlay* chosen = &sound->plays[0];
  for (int p = 0; p < sound->playCount; ++p) {
    SoundPlay& play = sound->plays[p];
    if (!play.active) {
      chosen = &play;
      break;
    }
    if (play.startOrder < chosen->startOrder) chosen = &play;
  }
  StreamDecoder* replaced = TakeDecoder(*chosen);
  chosen->active = true;
  chosen->looping = type == PLAY_LOOP;
  chosen->frame = 0;
  chosen->startOrder = NextPlayOrder++;
  chosen->decoder = decoder;
  chosen->decoderBehind = false;
  LogPlayedSound(*sound, type);
  UnlockMixer();
  CloseStreamDecoder(replaced);
}

void StopSoundHandle(int handle) {
  SoundSlot* sound = FindSound(handle);
  if (sound == nullptr) return;
  StreamDecoder* decoders[SOUND_PLAY_LIMIT];
  LockMixer();
  for (int p = 0; p < SOUND_PLAY_LIMIT; ++p) {
    sound->plays[p].active = false;
    decoders[p] = TakeDecoder(sound->plays[p]);
  }
  UnlockMixer();
  for (StreamDecoder* decoder : decoders) CloseStreamDecoder(decoder);
}

int IsSoundPlaying(int handle) {
  CatchUpSilentPlays();
  LockMixer();
  int result = -1;
  if (SoundSlot* sound = FindSound(handle)) {
    result = 0;
    for (int p = 0; p < sound->playCount; ++p)
      if (sound->plays[p].active) result = 1;
  }
  UnlockMixer();
  return result;
}

void SetSoundVolume(int volume, int handle) {
  LockMixer();
  if (SoundSlot* sound = FindSound(handle)) sound->volume = std::clamp(volume, 0, SOUND_FULL_VOLUME);
  UnlockMixer();
}

void SetSoundLoopPosition(int milliseconds, int handle) {
  LockMixer();
  if (SoundSlot* sound = FindSound(handle)) {
    uint64_t frame = static_cast<uint64_t>(std::max(milliseconds, 0)) * AUDIO_RATE / 1000;
    sound->loopFrame = frame < sound->frameCount ? static_cast<uint32_t>(frame) : 0;
  }
  UnlockMixer();
}

int GetPlayedSoundCount() { return PlayedLogCount; }

const PlayedSound* GetPlayedSound(int index) {
  if (index < 0 || index >= PlayedLogCount) return nullptr;
  return &PlayedLog[(PlayedLogStart + index) % PLAYED_LOG_LIMIT];
}

void ClearPlayedSounds() {
  PlayedLogStart = 0;
  PlayedLogCount = 0;
}
