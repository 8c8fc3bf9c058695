// The twelve music tracks ("Data/BGM/*.ogg"): short synthesized loops, each a
// melody of its own over a bass line, encoded with libvorbisenc.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/datagen/datagen.h"

namespace {

// Turns a table of note patterns into mono Ogg Vorbis files, one per row. For each row the loop is
// rendered into one shared sample buffer, melody first and bass added on top, then that buffer is
// encoded and written before the next row overwrites it. Notes are stored as scale degrees, so the
// same pattern can be played in another key or mode by changing only the root or the scale. A
// failure ends the run at once, leaving the files already written in place.
constexpr int MUSIC_RATE = 22050;
constexpr int BEATS = 16;  // four bars of four beats, looping
constexpr double TWO_PI = 6.283185307179586;

struct TrackSpec {
  // Also the file name's stem: BGM_MENU becomes BGM/BGM_MENU.ogg in the data folder.
  const char* name;
  int beatsPerMinute;
  int root;           // MIDI note of the key
  uint8_t minor;      // scale
  uint8_t melody[BEATS * 2];  // scale degrees by half beat; 0 rests, 1.. up the scale
  uint8_t bass[4];            // scale degree of each bar's bass
};

// Row order matters to the output, because each track's stream serial comes from its position.
// BGM_ZERIN_G reuses the melody of BGM_ZERIN, slower and in minor.
constexpr TrackSpec TRACKS[] = {
    {"BGM_ZERIN", 132, 64, 0, {1, 3, 5, 3, 6, 5, 3, 2, 1, 3, 5, 8, 7, 5, 6, 0, 4, 6, 8, 6, 5, 3, 4, 2, 3, 5, 4, 2, 1, 0, 1, 0}, {1, 4, 6, 5}},
    {"BGM_DOUKUTSU", 96, 57, 1, {1, 0, 3, 0, 2, 1, 0, 5, 4, 0, 3, 2, 1, 0, 0, 0, 1, 0, 3, 4, 5, 0, 4, 3, 2, 0, 1, 7, 1, 0, 0, 0}, {1, 1, 6, 5}},
    {"BGM_ANCIENT", 88, 62, 1, {5, 0, 4, 3, 4, 0, 1, 0, 3, 4, 5, 6, 5, 0, 0, 0, 8, 0, 7, 5, 6, 0, 4, 0, 5, 4, 3, 2, 1, 0, 0, 0}, {1, 7, 6, 5}},
    {"BGM_COURAGE", 150, 60, 0, {1, 1, 5, 5, 6, 6, 5, 0, 4, 4, 3, 3, 2, 2, 1, 0, 5, 5, 4, 4, 3, 3, 2, 0, 5, 5, 4, 4, 3, 3, 2, 0}, {1, 4, 1, 5}},
    {"BGM_DANCING", 140, 65, 0, {5, 6, 5, 3, 5, 6, 5, 3, 8, 7, 6, 5, 6, 0, 5, 0, 3, 4, 3, 1, 3, 4, 3, 1, 6, 5, 4, 2, 1, 0, 1, 0}, {1, 5, 4, 5}},
    {"BGM_OSHIETE", 108, 67, 0, {3, 0, 2, 1, 2, 0, 3, 0, 5, 0, 3, 0, 2, 0, 0, 0, 3, 0, 2, 1, 2, 0, 3, 5, 6, 5, 3, 2, 1, 0, 0, 0}, {1, 6, 4, 5}},
    {"BGM_BOSS", 168, 52, 1, {1, 1, 8, 1, 1, 7, 1, 6, 1, 1, 5, 1, 4, 3, 2, 0, 1, 1, 8, 1, 1, 7, 1, 6, 5, 4, 3, 2, 3, 4, 5, 7}, {1, 1, 6, 7}},
    {"BGM_QUEEN", 120, 55, 1, {5, 0, 8, 0, 7, 6, 5, 0, 6, 5, 4, 3, 2, 0, 5, 0, 3, 0, 6, 0, 5, 4, 3, 0, 4, 3, 2, 7, 1, 0, 0, 0}, {1, 4, 6, 5}},
    {"BGM_KAIWA", 100, 69, 0, {1, 0, 2, 3, 0, 5, 3, 0, 2, 0, 1, 2, 0, 3, 0, 0, 4, 0, 3, 2, 0, 1, 2, 0, 3, 0, 2, 1, 0, 0, 0, 0}, {1, 4, 2, 5}},
    {"BGM_MENU", 116, 62, 0, {1, 3, 5, 8, 7, 5, 3, 5, 6, 4, 2, 4, 5, 3, 1, 0, 1, 3, 5, 8, 7, 5, 3, 5, 4, 6, 5, 2, 1, 0, 0, 0}, {1, 6, 2, 5}},
    {"BGM_TITLE", 84, 60, 0, {5, 0, 0, 3, 8, 0, 0, 7, 6, 0, 5, 0, 3, 0, 0, 0, 4, 0, 0, 6, 5, 0, 0, 3, 2, 0, 3, 0, 1, 0, 0, 0}, {1, 6, 4, 5}},
    {"BGM_ZERIN_G", 124, 64, 1, {1, 3, 5, 3, 6, 5, 3, 2, 1, 3, 5, 8, 7, 5, 6, 0, 4, 6, 8, 6, 5, 3, 4, 2, 3, 5, 4, 2, 1, 0, 1, 0}, {1, 6, 4, 5}},
};

constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// Degrees past 7 wrap into the next octave. With root 60 in major and octaveShift 1, degree 5
// gives 60 + 12 + 7 = 79, about 784 Hz, and degree 8 gives 60 + 24 + 0 = 84. The degree must be at
// least 1, since 0 would index before the scale, so callers skip rests first.
double ComputeNoteHz(const TrackSpec& track, int degree, int octaveShift) {
  const int* scale = track.minor ? MINOR : MAJOR;
  int d = degree - 1;
  int note = track.root + 12 * (d / 7 + octaveShift) + scale[d % 7];
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The whole loop in floating point, melody on a soft square, bass on a triangle.
int RenderTrack(const TrackSpec& track, float* out, int capacity) {
  // Half a beat lasts 30 / bpm seconds; at 132 bpm that is 5011 samples, rounded down. Every later
  // position is a multiple of this rounded value, which keeps melody and bass aligned.
  int samplesPerHalfBeat = MUSIC_RATE * 30 / track.beatsPerMinute;
  int total = samplesPerHalfBeat * BEATS * 2;
  if (total > capacity) total = capacity;
  // Both voices add into the buffer, which still holds the previous track.
  std::memset(out, 0, sizeof(float) * total);
  for (int step = 0; step < BEATS * 2; ++step) {
    int degree = track.melody[step];
    if (degree == 0) continue;
    double hz = ComputeNoteHz(track, degree, 1);
    int begin = step * samplesPerHalfBeat;
    double phase = 0.0;
    for (int i = 0; i < samplesPerHalfBeat && begin + i < total; ++i) {
      phase += hz / MUSIC_RATE;
      double t = phase - std::floor(phase);
      // Decays to about 5% by the end of the step; the 60-sample ramp, under 3 ms, avoids a click
      // at the start.
      float envelope = std::exp(-3.0f * i / samplesPerHalfBeat) * (i < 60 ? i / 60.0f : 1.0f);
      // Fades the last tenth to nearly zero, so neither the next note nor the loop's restart
      // clicks.
      float tail = static_cast<float>(samplesPerHalfBeat - i) / samplesPerHalfBeat;
      out[begin + i] += (t < 0.5 ? 0.22f : -0.22f) * envelope * (tail < 0.1f ? tail * 10.0f : 1.0f);
    }
  }
  int samplesPerBar = samplesPerHalfBeat * 8;
  for (int bar = 0; bar < 4; ++bar) {
    double hz = ComputeNoteHz(track, track.bass[bar], -1);
    for (int beat = 0; beat < 4; ++beat) {
      int begin = bar * samplesPerBar + beat * samplesPerHalfBeat * 2;
      int length = samplesPerHalfBeat * 2;
      double phase = 0.0;
      for (int i = 0; i < length && begin + i < total; ++i) {
        phase += hz / MUSIC_RATE;
        double t = phase - std::floor(phase);
        // Rises from -1 to 1 over the first half of the cycle and falls back over the second. The
        // peaks of 0.28 here and 0.22 for the melody sum to 0.5, well inside full scale.
        float value = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
        float envelope = 1.0f - 0.6f * i / length;
        float tail = static_cast<float>(length - i) / length;
        out[begin + i] += value * 0.28f * envelope * (tail < 0.05f ? tail * 20.0f : 1.0f) *
                          (i < 60 ? i / 60.0f : 1.0f);
      }
    }
  }
  return total;
}

// Without flush, pages come out only once libogg has gathered enough data; with it, a partly
// filled page is forced out too.
bool WriteOggPages(FILE* file, ogg_stream_state* stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, file) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, file) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

bool EncodeOgg(const char* path, const float* samples, int count, int serial) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s: cannot create\n", path);
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  // The dsp, block and stream are set up only if this succeeds, so their cleanup stays inside the
  // branch below.
  bool ok = vorbis_encode_init_vbr(&info, 1, MUSIC_RATE, 0.1f) == 0;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  if (ok) {
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, serial);  // a fixed serial keeps the file the same on every build
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio must begin on a fresh page, so the headers are flushed first.
    ok = WriteOggPages(file, &stream, true);
    constexpr int CHUNK = 4096;
    for (int done = 0; ok && done <= count; done += CHUNK) {
      int n = count - done < CHUNK ? count - done : CHUNK;
      if (n > 0) {
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        std::memcpy(buffer[0], samples + done, sizeof(float) * n);
      }
      vorbis_analysis_wrote(&dsp, n);  // 0 marks the end of the stream
      while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here, because the bitrate calls below collect and hand it out.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
          ogg_stream_packetin(&stream, &packet);
          ok = WriteOggPages(file, &stream, false);
        }
      }
      if (n == 0) break;
    }
    ok = ok && WriteOggPages(file, &stream, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose comes first so that the file is closed even after an error; its own failure counts too,
  // as buffered data may be written only now.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s: cannot encode\n", path);
  return ok;
}

}  // namespace

bool WriteMusic(const char* dataFolder) {
  // Sixteen seconds, exactly 32 half beats at 60 bpm; a slower track would be cut short. Static
  // because some 1.4 MB is a lot for the stack.
  static float samples[MUSIC_RATE * 16];
  int serial = 1;
  for (const TrackSpec& track : TRACKS) {
    int count = RenderTrack(track, samples, MUSIC_RATE * 16);
    char path[1024];
    char folder[1024];
    if (!BuildFilePath(folder, sizeof folder, dataFolder, "BGM", "") ||
        !BuildFilePath(path, sizeof path, folder, track.name, ".ogg"))
      return false;
    if (!EncodeOgg(path, samples, count, serial++)) return false;
  }
  return true;
}
