// The sound mixer: loading, overlapping plays, loops, volume and the silent clock.
#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file; `samples` interleaved.
void WriteWav(const char* path, int rate, int channels, const std::vector<int16_t>& samples) {
  std::string data;
  for (int16_t s : samples) PutLe(data, static_cast<uint16_t>(s), 2);
  std::string file = "RIFF";
  PutLe(file, 36 + static_cast<uint32_t>(data.size()), 4);
  file += "WAVEfmt ";
  PutLe(file, 16, 4);
  PutLe(file, 1, 2);
  PutLe(file, channels, 2);
  PutLe(file, rate, 4);
  PutLe(file, rate * channels * 2, 4);
  PutLe(file, channels * 2, 2);
  PutLe(file, 16, 2);
  file += "data";
  PutLe(file, static_cast<uint32_t>(data.size()), 4);
  file += data;
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

// Stereo at the mixer's own rate, every sample of frame i = value(i).
template <typename F>
void WriteStereoWav(const char* path, int frames, F value) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<int16_t>(value(i)));
    samples.push_back(static_cast<int16_t>(value(i)));
  }
  WriteWav(path, 44100, 2, samples);
}

// A short mono sine encoded with libvorbisenc.
void WriteOgg(const char* path, int rate, int frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.3f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    std::fwrite(page.header, 1, page.header_len, f);
    std::fwrite(page.body, 1, page.body_len, f);
  }
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) buffer[0][i] = 0.5f * std::sin(i * 440.0f * 6.2831853f / rate);
  vorbis_analysis_wrote(&dsp, frames);
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) {
        std::fwrite(page.header, 1, page.header_len, f);
        std::fwrite(page.body, 1, page.body_len, f);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) {
    std::fwrite(page.header, 1, page.header_len, f);
    std::fwrite(page.body, 1, page.body_len, f);
  }
  std::fclose(f);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

// Mixes `frames` and answers the left channel.
std::vector<int> Mix(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  MixSoundFrames(out.data(), frames);
  std::vector<int> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[i * 2]);
  return left;
}

// No device here: the plays move only when mixed or when the virtual clock moves.
class PlatformAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    EndKit();   // the platform of its own, as in a fresh process
    // Each test writes its sounds into a folder of its own.
    ASSERT_NE(getcwd(savedFolder, sizeof savedFolder), nullptr);
    char pattern[] = "/tmp/platform_audio_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    UseVirtualClock(true);
    StopAudio();   // no sound an earlier test left playing is mixed in
    ClearPlayedSounds();
    WriteStereoWav("platform_audio_level.wav", 1000, [](int) { return 100; });
    level = LoadSoundFile("platform_audio_level.wav", 3, -1);
    ASSERT_GT(level, 0);
  }
  void TearDown() override {
    StopAudio();   // frees every sound
    UseVirtualClock(false);
    ASSERT_EQ(chdir(savedFolder), 0);
    ASSERT_EQ(std::system(("rm -rf " + folder).c_str()), 0);
  }
  char savedFolder[4096];
  std::string folder;
  int level = 0;
};

TEST_F(PlatformAudio, PlaysOnceThenEnds) {
  EXPECT_EQ(IsSoundPlaying(level), 0);
  PlaySoundHandle(level, PLAY_ONCE, 1);
  EXPECT_EQ(IsSoundPlaying(level), 1);
  std::vector<int> out = Mix(1100);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[999], 100);
  EXPECT_EQ(out[1000], 0);
  EXPECT_EQ(IsSoundPlaying(level), 0);
}

TEST_F(PlatformAudio, FourthOverlapRestartsTheOldest) {
  PlaySoundHandle(level, PLAY_ONCE, 1);   // A at 0
  Mix(100);
  PlaySoundHandle(level, PLAY_ONCE, 1);   // B at 100
  Mix(100);
  PlaySoundHandle(level, PLAY_ONCE, 1);   // C at 200
  EXPECT_EQ(Mix(100)[50], 300);
  PlaySoundHandle(level, PLAY_ONCE, 1);   // A again at 300: ends at 1300, B at 1100, C at 1200
  std::vector<int> out = Mix(1100);       // frames 300..1399
  EXPECT_EQ(out[0], 300);
  EXPECT_EQ(out[1150 - 300], 200);
  EXPECT_EQ(out[1250 - 300], 100);
  EXPECT_EQ(out[1310 - 300], 0);
  EXPECT_EQ(IsSoundPlaying(level), 0);
}

TEST_F(PlatformAudio, LoopReturnsToItsLoopPosition) {
  WriteStereoWav("platform_audio_ramp.wav", 1000, [](int i) { return i; });
  int ramp = LoadSoundFile("platform_audio_ramp.wav", 3, -1);
  ASSERT_GT(ramp, 0);
  SetSoundLoopPosition(10, ramp);   // 441 frames in
  PlaySoundHandle(ramp, PLAY_LOOP, 1);
  std::vector<int> out = Mix(2200);
  EXPECT_EQ(out[999], 999);
  EXPECT_EQ(out[1000], 441);
  EXPECT_EQ(out[1558], 999);
  EXPECT_EQ(out[1559], 441);
  EXPECT_EQ(IsSoundPlaying(ramp), 1);
  StopSoundHandle(ramp);
  EXPECT_EQ(IsSoundPlaying(ramp), 0);
  EXPECT_EQ(Mix(10)[0], 0);
  // A loop position past the end loops the whole sound.
  SetSoundLoopPosition(100000, ramp);
  PlaySoundHandle(ramp, PLAY_LOOP, 1);
  EXPECT_EQ(Mix(1001)[1000], 0);
}

TEST_F(PlatformAudio, VolumeIsLinearAndPerHandle) {
  WriteStereoWav("platform_audio_loud.wav", 100, [](int) { return 10000; });
  int loud = LoadSoundFile("platform_audio_loud.wav", 3, -1);
  ASSERT_GT(loud, 0);
  SetSoundVolume(100, loud);
  PlaySoundHandle(loud, PLAY_ONCE, 1);
  PlaySoundHandle(level, PLAY_ONCE, 1);   // a new handle plays at full volume
  EXPECT_NEAR(Mix(1)[0], 10000 * 100 / 255 + 100, 1);
  SetSoundVolume(0, loud);
  EXPECT_EQ(Mix(1)[0], 100);
  SetSoundVolume(999, loud);   // clamped to full
  EXPECT_EQ(Mix(1)[0], 10100);
  // Plays that add up past the 16-bit range are clipped, not wrapped.
  for (int i = 0; i < 3; ++i) PlaySoundHandle(loud, PLAY_ONCE, 1);
  SetSoundVolume(255, loud);
  EXPECT_EQ(Mix(1)[0], 30100);
  WriteStereoWav("platform_audio_max.wav", 100, [](int) { return 30000; });
  int max = LoadSoundFile("platform_audio_max.wav", 3, -1);
  PlaySoundHandle(max, PLAY_ONCE, 1);
  EXPECT_EQ(Mix(1)[0], 32767);
}

TEST_F(PlatformAudio, BadHandlesAreHarmless) {
  for (int bad : {0, -1, 123456}) {
    EXPECT_NE(IsSoundPlaying(bad), 0) << bad;
    PlaySoundHandle(bad, PLAY_ONCE, 1);
    StopSoundHandle(bad);
    SetSoundVolume(10, bad);
    SetSoundLoopPosition(1, bad);
    DeleteSound(bad);
  }
  EXPECT_EQ(GetPlayedSoundCount(), 0);
  PlaySoundHandle(level, PLAY_LOOP, 1);
  DeleteSound(level);
  EXPECT_EQ(IsSoundPlaying(level), -1);
  EXPECT_EQ(Mix(1)[0], 0);
  // Ids are never reused.
  int again = LoadSoundFile("platform_audio_level.wav", 3, -1);
  EXPECT_GT(again, level);
  EXPECT_EQ(LoadSoundFile("platform_audio_missing.wav", 3, -1), -1);
  FILE* f = std::fopen("platform_audio_junk.wav", "wb");
  std::fputs("not a sound at all", f);
  std::fclose(f);
  EXPECT_EQ(LoadSoundFile("platform_audio_junk.wav", 3, -1), -1);
}

// A WAV whose format chunk says what the case says, with `dataBytes` of silence
// (the data chunk claiming `claimedBytes`, when not 0), and, when asked, a chunk
// of odd length before the format chunk.
void WriteWavLayout(const char* path, uint32_t rate, int channels, int bits, uint32_t dataBytes, bool oddChunkFirst,
                    uint32_t claimedBytes = 0) {
  std::string body = "WAVE";
  if (oddChunkFirst) {
    body += "LIST";
    PutLe(body, 3, 4);
    body += std::string("abc") + '\0';   // padded to an even length
  }
  body += "fmt ";
  PutLe(body, 16, 4);
  PutLe(body, 1, 2);
  PutLe(body, static_cast<uint32_t>(channels), 2);
  PutLe(body, rate, 4);
  PutLe(body, rate * static_cast<uint32_t>(channels * bits / 8), 4);
  PutLe(body, static_cast<uint32_t>(channels * bits / 8), 2);
  PutLe(body, static_cast<uint32_t>(bits), 2);
  body += "data";
  PutLe(body, claimedBytes != 0 ? claimedBytes : dataBytes, 4);
  body += std::string(dataBytes, '\0');
  std::string file = "RIFF";
  PutLe(file, static_cast<uint32_t>(body.size()), 4);
  file += body;
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

// Nothing to play (shorter than one frame) or a layout no real recording has:
// refused like a missing file, before SDL sizes anything by it.
TEST_F(PlatformAudio, EmptySoundsAndAbsurdLayoutsAreRefused) {
  struct Case {
    const char* what;
    uint32_t rate;
    int channels, bits;
    uint32_t dataBytes;
    bool oddChunkFirst;
    bool loads;
    uint32_t claimedBytes = 0;
  } cases[] = {
      {"no frames", 44100, 2, 16, 0, false, false},
      {"half a frame", 44100, 2, 16, 2, false, false},
      {"no frames, converted", 22050, 1, 16, 0, false, false},
      {"rate 0", 0, 1, 16, 2000, false, false},
      {"rate just past the range", 384001, 1, 16, 2000, false, false},
      {"rate 2^31 - 1", 2147483647u, 1, 16, 2000, false, false},
      {"rate 4e9", 4000000000u, 2, 16, 2000, false, false},
      {"no channels", 44100, 0, 16, 2000, false, false},
      {"nine channels", 44100, 9, 16, 1800, false, false},
      {"highest rate", 384000, 1, 16, 4000, false, true},
      {"a chunk before the format", 44100, 2, 16, 4000, true, true},
      {"4 GB of data claimed in 2 kB", 44100, 2, 16, 2000, false, false, 0xFFFFFFF0u},
      {"one byte more than the file", 44100, 2, 16, 2000, false, false, 2001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWavLayout("platform_audio_layout.wav", c.rate, c.channels, c.bits, c.dataBytes, c.oddChunkFirst,
                   c.claimedBytes);
    int handle = LoadSoundFile("platform_audio_layout.wav", 3, -1);
    EXPECT_EQ(handle > 0, c.loads);
    if (handle > 0) {
      PlaySoundHandle(handle, PLAY_ONCE, 1);
      EXPECT_EQ(IsSoundPlaying(handle), 1);
      DeleteSound(handle);
    }
  }
}

TEST_F(PlatformAudio, OggAndOtherRatesBecomeTheMixFormat) {
  WriteOgg("platform_audio_tone.ogg", 44100, 4410);
  SetSoundLoadMode(2);
  int tone = LoadSoundFile("platform_audio_tone.ogg", 3, -1);
  SetSoundLoadMode(0);
  ASSERT_GT(tone, 0);
  PlaySoundHandle(tone, PLAY_ONCE, 1);
  std::vector<int> out = Mix(4300);
  int peak = 0;
  for (int v : out) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 8000);   // half of full scale, give or take the encoder
  EXPECT_EQ(IsSoundPlaying(tone), 1);
  Mix(200);
  EXPECT_EQ(IsSoundPlaying(tone), 0);

  // 100 ms of mono at 22.05 kHz plays for 100 ms at the mixer's rate.
  WriteWav("platform_audio_mono.wav", 22050, 1, std::vector<int16_t>(2205, 1000));
  int mono = LoadSoundFile("platform_audio_mono.wav", 3, -1);
  ASSERT_GT(mono, 0);
  PlaySoundHandle(mono, PLAY_ONCE, 1);
  EXPECT_NEAR(Mix(2000)[1000], 1000, 40);
  EXPECT_EQ(IsSoundPlaying(mono), 1);
  Mix(2500);
  EXPECT_EQ(IsSoundPlaying(mono), 0);
}

TEST_F(PlatformAudio, StreamedOggPlaysAsTheDecodedOne) {
  WriteOgg("tone.ogg", 44100, 4410);
  int whole = LoadSoundFile("tone.ogg", 3, -1);
  SetSoundLoadMode(2);
  int streamed = LoadSoundFile("tone.ogg", 3, -1);
  SetSoundLoadMode(0);
  ASSERT_GT(whole, 0);
  ASSERT_GT(streamed, 0);
  std::vector<int> heard[2];
  int handles[2] = {whole, streamed};
  for (int i = 0; i < 2; ++i) {
    SetSoundLoopPosition(30, handles[i]);
    PlaySoundHandle(handles[i], PLAY_LOOP, 1);
    heard[i] = Mix(10000);   // two turns of the loop and more
    // An unheard stretch (no device), then heard again from where the clock says.
    AdvanceVirtualClock(70);
    EXPECT_EQ(IsSoundPlaying(handles[i]), 1);
    std::vector<int> after = Mix(2000);
    heard[i].insert(heard[i].end(), after.begin(), after.end());
    StopSoundHandle(handles[i]);
    EXPECT_EQ(IsSoundPlaying(handles[i]), 0);
  }
  ASSERT_EQ(heard[0].size(), heard[1].size());
  int differences = 0;
  for (size_t f = 0; f < heard[0].size(); ++f) differences += std::abs(heard[0][f] - heard[1][f]) > 2;   // a seek may round a sample
  EXPECT_EQ(differences, 0);
  // Overlapping streamed plays, then deleting the sound while they run.
  for (int i = 0; i < 4; ++i) PlaySoundHandle(streamed, PLAY_ONCE, 1);
  Mix(100);
  DeleteSound(streamed);
  EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(PlatformAudio, SilentPlaysFollowTheClockAndAreLogged) {
  PlaySoundHandle(level, PLAY_ONCE, 1);   // 1000 frames, about 22.7 ms
  SetSoundVolume(100, level);
  PlaySoundHandle(level, PLAY_LOOP, 1);
  AdvanceVirtualClock(20);
  EXPECT_EQ(IsSoundPlaying(level), 1);
  StopSoundHandle(level);
  PlaySoundHandle(level, PLAY_ONCE, 1);
  AdvanceVirtualClock(22);
  EXPECT_EQ(IsSoundPlaying(level), 1);
  AdvanceVirtualClock(1);
  EXPECT_EQ(IsSoundPlaying(level), 0);

  // An hour of a looped sound passes at once and keeps its place in the loop.
  WriteStereoWav("ramp.wav", 1000, [](int i) { return i; });
  int ramp = LoadSoundFile("ramp.wav", 3, -1);
  SetSoundLoopPosition(22, ramp);   // frame 970: a loop of 30 frames
  PlaySoundHandle(ramp, PLAY_LOOP, 1);
  AdvanceVirtualClock(3600 * 1000);
  EXPECT_EQ(IsSoundPlaying(ramp), 1);
  int next = Mix(1)[0];
  EXPECT_GE(next, 970);
  EXPECT_LE(next, 999);
  StopSoundHandle(ramp);

  ASSERT_EQ(GetPlayedSoundCount(), 4);
  const PlayedSound* first = GetPlayedSound(0);
  const PlayedSound* second = GetPlayedSound(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->handle, level);
  EXPECT_EQ(first->type, PLAY_ONCE);
  EXPECT_EQ(first->volume, 255);
  EXPECT_STREQ(first->path, "platform_audio_level.wav");
  EXPECT_EQ(second->type, PLAY_LOOP);
  EXPECT_EQ(second->volume, 100);
  EXPECT_EQ(GetPlayedSound(4), nullptr);
  for (int i = 0; i < 5000; ++i) PlaySoundHandle(level, PLAY_ONCE, 1);
  EXPECT_EQ(GetPlayedSoundCount(), 4096);
  ClearPlayedSounds();
  EXPECT_EQ(GetPlayedSoundCount(), 0);
}

}  // namespace
