// Graphics and drawing in software: every picture, the back buffer and every
// empty graphic are 0x00RRGGBB pixel stores of our own, so that keyed and
// opaque draws of one picture, sub-graphics that share pixels, screen copies
// mid-frame and the blend formulas are exact and the same on every machine.
// The finished back buffer is handed to SDL only when the frame is presented.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time on processors with AVX2, chosen when the program starts;
// the four-pixel SSE2 code stays for the others and for what is left over.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GAME_WIDE_VECTORS 1
#include <immintrin.h>
#define WIDE_CODE __attribute__((target("avx2")))
#endif
#include <unordered_map>
#include <vector>

namespace {

struct PixelStore {
  int width;
  int height;
  std::vector<uint32_t> pixels;
  // For keyed draws, the runs of the key colour and of the rest along each row:
  // for every pixel the length of the run from it to the right (runsRight) and
  // to the left (runsLeft), positive over other colours, negative over the key.
  // Found once the pixels have stopped changing between two keyed draws.
  uint64_t version = 0;               // counts the times the pixels may have changed
  uint64_t runsVersion = UINT64_MAX;  // the version the runs were found for
  uint64_t seenVersion = UINT64_MAX;  // the version a keyed draw last found without runs
  uint32_t runsKey = 0;
  std::vector<int16_t> runsRight, runsLeft;
};

// A graphic is a rectangle of a pixel store; a sub-graphic is another
// rectangle of its parent's store.
struct Graphic {
  std::shared_ptr<PixelStore> store;
  int left;
  int top;
  int width;
  int height;
  uint32_t key;   // the transparent colour given at creation
};

bool ReferenceDrawing = false;   // for the tests: every draw pixel by pixel, no fast path

bool ProcessorHasWideVectors() {
#if defined(GAME_WIDE_VECTORS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
const bool ProcessorWideVectors = ProcessorHasWideVectors();
bool WideVectors = ProcessorWideVectors;   // the tests may turn them off

std::unordered_map<int, Graphic> Graphics;
int NextGraphicId = 1;
uint32_t TransparentKey = 0x000000;
int BlendModeNow = BLEND_NONE;
int BlendValueNow = 255;
int ScalingFilter = 0;
uint64_t DrawnPixels = 0;   // for the benchmarks: see GetDrawnPixelCount

std::shared_ptr<PixelStore> BackBuffer;
int DrawTargetHandle = DRAW_TARGET_BACK;
Graphic Target;   // the view drawn into

std::shared_ptr<PixelStore> MakeStore(int width, int height) {
  auto store = std::make_shared<PixelStore>();
  store->width = width;
  store->height = height;
  store->pixels.assign(static_cast<size_t>(width) * height, 0);
  return store;
}

void EnsureBackBuffer() {
  if (!BackBuffer) BackBuffer = MakeStore(SCREEN_WIDTH, SCREEN_HEIGHT);
}

void PointTargetAtBackBuffer() {
  EnsureBackBuffer();
  DrawTargetHandle = DRAW_TARGET_BACK;
  Target = Graphic{BackBuffer, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0};
}

// The target is about to be drawn into: its key runs no longer hold.
Graphic& CurrentTarget() {
  if (!Target.store) PointTargetAtBackBuffer();
  ++Target.store->version;
  return Target;
}

const Graphic* FindGraphic(int handle) {
  auto it = Graphics.find(handle);
  return it == Graphics.end() ? nullptr : &it->second;
}

int AddGraphic(const Graphic& graphic) {
  // Ids only grow; after some 2^31 graphics they wrap, skipping live ones.
  while (Graphics.count(NextGraphicId) != 0 || NextGraphicId <= 0) {
    NextGraphicId = NextGraphicId >= INT_MAX || NextGraphicId <= 0 ? 1 : NextGraphicId + 1;
  }
  int id = NextGraphicId;
  NextGraphicId = NextGraphicId == INT_MAX ? 1 : NextGraphicId + 1;
  Graphics.emplace(id, graphic);
  return id;
}

inline uint32_t* PixelAt(const Graphic& g, int x, int y) {
  return g.store->pixels.data() + static_cast<size_t>(g.top + y) * g.store->width + g.left + x;
}

// Whether the graphic's store has key runs for its key, finding them when its
// pixels have not changed since the last keyed draw that asked.
bool HasKeyRuns(const Graphic& g) {
  PixelStore& store = *g.store;
  if (ReferenceDrawing) return false;
  if (store.runsVersion == store.version && store.runsKey == g.key) return true;
  if (store.seenVersion != store.version) {
    store.seenVersion = store.version;   // drawn into since: wait until it settles
    return false;
  }
  const size_t w = static_cast<size_t>(store.width);
  store.runsRight.resize(store.pixels.size());
  store.runsLeft.resize(store.pixels.size());
  for (size_t y = 0; y < static_cast<size_t>(store.height); ++y) {
    const uint32_t* p = store.pixels.data() + y * w;
    int16_t* right = store.runsRight.data() + y * w;
    int16_t* left = store.runsLeft.data() + y * w;
    for (size_t x = 0; x < w; ++x) {   // widths are at most 16384: runs fit
      bool keyed = (p[x] & 0xFFFFFF) == g.key;
      bool same = x > 0 && ((p[x - 1] & 0xFFFFFF) == g.key) == keyed;
      left[x] = static_cast<int16_t>(keyed ? (same ? left[x - 1] - 1 : -1) : (same ? left[x - 1] + 1 : 1));
    }
    for (size_t x = w; x-- > 0;) {
      bool keyed = (p[x] & 0xFFFFFF) == g.key;
      bool same = x + 1 < w && ((p[x + 1] & 0xFFFFFF) == g.key) == keyed;
      right[x] = static_cast<int16_t>(keyed ? (same ? right[x + 1] - 1 : -1) : (same ? right[x + 1] + 1 : 1));
    }
  }
  store.runsVersion = store.version;
  store.runsKey = g.key;
  return true;
}

// The first and last column of row y of the graphic that are not the key, from
// its runs; false on a row of nothing but the key.
inline bool OpaqueColumns(const Graphic& g, int y, int* first, int* last) {
  const size_t row = static_cast<size_t>(g.top + y) * g.store->width + g.left;
  const int16_t* right = g.store->runsRight.data() + row;
  const int16_t* left = g.store->runsLeft.data() + row;
  int x = right[0] > 0 ? 0 : -right[0];
  if (x >= g.width) return false;
  int end = g.width - 1;
  if (left[end] < 0) end += left[end];
  *first = x;
  *last = end;
  return true;
}

// The smallest box of the graphic holding every pixel that is not the key;
// false when there is none. Needs the runs.
bool FindOpaqueBox(const Graphic& g, int* x0, int* y0, int* x1, int* y1) {
  *x0 = INT_MAX;
  *x1 = INT_MIN;
  *y0 = INT_MAX;
  *y1 = INT_MIN;
  for (int y = 0; y < g.height; ++y) {
    int first, last;
    if (!OpaqueColumns(g, y, &first, &last)) continue;
    *x0 = std::min(*x0, first);
    *x1 = std::max(*x1, last);
    *y0 = std::min(*y0, y);
    *y1 = y;
  }
  return *x0 <= *x1;
}

// ---- Pixel blending ----------------------------------------------------------

// Per channel round((s * v + d * (255 - v)) / 255), two channels at a time.
inline uint32_t MixAlpha(uint32_t s, uint32_t d, uint32_t v) {
  uint32_t iv = 255 - v;
  uint32_t rb = (s & 0xFF00FF) * v + (d & 0xFF00FF) * iv + 0x800080;
  uint32_t g = (s & 0x00FF00) * v + (d & 0x00FF00) * iv + 0x008000;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
  return rb | g;
}

// Per channel min(255, d + round(s * v / 255)).
inline uint32_t MixAdd(uint32_t s, uint32_t d, uint32_t v) {
  uint32_t sv = MixAlpha(s, 0, v);
  uint32_t r = ((d >> 16) & 0xFF) + ((sv >> 16) & 0xFF);
  uint32_t g = ((d >> 8) & 0xFF) + ((sv >> 8) & 0xFF);
  uint32_t b = (d & 0xFF) + (sv & 0xFF);
  return (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

// The blend that applies now, folded to what it does: nothing, a copy, or a mix.
enum PixelOp { OP_SKIP, OP_COPY, OP_ALPHA, OP_ADD };

PixelOp CurrentPixelOp(uint32_t* value) {
  *value = static_cast<uint32_t>(BlendValueNow);
  if (BlendModeNow == BLEND_ALPHA) {
    if (BlendValueNow <= 0) return OP_SKIP;
    return BlendValueNow >= 255 ? OP_COPY : OP_ALPHA;
  }
  if (BlendModeNow == BLEND_ADD) return BlendValueNow <= 0 ? OP_SKIP : OP_ADD;
  *value = 255;
  return OP_COPY;
}

// One pixel with a coverage of 0..255 (partly covered edges and keyed texels
// of filtered draws), under the current blend.
inline void PutCovered(uint32_t* dst, uint32_t colour, uint32_t coverage, PixelOp op, uint32_t value) {
  if (coverage == 0) return;
  uint32_t v = coverage == 255 ? value : (value * coverage + 127) / 255;
  if (op == OP_ADD) {
    *dst = MixAdd(colour, *dst, v);
  } else if (v >= 255) {
    *dst = colour;
  } else if (v > 0) {
    *dst = MixAlpha(colour, *dst, v);
  }
}

// Asks for the cache lines of a box of pixels ahead of use.
inline void PrefetchBox(const uint32_t* at, size_t stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const char* row = reinterpret_cast<const char*>(at + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width * 4 + 63; x += 64) __builtin_prefetch(row + std::min(x, width * 4 - 1));
  }
}

// A step through the picture (16.16) with its reciprocal, so spans are narrowed
// several times a row without dividing.
struct Step {
  int64_t size;
  double inverse;   // of |size|, 0 for a step of 0
};

Step MakeStep(int64_t size) { return Step{size, size != 0 ? 1.0 / std::fabs(static_cast<double>(size)) : 0.0}; }

inline void PrefetchRuns(const int16_t* at, size_t stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const char* row = reinterpret_cast<const char*>(at + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width * 2 + 63; x += 64) __builtin_prefetch(row + std::min(x, width * 2 - 1));
  }
}

// floor(a / b) for b > 0, inverse being 1 / b: values of the usual size in
// floating point, corrected to the exact quotient.
[[gnu::always_inline]] inline long FloorDiv(int64_t a, int64_t b, double inverse) {
  constexpr int64_t NEAR = int64_t{1} << 50;
  if (a > -NEAR && a < NEAR && b < NEAR) [[likely]] {
    // The product is within 1/4 of a / b (|a / b| < 2^50, relative error
    // below 2^-52), so truncated it is within 1 of the floor either way.
    int64_t q = static_cast<int64_t>(static_cast<double>(a) * inverse);
    q -= q * b > a;   // corrected without branches: spans vary row by row
    q += (q + 1) * b <= a;
    return static_cast<long>(q);
  }
  int64_t q = a / b;
  return static_cast<long>((a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q);
}

// std::llround, without the library call for values of the usual size.
inline int64_t RoundHalfAway(double x) {
  if (!(std::fabs(x) < 4.0e18)) return std::llround(x);
  int64_t t = static_cast<int64_t>(x);            // toward zero
  double rest = x - static_cast<double>(t);       // exact
  if (rest >= 0.5) ++t;
  if (rest <= -0.5) --t;
  return t;
}

// Narrows [first, last) to the steps k at which start + k * step lies in [0, limit).
[[gnu::always_inline]] inline void NarrowSpan(int64_t start, const Step& step, int64_t limit, long* first, long* last) {
  long lowest, highest;
  if (step.size > 0) {
    lowest = -FloorDiv(start, step.size, step.inverse);
    highest = FloorDiv(limit - 1 - start, step.size, step.inverse);
  } else if (step.size < 0) {
    lowest = -FloorDiv(limit - 1 - start, -step.size, step.inverse);
    highest = FloorDiv(start, -step.size, step.inverse);
  } else {
    if (start < 0 || start >= limit) *last = *first;
    return;
  }
  *first = std::max(*first, lowest);
  *last = std::min(*last, highest + 1);
}


// ---- Sampling ------------------------------------------------------------------

// a + (b - a) * f / 256 per channel.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  uint32_t g = (((a & 0x00FF00) * (256 - f) + (b & 0x00FF00) * f) >> 8) & 0x00FF00;
  return rb | g;
}

// A graphic's pixels as filtered draws read them.
struct Sampler {
  const uint32_t* base;   // the graphic's (0, 0)
  size_t stride;
  int width;
  int height;
  uint32_t key;
  bool keyed;
  bool bilinear;
};

Sampler MakeSampler(const Graphic& g, bool keyed) {
  return Sampler{PixelAt(g, 0, 0), static_cast<size_t>(g.store->width), g.width, g.height, g.key, keyed,
                 ScalingFilter != 0};
}

inline uint32_t Texel(const Sampler& s, int x, int y) { return s.base[y * s.stride + x] & 0xFFFFFF; }

// Keyed texels weigh nothing: the colour is the mean of the others, and the
// coverage says how much of the sample they make.
bool SampleKeyedBilinear(const Sampler& s, const uint32_t texel[4], uint32_t fx, uint32_t fy, uint32_t* colour,
                         uint32_t* coverage) {
  uint32_t weight[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  uint32_t total = 0, r = 0, gr = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    if (texel[i] == s.key) continue;
    total += weight[i];
    r += ((texel[i] >> 16) & 0xFF) * weight[i];
    gr += ((texel[i] >> 8) & 0xFF) * weight[i];
    b += (texel[i] & 0xFF) * weight[i];
  }
  if (total == 0) return false;
  uint32_t half = total / 2;
  *colour = (((r + half) / total) << 16) | (((gr + half) / total) << 8) | ((b + half) / total);
  *coverage = (total * 255 + 32768) >> 16;
  return true;
}

// The sample at (u, v), in 16.16 texels with texel centres at whole numbers,
// never outside the graphic's own rectangle (edges are repeated). Made for each
// filter and key setting, so the per-pixel loops carry no tests of either.
template <bool KEYED, bool BILINEAR>
inline bool Sample(const Sampler& s, int32_t u, int32_t v, uint32_t* colour, uint32_t* coverage) {
  *coverage = 255;
  if (!BILINEAR) {
    int x = std::clamp((u + 32768) >> 16, 0, s.width - 1);
    int y = std::clamp((v + 32768) >> 16, 0, s.height - 1);
    *colour = Texel(s, x, y);
    return !(KEYED && *colour == s.key);
  }
  int x0 = u >> 16, y0 = v >> 16;
  uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFF;
  uint32_t fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
  uint32_t texel[4];
  if (x0 >= 0 && y0 >= 0 && x0 < s.width - 1 && y0 < s.height - 1) [[likely]] {
    const uint32_t* p = s.base + y0 * s.stride + x0;
    texel[0] = p[0] & 0xFFFFFF;
    texel[1] = p[1] & 0xFFFFFF;
    texel[2] = p[s.stride] & 0xFFFFFF;
    texel[3] = p[s.stride + 1] & 0xFFFFFF;
  } else {
    int x1 = std::clamp(x0 + 1, 0, s.width - 1), y1 = std::clamp(y0 + 1, 0, s.height - 1);
    x0 = std::clamp(x0, 0, s.width - 1);
    y0 = std::clamp(y0, 0, s.height - 1);
    texel[0] = Texel(s, x0, y0);
    texel[1] = Texel(s, x1, y0);
    texel[2] = Texel(s, x0, y1);
    texel[3] = Texel(s, x1, y1);
  }
  if (KEYED) {
    int keyed = (texel[0] == s.key) + (texel[1] == s.key) + (texel[2] == s.key) + (texel[3] == s.key);
    if (keyed == 4) return false;   // wholly in the transparent area
    if (keyed != 0) return SampleKeyedBilinear(s, texel, fx, fy, colour, coverage);
  }
  *colour = Lerp(Lerp(texel[0], texel[1], fx), Lerp(texel[2], texel[3], fx), fy);
  return true;
}

template <PixelOp OP, bool KEYED, bool BILINEAR>
inline void PutSample(const Sampler& s, int32_t u, int32_t v, uint32_t* dst, uint32_t value) {
  uint32_t colour, coverage;
  if (!Sample<KEYED, BILINEAR>(s, u, v, &colour, &coverage)) return;
  if ((KEYED && BILINEAR) && coverage != 255) {
    PutCovered(dst, colour, coverage, OP, value);
  } else if (OP == OP_COPY) {   // whole coverage: the blend value as it is
    *dst = colour;
  } else if (OP == OP_ALPHA) {
    *dst = MixAlpha(colour, *dst, value);
  } else {
    *dst = MixAdd(colour, *dst, value);
  }
}


#if defined(__SSE2__)
// Per channel round(x * v / 255) for 16-bit lanes holding x * v + y * (255 - v).
inline __m128i DivideBy255(__m128i t) {
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

#endif

#if defined(__SSE2__)
// Four filtered samples from their texels (top left, top right, bottom left,
// bottom right of each) and weights, put under the blend: the results of Lerp,
// MixAlpha and MixAdd. False, with nothing drawn, when a sample is partly keyed.
template <PixelOp OP, bool KEYED>
inline bool PutFiltered4(__m128i t0, __m128i t1, __m128i t2, __m128i t3, __m128i wxLo, __m128i wxHi, __m128i wyLo,
                         __m128i wyHi, uint32_t* out, uint32_t value, uint32_t key) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  __m128i allKey = _mm_setzero_si128();
  if (KEYED) {
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    __m128i k0 = _mm_cmpeq_epi32(t0, keys), k1 = _mm_cmpeq_epi32(t1, keys);
    __m128i k2 = _mm_cmpeq_epi32(t2, keys), k3 = _mm_cmpeq_epi32(t3, keys);
    __m128i any = _mm_or_si128(_mm_or_si128(k0, k1), _mm_or_si128(k2, k3));
    allKey = _mm_and_si128(_mm_and_si128(k0, k1), _mm_and_si128(k2, k3));
    int anyBits = _mm_movemask_epi8(any), allBits = _mm_movemask_epi8(allKey);
    if (allBits == 0xFFFF) return true;
    if (anyBits != allBits) return false;
  }
  auto lerp = [](__m128i a, __m128i b, __m128i ia, __m128i fb) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, fb)), 8);
  };
  __m128i iwxLo = _mm_sub_epi16(full, wxLo), iwxHi = _mm_sub_epi16(full, wxHi);
  __m128i upLo = lerp(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(t1, zero), iwxLo, wxLo);
  __m128i upHi = lerp(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(t1, zero), iwxHi, wxHi);
  __m128i downLo = lerp(_mm_unpacklo_epi8(t2, zero), _mm_unpacklo_epi8(t3, zero), iwxLo, wxLo);
  __m128i downHi = lerp(_mm_unpackhi_epi8(t2, zero), _mm_unpackhi_epi8(t3, zero), iwxHi, wxHi);
  __m128i lo = lerp(upLo, downLo, _mm_sub_epi16(full, wyLo), wyLo);
  __m128i hi = lerp(upHi, downHi, _mm_sub_epi16(full, wyHi), wyHi);
  __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  __m128i result;
  if (OP == OP_COPY) {
    result = _mm_packus_epi16(lo, hi);
  } else {
    const __m128i v = _mm_set1_epi16(static_cast<short>(value));
    const __m128i iv = _mm_set1_epi16(static_cast<short>(255 - value));
    lo = _mm_mullo_epi16(lo, v);
    hi = _mm_mullo_epi16(hi, v);
    if (OP == OP_ALPHA) {
      lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), iv));
      hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iv));
    }
    result = _mm_packus_epi16(DivideBy255(lo), DivideBy255(hi));
    if (OP == OP_ADD) result = _mm_adds_epu8(dst, result);
  }
  if (KEYED) result = _mm_or_si128(_mm_and_si128(allKey, dst), _mm_andnot_si128(allKey, result));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
  return true;
}

// a where the mask is set, else b.
inline __m128i Select4(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Two neighbouring pixels into the low half.
inline __m128i LoadPair(const uint32_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); }

// Weights of four pixels (32-bit lanes, 0..255) spread over their 16-bit channel
// lanes, as PutFiltered4 takes them: pixels 0 and 1, then 2 and 3.
inline void SpreadWeights(__m128i w, __m128i* lo, __m128i* hi) {
  w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
  *lo = _mm_unpacklo_epi32(w, w);
  *hi = _mm_unpackhi_epi32(w, w);
}

inline void SpreadWeights(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, __m128i* lo, __m128i* hi) {
  SpreadWeights(_mm_setr_epi32(static_cast<int>(w0), static_cast<int>(w1), static_cast<int>(w2), static_cast<int>(w3)),
                lo, hi);
}
// Four filtered samples of which some are partly keyed, each put as PutSample
// puts it: keyed texels weigh nothing and the coverage scales the blend. The
// weighted means are whole numbers below 2^24, so floats carry them exactly and
// a float quotient truncates to the exact integer one.
template <PixelOp OP>
inline void PutFilteredMixed4(__m128i t0, __m128i t1, __m128i t2, __m128i t3, __m128i fx, __m128i fy, __m128i wxLo,
                              __m128i wxHi, __m128i wyLo, __m128i wyHi, uint32_t* out, uint32_t value,
                              uint32_t key) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), low8 = _mm_set1_epi32(0xFF);
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  const __m128i k0 = _mm_cmpeq_epi32(t0, keys), k1 = _mm_cmpeq_epi32(t1, keys);
  const __m128i k2 = _mm_cmpeq_epi32(t2, keys), k3 = _mm_cmpeq_epi32(t3, keys);
  const __m128i all = _mm_and_si128(_mm_and_si128(k0, k1), _mm_and_si128(k2, k3));
  const __m128i any = _mm_or_si128(_mm_or_si128(k0, k1), _mm_or_si128(k2, k3));
  // Lanes with no key: the plain filter.
  auto lerp = [](__m128i a, __m128i b, __m128i ia, __m128i fb) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, fb)), 8);
  };
  const __m128i iwxLo = _mm_sub_epi16(full, wxLo), iwxHi = _mm_sub_epi16(full, wxHi);
  const __m128i upLo = lerp(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(t1, zero), iwxLo, wxLo);
  const __m128i upHi = lerp(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(t1, zero), iwxHi, wxHi);
  const __m128i downLo = lerp(_mm_unpacklo_epi8(t2, zero), _mm_unpacklo_epi8(t3, zero), iwxLo, wxLo);
  const __m128i downHi = lerp(_mm_unpackhi_epi8(t2, zero), _mm_unpackhi_epi8(t3, zero), iwxHi, wxHi);
  const __m128i plain = _mm_packus_epi16(lerp(upLo, downLo, _mm_sub_epi16(full, wyLo), wyLo),
                                         lerp(upHi, downHi, _mm_sub_epi16(full, wyHi), wyHi));
  // Partly keyed lanes: SampleKeyedBilinear.
  const __m128 fxf = _mm_cvtepi32_ps(fx), fyf = _mm_cvtepi32_ps(fy);
  const __m128 ifx = _mm_sub_ps(_mm_set1_ps(256.0f), fxf), ify = _mm_sub_ps(_mm_set1_ps(256.0f), fyf);
  const __m128 w0 = _mm_andnot_ps(_mm_castsi128_ps(k0), _mm_mul_ps(ifx, ify));
  const __m128 w1 = _mm_andnot_ps(_mm_castsi128_ps(k1), _mm_mul_ps(fxf, ify));
  const __m128 w2 = _mm_andnot_ps(_mm_castsi128_ps(k2), _mm_mul_ps(ifx, fyf));
  const __m128 w3 = _mm_andnot_ps(_mm_castsi128_ps(k3), _mm_mul_ps(fxf, fyf));
  const __m128 total = _mm_add_ps(_mm_add_ps(w0, w1), _mm_add_ps(w2, w3));
  const __m128i totalWhole = _mm_cvttps_epi32(total);
  const __m128 half = _mm_cvtepi32_ps(_mm_srli_epi32(totalWhole, 1));
  const __m128 divisor = _mm_max_ps(total, _mm_set1_ps(1.0f));   // a lane weighing nothing draws nothing below
  auto mean = [&](int shift) {
    auto channel = [&](__m128i t) { return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(t, shift), low8)); };
    __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(channel(t0), w0), _mm_mul_ps(channel(t1), w1)),
                            _mm_add_ps(_mm_mul_ps(channel(t2), w2), _mm_mul_ps(channel(t3), w3)));
    return _mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(sum, half), divisor));
  };
  const __m128i weighed = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(mean(16), 16), _mm_slli_epi32(mean(8), 8)), mean(0));
  const __m128i coverage =
      _mm_srli_epi32(_mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(totalWhole, 8), totalWhole), _mm_set1_epi32(32768)), 16);
  const __m128i values = _mm_set1_epi32(static_cast<int>(value));
  const __m128i scaled = _mm_cvttps_epi32(
      _mm_div_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(coverage), _mm_set1_ps(static_cast<float>(value))),
                            _mm_set1_ps(127.0f)),
                 _mm_set1_ps(255.0f)));
  const __m128i whole = _mm_cmpeq_epi32(coverage, _mm_set1_epi32(255));
  const __m128i covered = _mm_or_si128(_mm_and_si128(whole, values), _mm_andnot_si128(whole, scaled));
  // Per lane: no key -> the blend value, partly keyed -> its covered share, all keyed -> nothing.
  const __m128i v = _mm_andnot_si128(all, _mm_or_si128(_mm_and_si128(any, covered), _mm_andnot_si128(any, values)));
  const __m128i colour = _mm_or_si128(_mm_and_si128(any, weighed), _mm_andnot_si128(any, plain));
  __m128i vLo, vHi;
  SpreadWeights(v, &vLo, &vHi);
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(colour, zero), vLo);
  __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(colour, zero), vHi);
  __m128i result;
  if (OP == OP_ADD) {
    result = _mm_adds_epu8(dst, _mm_packus_epi16(DivideBy255(lo), DivideBy255(hi)));
  } else {   // a copy is a mix at the coverage
    const __m128i most = _mm_set1_epi16(255);
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(most, vLo)));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(most, vHi)));
    result = _mm_packus_epi16(DivideBy255(lo), DivideBy255(hi));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}

#endif

// A filtered row of a stretched draw, where the texel row pair and its weight
// are one for the whole row and each column's texel pair and weight are
// worked out once per draw: the same results as Sample and PutSample.
struct FilteredColumns {
  const int* left;        // the column pair of each pixel, edges repeated
  const int* right;
  const uint32_t* weight;   // 0..255, of the right column
  size_t pairsFrom, pairsTo;   // the pixels between read two neighbouring columns
};

template <PixelOp OP, bool KEYED>
inline void PutFilteredPixel(const Sampler& s, const uint32_t* top, const uint32_t* bottom, const FilteredColumns& c,
                             size_t i, uint32_t fy, uint32_t* d, uint32_t value) {
  uint32_t texel[4] = {top[c.left[i]] & 0xFFFFFF, top[c.right[i]] & 0xFFFFFF, bottom[c.left[i]] & 0xFFFFFF,
                       bottom[c.right[i]] & 0xFFFFFF};
  uint32_t fx = c.weight[i];
  uint32_t colour, coverage;
  if (KEYED) {
    int keyed = (texel[0] == s.key) + (texel[1] == s.key) + (texel[2] == s.key) + (texel[3] == s.key);
    if (keyed == 4) return;
    if (keyed != 0) {
      if (SampleKeyedBilinear(s, texel, fx, fy, &colour, &coverage)) PutCovered(d, colour, coverage, OP, value);
      return;
    }
  }
  colour = Lerp(Lerp(texel[0], texel[1], fx), Lerp(texel[2], texel[3], fx), fy);
  if (OP == OP_COPY) {
    *d = colour;
  } else if (OP == OP_ALPHA) {
    *d = MixAlpha(colour, *d, value);
  } else {
    *d = MixAdd(colour, *d, value);
  }
}

template <PixelOp OP, bool KEYED>
void FilteredStretchRow(const Sampler& s, const uint32_t* top, const uint32_t* bottom, const FilteredColumns& c,
                        size_t first, size_t last, uint32_t fy, uint32_t* d, uint32_t value) {
  size_t i = first;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0xFFFFFF);
  const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
  for (; i + 4 <= last; i += 4) {
    const int* l = c.left + i;
    const int* r = c.right + i;
    __m128i t0 = _mm_and_si128(_mm_setr_epi32(static_cast<int>(top[l[0]]), static_cast<int>(top[l[1]]),
                                              static_cast<int>(top[l[2]]), static_cast<int>(top[l[3]])), rgb);
    __m128i t1 = _mm_and_si128(_mm_setr_epi32(static_cast<int>(top[r[0]]), static_cast<int>(top[r[1]]),
                                              static_cast<int>(top[r[2]]), static_cast<int>(top[r[3]])), rgb);
    __m128i t2 = _mm_and_si128(_mm_setr_epi32(static_cast<int>(bottom[l[0]]), static_cast<int>(bottom[l[1]]),
                                              static_cast<int>(bottom[l[2]]), static_cast<int>(bottom[l[3]])), rgb);
    __m128i t3 = _mm_and_si128(_mm_setr_epi32(static_cast<int>(bottom[r[0]]), static_cast<int>(bottom[r[1]]),
                                              static_cast<int>(bottom[r[2]]), static_cast<int>(bottom[r[3]])), rgb);
    __m128i wxLo, wxHi;
    SpreadWeights(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.weight + i)), &wxLo, &wxHi);
    if (!PutFiltered4<OP, KEYED>(t0, t1, t2, t3, wxLo, wxHi, wy, wy, d + (i - first), value, s.key))
      PutFilteredMixed4<OP>(t0, t1, t2, t3, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.weight + i)),
                            _mm_set1_epi32(static_cast<int>(fy)), wxLo, wxHi, wy, wy, d + (i - first), value, s.key);
  }
#endif
  for (; i < last; ++i) PutFilteredPixel<OP, KEYED>(s, top, bottom, c, i, fy, d + (i - first), value);
}

using FilteredRowFunction = void (*)(const Sampler&, const uint32_t*, const uint32_t*, const FilteredColumns&, size_t,
                                     size_t, uint32_t, uint32_t*, uint32_t);

#if defined(GAME_WIDE_VECTORS)
template <PixelOp OP, bool KEYED>
WIDE_CODE void FilteredStretchRowWide(const Sampler& s, const uint32_t* top, const uint32_t* bottom,
                                      const FilteredColumns& c, size_t first, size_t last, uint32_t fy, uint32_t* d,
                                      uint32_t value);
#endif

FilteredRowFunction PickFilteredRow(bool keyed, PixelOp op) {
#if defined(GAME_WIDE_VECTORS)
  if (WideVectors) {
    if (op == OP_ALPHA) return keyed ? FilteredStretchRowWide<OP_ALPHA, true> : FilteredStretchRowWide<OP_ALPHA, false>;
    if (op == OP_ADD) return keyed ? FilteredStretchRowWide<OP_ADD, true> : FilteredStretchRowWide<OP_ADD, false>;
    return keyed ? FilteredStretchRowWide<OP_COPY, true> : FilteredStretchRowWide<OP_COPY, false>;
  }
#endif
  if (op == OP_ALPHA) return keyed ? FilteredStretchRow<OP_ALPHA, true> : FilteredStretchRow<OP_ALPHA, false>;
  if (op == OP_ADD) return keyed ? FilteredStretchRow<OP_ADD, true> : FilteredStretchRow<OP_ADD, false>;
  return keyed ? FilteredStretchRow<OP_COPY, true> : FilteredStretchRow<OP_COPY, false>;
}

// The texels a sample at t (16.16, as Sample takes it) reads along one axis:
// one when nearest, two when filtered, edges repeated.
inline void SampledTexels(int32_t t, int size, bool bilinear, int* first, int* last) {
  if (!bilinear) {
    *first = *last = std::clamp((t + 32768) >> 16, 0, size - 1);
    return;
  }
  *first = std::clamp(t >> 16, 0, size - 1);
  *last = std::clamp((t >> 16) + 1, 0, size - 1);
}

// For each row of the graphic, its first and last column that is not the key
// colour; first > last on a row of nothing but the key.
void FindOpaqueColumns(const Graphic& g, std::vector<int>* first, std::vector<int>* last) {
  first->assign(static_cast<size_t>(g.height), INT_MAX);
  last->assign(static_cast<size_t>(g.height), INT_MIN);
  for (int y = 0; y < g.height; ++y) {
    const uint32_t* p = PixelAt(g, 0, y);
    int x = 0;
    while (x < g.width && (p[x] & 0xFFFFFF) == g.key) ++x;
    if (x == g.width) continue;
    int end = g.width - 1;
    while ((p[end] & 0xFFFFFF) == g.key) --end;
    (*first)[y] = x;
    (*last)[y] = end;
  }
}

// One row of a stretched draw: the texel columns are given, the texel row is one.
template <PixelOp OP, bool KEYED, bool BILINEAR>
void StretchRow(const Sampler& s, const int32_t* us, size_t count, int32_t v, uint32_t* d, uint32_t value) {
  for (size_t i = 0; i < count; ++i) PutSample<OP, KEYED, BILINEAR>(s, us[i], v, d + i, value);
}

#if defined(GAME_WIDE_VECTORS)
// a where the mask is set, else b.
WIDE_CODE inline __m256i Select8(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }

// 0, 1, ... 7 steps.
WIDE_CODE inline __m256i StepLanes8(int64_t step) {
  return _mm256_setr_epi32(0, static_cast<int>(step), static_cast<int>(2 * step), static_cast<int>(3 * step),
                           static_cast<int>(4 * step), static_cast<int>(5 * step), static_cast<int>(6 * step),
                           static_cast<int>(7 * step));
}

// The four pixels of lanes 0..3 (half 0) or 4..7 (half 1).
WIDE_CODE inline __m128i HalfOf8(__m256i x, int half) {
  return half == 0 ? _mm256_castsi256_si128(x) : _mm256_extracti128_si256(x, 1);
}

// The texel pairs at row + at[i] of eight pixels: the left texels in lefts, the right in rights.
WIDE_CODE inline void PairsOf8(const uint32_t* row, const uint32_t* at, __m256i* lefts, __m256i* rights) {
  auto pair = [row](uint32_t o) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + o)); };
  const __m128i p01 = _mm_unpacklo_epi32(pair(at[0]), pair(at[1])), p23 = _mm_unpacklo_epi32(pair(at[2]), pair(at[3]));
  const __m128i p45 = _mm_unpacklo_epi32(pair(at[4]), pair(at[5])), p67 = _mm_unpacklo_epi32(pair(at[6]), pair(at[7]));
  *lefts = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(p01, p23)), _mm_unpacklo_epi64(p45, p67), 1);
  *rights = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpackhi_epi64(p01, p23)), _mm_unpackhi_epi64(p45, p67), 1);
}

// (a * (256 - f) + b * f) >> 8 in 16-bit lanes.
WIDE_CODE inline __m256i Lerp16(__m256i a, __m256i b, __m256i f) {
  const __m256i full = _mm256_set1_epi16(256);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, f)), _mm256_mullo_epi16(b, f)), 8);
}

WIDE_CODE inline __m256i DivideBy255Wide(__m256i t) {
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// The colours of eight pixels (16-bit channels, pixels 0, 1, 4, 5 in lo and
// 2, 3, 6, 7 in hi, as the unpacks leave them) put over dst under the blend.
template <PixelOp OP>
WIDE_CODE inline __m256i BlendWide(__m256i lo, __m256i hi, __m256i dst, uint32_t value) {
  if (OP == OP_COPY) return _mm256_packus_epi16(lo, hi);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
  const __m256i iv = _mm256_set1_epi16(static_cast<short>(255 - value));
  lo = _mm256_mullo_epi16(lo, v);
  hi = _mm256_mullo_epi16(hi, v);
  if (OP == OP_ALPHA) {
    lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), iv));
    hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), iv));
  }
  __m256i out = _mm256_packus_epi16(DivideBy255Wide(lo), DivideBy255Wide(hi));
  if (OP == OP_ADD) out = _mm256_adds_epu8(dst, out);
  return out;
}

// The bilinear filter of eight samples from their texels and weights (0..255
// in 32-bit lanes), as 16-bit channels laid out as the unpacks leave them.
WIDE_CODE inline void Filter8(__m256i t0, __m256i t1, __m256i t2, __m256i t3, __m256i fx, __m256i fy, __m256i* lo,
                              __m256i* hi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
  const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
  const __m256i wxLo = _mm256_unpacklo_epi32(wx, wx), wxHi = _mm256_unpackhi_epi32(wx, wx);
  const __m256i wyLo = _mm256_unpacklo_epi32(wy, wy), wyHi = _mm256_unpackhi_epi32(wy, wy);
  const __m256i upLo = Lerp16(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(t1, zero), wxLo);
  const __m256i upHi = Lerp16(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(t1, zero), wxHi);
  const __m256i downLo = Lerp16(_mm256_unpacklo_epi8(t2, zero), _mm256_unpacklo_epi8(t3, zero), wxLo);
  const __m256i downHi = Lerp16(_mm256_unpackhi_epi8(t2, zero), _mm256_unpackhi_epi8(t3, zero), wxHi);
  *lo = Lerp16(upLo, downLo, wyLo);
  *hi = Lerp16(upHi, downHi, wyHi);
}

// One channel's weighted mean of four texels, rounded: floor((sum + half) / divisor),
// both whole numbers below 2^24 held exactly in floats. The quotient through the
// reciprocal is within one of it and corrected in integers.
template <int SHIFT>
WIDE_CODE inline __m256i WeighedMean8(__m256i t0, __m256i t1, __m256i t2, __m256i t3, __m256 w0, __m256 w1, __m256 w2,
                                      __m256 w3, __m256 half, __m256 reciprocal, __m256i divisor) {
  const __m256i low8 = _mm256_set1_epi32(0xFF);
  auto channel = [low8](__m256i t) WIDE_CODE {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(t, SHIFT), low8));
  };
  const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(channel(t0), w0), _mm256_mul_ps(channel(t1), w1)),
                                   _mm256_add_ps(_mm256_mul_ps(channel(t2), w2), _mm256_mul_ps(channel(t3), w3)));
  const __m256 dividend = _mm256_add_ps(sum, half);
  const __m256i whole = _mm256_cvttps_epi32(dividend);
  __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(dividend, reciprocal));
  __m256i product = _mm256_mullo_epi32(q, divisor);
  const __m256i over = _mm256_cmpgt_epi32(product, whole);
  q = _mm256_add_epi32(q, over);
  product = _mm256_sub_epi32(product, _mm256_and_si256(over, divisor));
  const __m256i notUnder = _mm256_cmpgt_epi32(_mm256_add_epi32(product, divisor), whole);
  return _mm256_add_epi32(_mm256_add_epi32(q, _mm256_set1_epi32(1)), notUnder);   // one more unless that overshoots
}

// Eight filtered samples of which some are partly keyed, over dst: lane for
// lane what PutFilteredMixed4 draws (the same float steps, so the same results).
template <PixelOp OP>
WIDE_CODE inline __m256i FilteredMixed8(__m256i t0, __m256i t1, __m256i t2, __m256i t3, __m256i fx, __m256i fy,
                                        __m256i dst, uint32_t value, __m256i keys) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i k0 = _mm256_cmpeq_epi32(t0, keys), k1 = _mm256_cmpeq_epi32(t1, keys);
  const __m256i k2 = _mm256_cmpeq_epi32(t2, keys), k3 = _mm256_cmpeq_epi32(t3, keys);
  const __m256i all = _mm256_and_si256(_mm256_and_si256(k0, k1), _mm256_and_si256(k2, k3));
  const __m256i any = _mm256_or_si256(_mm256_or_si256(k0, k1), _mm256_or_si256(k2, k3));
  __m256i plainLo, plainHi;
  Filter8(t0, t1, t2, t3, fx, fy, &plainLo, &plainHi);
  const __m256i plain = _mm256_packus_epi16(plainLo, plainHi);
  const __m256 fxf = _mm256_cvtepi32_ps(fx), fyf = _mm256_cvtepi32_ps(fy);
  const __m256 ifx = _mm256_sub_ps(_mm256_set1_ps(256.0f), fxf), ify = _mm256_sub_ps(_mm256_set1_ps(256.0f), fyf);
  const __m256 w0 = _mm256_andnot_ps(_mm256_castsi256_ps(k0), _mm256_mul_ps(ifx, ify));
  const __m256 w1 = _mm256_andnot_ps(_mm256_castsi256_ps(k1), _mm256_mul_ps(fxf, ify));
  const __m256 w2 = _mm256_andnot_ps(_mm256_castsi256_ps(k2), _mm256_mul_ps(ifx, fyf));
  const __m256 w3 = _mm256_andnot_ps(_mm256_castsi256_ps(k3), _mm256_mul_ps(fxf, fyf));
  const __m256 total = _mm256_add_ps(_mm256_add_ps(w0, w1), _mm256_add_ps(w2, w3));
  const __m256i totalWhole = _mm256_cvttps_epi32(total);
  const __m256 half = _mm256_cvtepi32_ps(_mm256_srli_epi32(totalWhole, 1));
  const __m256 divisor = _mm256_max_ps(total, _mm256_set1_ps(1.0f));   // a lane weighing nothing draws nothing
  const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), divisor);
  const __m256i divisorWhole = _mm256_cvttps_epi32(divisor);
  const __m256i weighed = _mm256_or_si256(
      _mm256_or_si256(
          _mm256_slli_epi32(WeighedMean8<16>(t0, t1, t2, t3, w0, w1, w2, w3, half, reciprocal, divisorWhole), 16),
          _mm256_slli_epi32(WeighedMean8<8>(t0, t1, t2, t3, w0, w1, w2, w3, half, reciprocal, divisorWhole), 8)),
      WeighedMean8<0>(t0, t1, t2, t3, w0, w1, w2, w3, half, reciprocal, divisorWhole));
  const __m256i coverage = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(totalWhole, 8), totalWhole), _mm256_set1_epi32(32768)), 16);
  const __m256i values = _mm256_set1_epi32(static_cast<int>(value));
  // floor((coverage * value + 127) / 255), exact below 2^16 as (x * 0x8081) >> 23
  const __m256i scaled = _mm256_srli_epi32(
      _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(coverage, values), _mm256_set1_epi32(127)),
                         _mm256_set1_epi32(0x8081)),
      23);
  const __m256i whole = _mm256_cmpeq_epi32(coverage, _mm256_set1_epi32(255));
  const __m256i covered = Select8(whole, values, scaled);
  const __m256i v = _mm256_andnot_si256(all, Select8(any, covered, values));
  const __m256i colour = Select8(any, weighed, plain);
  const __m256i vw = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
  const __m256i vLo = _mm256_unpacklo_epi32(vw, vw), vHi = _mm256_unpackhi_epi32(vw, vw);
  __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(colour, zero), vLo);
  __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(colour, zero), vHi);
  if (OP == OP_ADD) return _mm256_adds_epu8(dst, _mm256_packus_epi16(DivideBy255Wide(lo), DivideBy255Wide(hi)));
  const __m256i most = _mm256_set1_epi16(255);   // a copy is a mix at the coverage
  lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(most, vLo)));
  hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(most, vHi)));
  return _mm256_packus_epi16(DivideBy255Wide(lo), DivideBy255Wide(hi));
}

#endif

// A filtered row of a stretched draw as FilteredStretchRow draws it, eight
// pixels at a time where each reads two neighbouring columns.
template <PixelOp OP, bool KEYED>
WIDE_CODE void FilteredStretchRowWide(const Sampler& s, const uint32_t* top, const uint32_t* bottom,
                                      const FilteredColumns& c, size_t first, size_t last, uint32_t fy, uint32_t* d,
                                      uint32_t value) {
  const size_t from = std::max(first, c.pairsFrom), to = std::min(last, c.pairsTo);
  if (from >= to || to - from < 8) {
    FilteredStretchRow<OP, KEYED>(s, top, bottom, c, first, last, fy, d, value);
    return;
  }
  FilteredStretchRow<OP, KEYED>(s, top, bottom, c, first, from, fy, d, value);
  const __m256i rgb = _mm256_set1_epi32(0xFFFFFF), keys = _mm256_set1_epi32(static_cast<int>(s.key));
  const __m256i wy = _mm256_set1_epi32(static_cast<int>(fy));
  size_t i = from;
  for (; i + 8 <= to; i += 8) {
    const uint32_t* at = reinterpret_cast<const uint32_t*>(c.left + i);   // columns are never negative
    __m256i t0, t1, t2, t3;
    PairsOf8(top, at, &t0, &t1);
    PairsOf8(bottom, at, &t2, &t3);
    t0 = _mm256_and_si256(t0, rgb);
    t1 = _mm256_and_si256(t1, rgb);
    t2 = _mm256_and_si256(t2, rgb);
    t3 = _mm256_and_si256(t3, rgb);
    const __m256i wx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.weight + i));
    uint32_t* out = d + (i - first);
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    __m256i allKey = _mm256_setzero_si256();
    if (KEYED) {
      const __m256i k0 = _mm256_cmpeq_epi32(t0, keys), k1 = _mm256_cmpeq_epi32(t1, keys);
      const __m256i k2 = _mm256_cmpeq_epi32(t2, keys), k3 = _mm256_cmpeq_epi32(t3, keys);
      const __m256i any = _mm256_or_si256(_mm256_or_si256(k0, k1), _mm256_or_si256(k2, k3));
      allKey = _mm256_and_si256(_mm256_and_si256(k0, k1), _mm256_and_si256(k2, k3));
      const uint32_t anyBits = static_cast<uint32_t>(_mm256_movemask_epi8(any));
      const uint32_t allBits = static_cast<uint32_t>(_mm256_movemask_epi8(allKey));
      if (allBits == 0xFFFFFFFFu) continue;
      if (anyBits != allBits) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), FilteredMixed8<OP>(t0, t1, t2, t3, wx, wy, dst, value, keys));
        continue;
      }
    }
    __m256i lo, hi;
    Filter8(t0, t1, t2, t3, wx, wy, &lo, &hi);
    __m256i result = BlendWide<OP>(lo, hi, dst, value);
    if (KEYED) result = Select8(allKey, dst, result);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
  }
  FilteredStretchRow<OP, KEYED>(s, top, bottom, c, i, last, fy, d + (i - first), value);
}

// One row of a turned draw: the position in the picture of its first pixel
// (16.16 texels, every pixel's inside the picture), where it is drawn, and
// where the target's row ends in its store.
struct RowSpan {
  int64_t u, v;
  long count;
  uint32_t* out;
  const uint32_t* rowEnd;
};

// What the filtered spans of one turned draw share.
struct SpanSteps {
  int64_t stepU, stepV;
#if defined(__SSE2__)
  __m128i laneU, laneV;   // 0..3 steps: only used when four pixels fit, so they fit 32 bits
  __m128i strideLanes, lastPairX, lastPairY;
  bool strideFits;
#endif
};

SpanSteps MakeSpanSteps(const Sampler& s, int64_t stepU, int64_t stepV) {
  SpanSteps c{};
  c.stepU = stepU;
  c.stepV = stepV;
#if defined(__SSE2__)
  auto lanes = [](int64_t step) {
    return _mm_setr_epi32(0, static_cast<int>(static_cast<uint32_t>(step)), static_cast<int>(static_cast<uint32_t>(2 * step)),
                          static_cast<int>(static_cast<uint32_t>(3 * step)));
  };
  c.laneU = lanes(stepU);
  c.laneV = lanes(stepV);
  c.strideLanes = _mm_set1_epi32(static_cast<int>((1u << 16) | static_cast<uint32_t>(s.stride)));
  c.lastPairX = _mm_set1_epi32(s.width - 2);
  c.lastPairY = _mm_set1_epi32(s.height - 2);
  c.strideFits = s.stride < 32768 && s.width < 32768 && s.height < 32768;
#endif
  return c;
}

// A filtered span of a turned draw from its pixel k on, su and sv the sample
// position of its first pixel in 16.16 texels (every sample's top left texel
// at -1 .. size - 1 on each axis, as the span's narrowing leaves them): four
// pixels at a time, with the results of PutSample. Samples that reach past an
// edge read the edge texel twice, as Sample repeats it. A last group shorter
// than four is drawn whole when it fits before the row's end, then the pixels
// past the span are put back.
template <PixelOp OP, bool KEYED>
[[gnu::always_inline]] inline void FilteredGroups(const Sampler& s, const SpanSteps& c, int64_t su, int64_t sv, long k,
                                                  long count, uint32_t* d, uint32_t value, const uint32_t* rowEnd) {
  const int64_t stepU = c.stepU, stepV = c.stepV;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0xFFFFFF), low8 = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
  for (; k < count; k += 4) {
    const long lanes = std::min<long>(4, count - k);
    if (lanes < 4 && d + k + 4 > rowEnd) break;
    __m128i pu, pv;
    if (lanes == 4) {
      pu = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(su + k * stepU)), c.laneU);
      pv = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(sv + k * stepV)), c.laneV);
    } else {   // the last pixel stands in for the missing ones (built in registers, not through memory)
      const long k1 = k + std::min<long>(1, lanes - 1), k2 = k + lanes - 1;
      pu = _mm_setr_epi32(static_cast<int>(su + k * stepU), static_cast<int>(su + k1 * stepU),
                          static_cast<int>(su + k2 * stepU), static_cast<int>(su + k2 * stepU));
      pv = _mm_setr_epi32(static_cast<int>(sv + k * stepV), static_cast<int>(sv + k1 * stepV),
                          static_cast<int>(sv + k2 * stepV), static_cast<int>(sv + k2 * stepV));
    }
    __m128i x0 = _mm_srai_epi32(pu, 16), y0 = _mm_srai_epi32(pv, 16);
    // Samples whose texel pair reaches past an edge: the pair is read from the
    // edge inwards and the edge texel then stands for both.
    const __m128i left = _mm_cmpgt_epi32(zero, x0), right = _mm_cmpgt_epi32(x0, c.lastPairX);
    const __m128i above = _mm_cmpgt_epi32(zero, y0), below = _mm_cmpgt_epi32(y0, c.lastPairY);
    const bool edge = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(left, right), _mm_or_si128(above, below))) != 0;
    if (edge) {
      x0 = _mm_add_epi32(_mm_sub_epi32(x0, left), right);
      y0 = _mm_add_epi32(_mm_sub_epi32(y0, above), below);
    }
    size_t o0, o1, o2, o3;   // each pixel's top left texel, kept in registers
    if (c.strideFits) {
      // y0 * stride + x0 from 16-bit halves: y0 low, x0 high
      const __m128i offsets = _mm_madd_epi16(_mm_or_si128(_mm_slli_epi32(x0, 16), y0), c.strideLanes);
      o0 = static_cast<uint32_t>(_mm_cvtsi128_si32(offsets));
      o1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 0x55)));
      o2 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 0xAA)));
      o3 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 0xFF)));
    } else {
      alignas(16) int32_t xs[4], ys[4];   // a picture too large for 16-bit halves
      _mm_store_si128(reinterpret_cast<__m128i*>(xs), x0);
      _mm_store_si128(reinterpret_cast<__m128i*>(ys), y0);
      o0 = static_cast<size_t>(ys[0]) * s.stride + static_cast<size_t>(xs[0]);
      o1 = static_cast<size_t>(ys[1]) * s.stride + static_cast<size_t>(xs[1]);
      o2 = static_cast<size_t>(ys[2]) * s.stride + static_cast<size_t>(xs[2]);
      o3 = static_cast<size_t>(ys[3]) * s.stride + static_cast<size_t>(xs[3]);
    }
    const uint32_t* base = s.base;
    const __m128i upper01 = _mm_unpacklo_epi32(LoadPair(base + o0), LoadPair(base + o1));
    const __m128i upper23 = _mm_unpacklo_epi32(LoadPair(base + o2), LoadPair(base + o3));
    const __m128i lower01 = _mm_unpacklo_epi32(LoadPair(base + o0 + s.stride), LoadPair(base + o1 + s.stride));
    const __m128i lower23 = _mm_unpacklo_epi32(LoadPair(base + o2 + s.stride), LoadPair(base + o3 + s.stride));
    __m128i t0 = _mm_and_si128(_mm_unpacklo_epi64(upper01, upper23), rgb);
    __m128i t1 = _mm_and_si128(_mm_unpackhi_epi64(upper01, upper23), rgb);
    __m128i t2 = _mm_and_si128(_mm_unpacklo_epi64(lower01, lower23), rgb);
    __m128i t3 = _mm_and_si128(_mm_unpackhi_epi64(lower01, lower23), rgb);
    if (edge) {
      const __m128i r0 = t0, r2 = t2;
      t0 = Select4(right, t1, t0);
      t1 = Select4(left, r0, t1);
      t2 = Select4(right, t3, t2);
      t3 = Select4(left, r2, t3);
      const __m128i q0 = t0, q1 = t1;
      t0 = Select4(below, t2, t0);
      t1 = Select4(below, t3, t1);
      t2 = Select4(above, q0, t2);
      t3 = Select4(above, q1, t3);
    }
    __m128i wxLo, wxHi, wyLo, wyHi;
    const __m128i fx = _mm_and_si128(_mm_srli_epi32(pu, 8), low8), fy = _mm_and_si128(_mm_srli_epi32(pv, 8), low8);
    SpreadWeights(fx, &wxLo, &wxHi);
    SpreadWeights(fy, &wyLo, &wyHi);
    alignas(16) uint32_t before[4];
    if (lanes < 4) std::memcpy(before, d + k, sizeof before);
    if (!PutFiltered4<OP, KEYED>(t0, t1, t2, t3, wxLo, wxHi, wyLo, wyHi, d + k, value, s.key))
      PutFilteredMixed4<OP>(t0, t1, t2, t3, fx, fy, wxLo, wxHi, wyLo, wyHi, d + k, value, s.key);
    if (lanes < 4) std::memcpy(d + k + lanes, before + lanes, sizeof(uint32_t) * (4 - lanes));
  }
#else
  (void)rowEnd;
#endif
  for (; k < count; ++k)
    PutSample<OP, KEYED, true>(s, static_cast<int32_t>(su + k * stepU), static_cast<int32_t>(sv + k * stepV), d + k,
                               value);
}

// Whether pixel k of the row samples inside the picture.
inline bool SamplesInside(const Sampler& s, const RowSpan& r, const SpanSteps& c, long k) {
  const int64_t pu = r.u + k * c.stepU, pv = r.v + k * c.stepV;
  return pu >= 0 && pv >= 0 && pu < (static_cast<int64_t>(s.width) << 16) && pv < (static_cast<int64_t>(s.height) << 16);
}

// One row of a turned draw pixel by pixel (every step's position inside the picture).
template <PixelOp OP, bool KEYED, bool BILINEAR>
void RotateRowPlainly(const Sampler& s, const RowSpan& r, const SpanSteps& c, uint32_t value) {
  const int64_t limitU = static_cast<int64_t>(s.width) << 16, limitV = static_cast<int64_t>(s.height) << 16;
  int64_t u = r.u, v = r.v;
  uint32_t* d = r.out;
  for (long k = 0; k < r.count; ++k, u += c.stepU, v += c.stepV, ++d) {
    if (u < 0 || v < 0 || u >= limitU || v >= limitV) continue;   // a guard at the span's ends
    PutSample<OP, KEYED, BILINEAR>(s, static_cast<int32_t>(u - 32768), static_cast<int32_t>(v - 32768), d, value);
  }
}

// Whether the row can go through the filtered groups: positions run straight,
// so with both ends in the picture every step between is.
inline bool FiltersInGroups(const Sampler& s, const RowSpan& r, const SpanSteps& c) {
  return r.count > 0 && SamplesInside(s, r, c, 0) && SamplesInside(s, r, c, r.count - 1);
}

// The rows of a turned draw.
template <PixelOp OP, bool KEYED, bool BILINEAR>
void RotateRows(const Sampler& s, const RowSpan* rows, size_t count, int64_t stepU, int64_t stepV, uint32_t value) {
  const SpanSteps c = MakeSpanSteps(s, stepU, stepV);
  const bool grouped = BILINEAR && !ReferenceDrawing && s.width >= 2 && s.height >= 2;
  for (size_t i = 0; i < count; ++i) {
    const RowSpan& r = rows[i];
    if (i + 1 < count) PrefetchBox(rows[i + 1].out, 0, static_cast<int>(rows[i + 1].count), 1);
    if (grouped && FiltersInGroups(s, r, c)) {
      FilteredGroups<OP, KEYED>(s, c, r.u - 32768, r.v - 32768, 0, r.count, r.out, value, r.rowEnd);
    } else {
      RotateRowPlainly<OP, KEYED, BILINEAR>(s, r, c, value);
    }
  }
}

#if defined(GAME_WIDE_VECTORS)
// The filtered rows of a turned draw eight pixels at a time (AVX2) as far as
// whole groups of eight go, the rest as RotateRows draws them.
template <PixelOp OP, bool KEYED>
WIDE_CODE void RotateRowsWide(const Sampler& s, const RowSpan* rows, size_t count, int64_t stepU, int64_t stepV,
                              uint32_t value) {
  const SpanSteps c = MakeSpanSteps(s, stepU, stepV);
  // Seven steps fit 32 bits when eight pixels fit in the picture.
  const __m256i laneU = StepLanes8(stepU), laneV = StepLanes8(stepV);
  const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0xFFFFFF), low8 = _mm256_set1_epi32(0xFF);
  const __m256i lastPairX = _mm256_set1_epi32(s.width - 2), lastPairY = _mm256_set1_epi32(s.height - 2);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(s.stride));
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(s.key));
  const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i stepU32 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(stepU)));
  const __m256i stepV32 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(stepV)));
  for (size_t i = 0; i < count; ++i) {
    const RowSpan& r = rows[i];
    if (i + 1 < count) PrefetchBox(rows[i + 1].out, 0, static_cast<int>(rows[i + 1].count), 1);
    if (!FiltersInGroups(s, r, c)) {
      RotateRowPlainly<OP, KEYED, true>(s, r, c, value);
      continue;
    }
    const int64_t su = r.u - 32768, sv = r.v - 32768;
    uint32_t* const d = r.out;
    long k = 0;
    for (; k < r.count; k += 8) {
      // A last group shorter than eight goes whole when the row reaches that far:
      // its last pixel stands in for the missing ones, whose lanes are kept.
      const long lanes = std::min<long>(8, r.count - k);
      if (lanes < 8 && d + k + 8 > r.rowEnd) break;
      __m256i pu, pv, past = zero;
      if (lanes == 8) {
        pu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(su + k * stepU)), laneU);
        pv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sv + k * stepV)), laneV);
      } else {   // steps of pixels inside the picture fit 32 bits; one pixel alone takes none
        const __m256i last = _mm256_set1_epi32(static_cast<int>(lanes - 1));
        const __m256i index = _mm256_min_epi32(laneIndex, last);
        past = _mm256_cmpgt_epi32(laneIndex, last);
        pu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(su + k * stepU)), _mm256_mullo_epi32(index, stepU32));
        pv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sv + k * stepV)), _mm256_mullo_epi32(index, stepV32));
      }
      __m256i x0 = _mm256_srai_epi32(pu, 16), y0 = _mm256_srai_epi32(pv, 16);
      const __m256i left = _mm256_cmpgt_epi32(zero, x0), right = _mm256_cmpgt_epi32(x0, lastPairX);
      const __m256i above = _mm256_cmpgt_epi32(zero, y0), below = _mm256_cmpgt_epi32(y0, lastPairY);
      const __m256i edges = _mm256_or_si256(_mm256_or_si256(left, right), _mm256_or_si256(above, below));
      const bool edge = !_mm256_testz_si256(edges, edges);
      if (edge) {
        x0 = _mm256_add_epi32(_mm256_sub_epi32(x0, left), right);
        y0 = _mm256_add_epi32(_mm256_sub_epi32(y0, above), below);
      }
      // Offsets below 4096 * 4096 + 4096: 32 bits hold them. Each pixel's texel
      // pairs in two loads (gathers are slower here).
      alignas(32) uint32_t at[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(y0, stride), x0));
      __m256i t0, t1, t2, t3;
      PairsOf8(s.base, at, &t0, &t1);
      PairsOf8(s.base + s.stride, at, &t2, &t3);
      t0 = _mm256_and_si256(t0, rgb);
      t1 = _mm256_and_si256(t1, rgb);
      t2 = _mm256_and_si256(t2, rgb);
      t3 = _mm256_and_si256(t3, rgb);
      if (edge) {
        const __m256i r0 = t0, r2 = t2;
        t0 = Select8(right, t1, t0);
        t1 = Select8(left, r0, t1);
        t2 = Select8(right, t3, t2);
        t3 = Select8(left, r2, t3);
        const __m256i q0 = t0, q1 = t1;
        t0 = Select8(below, t2, t0);
        t1 = Select8(below, t3, t1);
        t2 = Select8(above, q0, t2);
        t3 = Select8(above, q1, t3);
      }
      const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(pu, 8), low8);
      const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(pv, 8), low8);
      __m256i allKey = zero;
      if (KEYED) {
        const __m256i k0 = _mm256_cmpeq_epi32(t0, keys), k1 = _mm256_cmpeq_epi32(t1, keys);
        const __m256i k2 = _mm256_cmpeq_epi32(t2, keys), k3 = _mm256_cmpeq_epi32(t3, keys);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(k0, k1), _mm256_or_si256(k2, k3));
        allKey = _mm256_and_si256(_mm256_and_si256(k0, k1), _mm256_and_si256(k2, k3));
        const uint32_t anyBits = static_cast<uint32_t>(_mm256_movemask_epi8(any));
        const uint32_t allBits = static_cast<uint32_t>(_mm256_movemask_epi8(allKey));
        if (allBits == 0xFFFFFFFFu) continue;
        if (anyBits != allBits) {   // partly keyed samples; a short last group keeps its lanes past the row
          const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k),
                              Select8(past, dst, FilteredMixed8<OP>(t0, t1, t2, t3, fx, fy, dst, value, keys)));
          continue;
        }
      }
      __m256i lo, hi;
      Filter8(t0, t1, t2, t3, fx, fy, &lo, &hi);
      uint32_t* out = d + k;
      const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
      __m256i result = BlendWide<OP>(lo, hi, dst, value);
      if (KEYED) result = Select8(allKey, dst, result);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Select8(past, dst, result));
    }
    FilteredGroups<OP, KEYED>(s, c, su, sv, k, r.count, d, value, r.rowEnd);
  }
}
#endif

using StretchRowFunction = void (*)(const Sampler&, const int32_t*, size_t, int32_t, uint32_t*, uint32_t);
template <PixelOp OP>
StretchRowFunction PickStretchRow(const Sampler& s) {
  if (s.keyed) return s.bilinear ? StretchRow<OP, true, true> : StretchRow<OP, true, false>;
  return s.bilinear ? StretchRow<OP, false, true> : StretchRow<OP, false, false>;
}

StretchRowFunction PickStretchRow(const Sampler& s, PixelOp op) {
  if (op == OP_ALPHA) return PickStretchRow<OP_ALPHA>(s);
  if (op == OP_ADD) return PickStretchRow<OP_ADD>(s);
  return PickStretchRow<OP_COPY>(s);
}

using RotateRowsFunction = void (*)(const Sampler&, const RowSpan*, size_t, int64_t, int64_t, uint32_t);

template <PixelOp OP>
RotateRowsFunction PickRotateRows(const Sampler& s) {
#if defined(GAME_WIDE_VECTORS)
  if (s.bilinear && WideVectors && !ReferenceDrawing && s.width >= 2 && s.height >= 2)
    return s.keyed ? RotateRowsWide<OP, true> : RotateRowsWide<OP, false>;
#endif
  if (s.keyed) return s.bilinear ? RotateRows<OP, true, true> : RotateRows<OP, true, false>;
  return s.bilinear ? RotateRows<OP, false, true> : RotateRows<OP, false, false>;
}

RotateRowsFunction PickRotateRows(const Sampler& s, PixelOp op) {
  if (op == OP_ALPHA) return PickRotateRows<OP_ALPHA>(s);
  if (op == OP_ADD) return PickRotateRows<OP_ADD>(s);
  return PickRotateRows<OP_COPY>(s);
}

// ---- The pixel-exact copy of a rectangle -----------------------------------------

#if defined(__SSE2__)
#if defined(GAME_WIDE_VECTORS)
// Eight pixels at a time (AVX2), with exactly the results of MixAlpha and
// MixAdd; returns how many pixels of the row it did. Only for a source and a
// target that do not overlap.
template <PixelOp OP, bool KEYED, int STEP>
WIDE_CODE int BlitRowWide8(const uint32_t* s, uint32_t* d, int count, uint32_t value, uint32_t key) {
  const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0xFFFFFF);
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i src = STEP == 1 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i))
                            : _mm256_permutevar8x32_epi32(
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - i - 7)), reverse);
    src = _mm256_and_si256(src, rgb);
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i out =
        OP == OP_COPY ? src : BlendWide<OP>(_mm256_unpacklo_epi8(src, zero), _mm256_unpackhi_epi8(src, zero), dst, value);
    if (KEYED) out = Select8(_mm256_cmpeq_epi32(src, keys), dst, out);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  return i;
}
#endif

// Four pixels at a time from pixel i on, with exactly the results of MixAlpha
// and MixAdd. Returns how many pixels of the row are done; the rest are left to
// the caller.
template <PixelOp OP, bool KEYED, int STEP>
int BlitRowWide(const uint32_t* s, uint32_t* d, int count, uint32_t value, uint32_t key, int i = 0) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  const __m128i iv = _mm_set1_epi16(static_cast<short>(255 - value));
  const __m128i rgb = _mm_set1_epi32(0xFFFFFF);
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  for (; i + 4 <= count; i += 4) {
    __m128i src = STEP == 1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))
                            : _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3)), 0x1B);
    src = _mm_and_si128(src, rgb);
    __m128i isKey = _mm_setzero_si128();
    if (KEYED) isKey = _mm_cmpeq_epi32(src, keys);
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i out;
    if (OP == OP_COPY) {
      out = src;
    } else {
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), v);
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), v);
      if (OP == OP_ALPHA) {
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), iv));
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iv));
      }
      out = _mm_packus_epi16(DivideBy255(lo), DivideBy255(hi));
      if (OP == OP_ADD) out = _mm_adds_epu8(dst, out);
    }
    if (KEYED) {
      out = _mm_or_si128(_mm_and_si128(isKey, dst), _mm_andnot_si128(isKey, out));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  return i;
}
#endif

template <PixelOp OP, bool KEYED, int STEP>
void BlitRows(const Graphic& src, int srcX, int srcY, Graphic& dst, int dstX, int dstY, int count, int rows,
              uint32_t value) {
  const uint32_t key = src.key;
  for (int j = 0; j < rows; ++j) {
    const uint32_t* s = PixelAt(src, srcX, srcY + j);
    uint32_t* d = PixelAt(dst, dstX, dstY + j);
    if (OP == OP_COPY && !KEYED && STEP == 1) {
      std::memmove(d, s, sizeof(uint32_t) * count);   // a graphic may be drawn onto itself
      continue;
    }
    int i = 0;
#if defined(__SSE2__)
    if (!ReferenceDrawing) i = BlitRowWide<OP, KEYED, STEP>(s, d, count, value, key);
#endif
    // Without branches on the key, so the loop stays fast over ragged sprite edges.
    for (; i < count; ++i) {
      uint32_t c = s[i * STEP] & 0xFFFFFF;
      uint32_t old = d[i];
      uint32_t mixed = OP == OP_COPY ? c : OP == OP_ALPHA ? MixAlpha(c, old, value) : MixAdd(c, old, value);
      d[i] = KEYED && c == key ? old : mixed;
    }
  }
}

// Where a run may read and write past its ends: the source and target stores.
struct RunBounds {
  const uint32_t* sourceBegin;
  const uint32_t* sourceEnd;
  const uint32_t* targetEnd;
};

// A run of pixels under the blend, keyed or with none of the key among them.
// The last one to three pixels go as a group of four too when the stores reach
// that far: the pixels past the run are put back as they were.
template <PixelOp OP, bool KEYED, int STEP>
inline void BlendRun(const uint32_t* s, uint32_t* d, int count, uint32_t value, uint32_t key, const RunBounds& bounds) {
  if (OP == OP_COPY && !KEYED && STEP == 1) {
    std::memmove(d, s, sizeof(uint32_t) * count);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
#if defined(GAME_WIDE_VECTORS)
  if (WideVectors && count >= 8) i = BlitRowWide8<OP, KEYED, STEP>(s, d, count, value, key);
#endif
  i = BlitRowWide<OP, KEYED, STEP>(s, d, count, value, key, i);
  const int rest = count - i;
  const bool sourceReaches = STEP == 1 ? s + i + 4 <= bounds.sourceEnd : s - i - 3 >= bounds.sourceBegin;
  if (rest > 0 && sourceReaches && d + i + 4 <= bounds.targetEnd) {
    alignas(16) uint32_t before[4];
    std::memcpy(before, d + i, sizeof before);
    BlitRowWide<OP, KEYED, STEP>(s + i * STEP, d + i, 4, value, key);
    std::memcpy(d + i + rest, before + rest, sizeof(uint32_t) * (4 - rest));
    return;
  }
#else
  (void)bounds;
#endif
  for (; i < count; ++i) {
    uint32_t c = s[i * STEP] & 0xFFFFFF;
    uint32_t mixed = OP == OP_COPY ? c : OP == OP_ALPHA ? MixAlpha(c, d[i], value) : MixAdd(c, d[i], value);
    d[i] = KEYED && c == key ? d[i] : mixed;
  }
}

// Keyed rows through the picture's key runs: the key at the start of a row is
// stepped over; a narrow rest is drawn whole with the key masked (no branch on
// each run), a wide one run by run, the runs of the key stepped over. Turned
// rows read the runs to the left.
template <PixelOp OP, int STEP>
void BlitRowsByRuns(const Graphic& src, int srcX, int srcY, Graphic& dst, int dstX, int dstY, int count, int rows,
                    uint32_t value) {
  const int16_t* const runs = (STEP == 1 ? src.store->runsRight : src.store->runsLeft).data();
  const uint32_t* const sourcePixels = src.store->pixels.data();
  const RunBounds bounds{sourcePixels, sourcePixels + src.store->pixels.size(),
                         dst.store->pixels.data() + dst.store->pixels.size()};
  // Pointers and strides held here: the stores written below cannot move them.
  const uint32_t* s = PixelAt(src, srcX, srcY);
  uint32_t* d = PixelAt(dst, dstX, dstY);
  const size_t sourceStride = static_cast<size_t>(src.store->width), targetStride = static_cast<size_t>(dst.store->width);
  const uint32_t key = src.key;
  for (int j = 0; j < rows; ++j, s += sourceStride, d += targetStride) {
    const int16_t* r = runs + (s - sourcePixels);
    const int lead = r[0] < 0 ? -r[0] : 0;
    if (lead >= count) continue;
    if (count - lead <= 64) {
      BlendRun<OP, true, STEP>(s + lead * STEP, d + lead, count - lead, value, key, bounds);
      continue;
    }
    for (int i = lead; i < count;) {
      int run = r[i * STEP];
      if (run < 0) {
        i -= run;
        continue;
      }
      int length = std::min(run, count - i);
      BlendRun<OP, false, STEP>(s + i * STEP, d + i, length, value, 0, bounds);
      i += length;
    }
  }
}

#if defined(GAME_WIDE_VECTORS)
// Eight pixels from s (run from its right end when STEP is -1) over d under the
// blend, with exactly the results of MixAlpha and MixAdd; lanes set in keep
// (and keyed ones) are left as they were.
template <PixelOp OP, bool KEYED, int STEP>
WIDE_CODE inline void BlendGroup8(const uint32_t* s, uint32_t* d, uint32_t value, __m256i keys, __m256i keep) {
  const __m256i zero = _mm256_setzero_si256(), rgb = _mm256_set1_epi32(0xFFFFFF);
  __m256i src = STEP == 1 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s))
                          : _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - 7)),
                                                        _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  src = _mm256_and_si256(src, rgb);
  const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  __m256i out =
      OP == OP_COPY ? src : BlendWide<OP>(_mm256_unpacklo_epi8(src, zero), _mm256_unpackhi_epi8(src, zero), dst, value);
  if (KEYED) keep = _mm256_or_si256(keep, _mm256_cmpeq_epi32(src, keys));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Select8(keep, dst, out));
}

// A run as BlendRun draws it, eight pixels at a time; a last group shorter than
// eight goes whole, its lanes past the run kept, when both stores reach that far.
template <PixelOp OP, bool KEYED, int STEP>
WIDE_CODE inline void BlendRunWide(const uint32_t* s, uint32_t* d, int count, uint32_t value, uint32_t key,
                                   const RunBounds& bounds) {
  if (OP == OP_COPY && !KEYED && STEP == 1) {
    std::memmove(d, s, sizeof(uint32_t) * count);
    return;
  }
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key)), none = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) BlendGroup8<OP, KEYED, STEP>(s + i * STEP, d + i, value, keys, none);
  const int rest = count - i;
  if (rest == 0) return;
  const bool sourceReaches = STEP == 1 ? s + i + 8 <= bounds.sourceEnd : s - i - 7 >= bounds.sourceBegin;
  if (sourceReaches && d + i + 8 <= bounds.targetEnd) {
    const __m256i past = _mm256_cmpgt_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(rest - 1));
    BlendGroup8<OP, KEYED, STEP>(s + i * STEP, d + i, value, keys, past);
    return;
  }
  for (; i < count; ++i) {
    uint32_t c = s[i * STEP] & 0xFFFFFF;
    uint32_t mixed = OP == OP_COPY ? c : OP == OP_ALPHA ? MixAlpha(c, d[i], value) : MixAdd(c, d[i], value);
    d[i] = KEYED && c == key ? d[i] : mixed;
  }
}

// BlitRowsByRuns with every row in AVX2 code, nothing called per row.
template <PixelOp OP, int STEP>
WIDE_CODE void BlitRowsByRunsWide(const Graphic& src, int srcX, int srcY, Graphic& dst, int dstX, int dstY, int count,
                                  int rows, uint32_t value) {
  const int16_t* const runs = (STEP == 1 ? src.store->runsRight : src.store->runsLeft).data();
  const uint32_t* const sourcePixels = src.store->pixels.data();
  const RunBounds bounds{sourcePixels, sourcePixels + src.store->pixels.size(),
                         dst.store->pixels.data() + dst.store->pixels.size()};
  const uint32_t* s = PixelAt(src, srcX, srcY);
  uint32_t* d = PixelAt(dst, dstX, dstY);
  const size_t sourceStride = static_cast<size_t>(src.store->width), targetStride = static_cast<size_t>(dst.store->width);
  const uint32_t key = src.key;
  for (int j = 0; j < rows; ++j, s += sourceStride, d += targetStride) {
    const int16_t* r = runs + (s - sourcePixels);
    const int lead = r[0] < 0 ? -r[0] : 0;
    if (lead >= count) continue;
    if (count - lead <= 64) {
      BlendRunWide<OP, true, STEP>(s + lead * STEP, d + lead, count - lead, value, key, bounds);
      continue;
    }
    for (int i = lead; i < count;) {
      int run = r[i * STEP];
      if (run < 0) {
        i -= run;
        continue;
      }
      int length = std::min(run, count - i);
      BlendRunWide<OP, false, STEP>(s + i * STEP, d + i, length, value, 0, bounds);
      i += length;
    }
  }
}
#endif

template <PixelOp OP, bool KEYED>
void BlitRowsStepping(const Graphic& src, int srcX, int srcY, int step, Graphic& dst, int dstX, int dstY,
                      int count, int rows, uint32_t value) {
  if (step == 1) {
    BlitRows<OP, KEYED, 1>(src, srcX, srcY, dst, dstX, dstY, count, rows, value);
  } else {
    BlitRows<OP, KEYED, -1>(src, srcX, srcY, dst, dstX, dstY, count, rows, value);
  }
}

// The source rectangle (srcX, srcY, w, h) of the graphic at (x, y), unscaled;
// turned means mirrored left to right. The rectangle is clipped to the picture
// and to the draw target, so it never reads or writes outside either.
void BlitRect(const Graphic& src, int x, int y, int srcX, int srcY, int w, int h, bool keyed, bool turn) {
  uint32_t value;
  PixelOp op = CurrentPixelOp(&value);
  if (op == OP_SKIP || w <= 0 || h <= 0) return;
  Graphic& dst = CurrentTarget();
  // Columns i of the box show source column srcX + i, or srcX + w - 1 - i when turned.
  long iBegin, iEnd;
  if (!turn) {
    iBegin = std::max<long>(0, -static_cast<long>(srcX));
    iEnd = std::min<long>(w, static_cast<long>(src.width) - srcX);
  } else {
    iBegin = std::max<long>(0, static_cast<long>(srcX) + w - src.width);
    iEnd = std::min<long>(w, static_cast<long>(srcX) + w);
  }
  iBegin = std::max<long>(iBegin, -static_cast<long>(x));
  iEnd = std::min<long>(iEnd, static_cast<long>(dst.width) - x);
  long jBegin = std::max<long>({0, -static_cast<long>(srcY), -static_cast<long>(y)});
  long jEnd = std::min<long>({static_cast<long>(h), static_cast<long>(src.height) - srcY,
                              static_cast<long>(dst.height) - y});
  if (iBegin >= iEnd || jBegin >= jEnd) return;
  int count = static_cast<int>(iEnd - iBegin);
  int rows = static_cast<int>(jEnd - jBegin);
  int firstSrcX = static_cast<int>(turn ? static_cast<long>(srcX) + w - 1 - iBegin : srcX + iBegin);
  int step = turn ? -1 : 1;
  int sy = srcY + static_cast<int>(jBegin);
  int dx = x + static_cast<int>(iBegin);
  int dy = y + static_cast<int>(jBegin);
  DrawnPixels += static_cast<uint64_t>(count) * rows;
  // A sprite's rows lie far apart in its sheet and in the target: ask for them
  // all at once rather than waiting for each row in turn.
  const bool byRuns = keyed && src.store != dst.store && HasKeyRuns(src);
  if (!ReferenceDrawing && static_cast<long>(count) * rows <= 128 * 128) {
    const int firstColumn = turn ? firstSrcX - count + 1 : firstSrcX;
    PrefetchBox(PixelAt(src, firstColumn, sy), src.store->width, count, rows);
    PrefetchBox(PixelAt(dst, dx, dy), dst.store->width, count, rows);
    if (byRuns) {
      const std::vector<int16_t>& runs = turn ? src.store->runsLeft : src.store->runsRight;
      PrefetchRuns(runs.data() + (PixelAt(src, firstColumn, sy) - src.store->pixels.data()), src.store->width,
                   count, rows);
    }
  }
  // Keyed from another store whose pixels have settled: by its key runs.
  if (byRuns) {
#if defined(GAME_WIDE_VECTORS)
    if (WideVectors) {
      if (step == 1) {
        if (op == OP_COPY) BlitRowsByRunsWide<OP_COPY, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
        if (op == OP_ALPHA) BlitRowsByRunsWide<OP_ALPHA, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
        if (op == OP_ADD) BlitRowsByRunsWide<OP_ADD, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      } else {
        if (op == OP_COPY) BlitRowsByRunsWide<OP_COPY, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
        if (op == OP_ALPHA) BlitRowsByRunsWide<OP_ALPHA, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
        if (op == OP_ADD) BlitRowsByRunsWide<OP_ADD, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      }
      return;
    }
#endif
    if (step == 1) {
      if (op == OP_COPY) BlitRowsByRuns<OP_COPY, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      if (op == OP_ALPHA) BlitRowsByRuns<OP_ALPHA, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      if (op == OP_ADD) BlitRowsByRuns<OP_ADD, 1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
    } else {
      if (op == OP_COPY) BlitRowsByRuns<OP_COPY, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      if (op == OP_ALPHA) BlitRowsByRuns<OP_ALPHA, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
      if (op == OP_ADD) BlitRowsByRuns<OP_ADD, -1>(src, firstSrcX, sy, dst, dx, dy, count, rows, value);
    }
    return;
  }
  if (keyed) {
    if (op == OP_COPY) BlitRowsStepping<OP_COPY, true>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
    if (op == OP_ALPHA) BlitRowsStepping<OP_ALPHA, true>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
    if (op == OP_ADD) BlitRowsStepping<OP_ADD, true>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
  } else {
    if (op == OP_COPY) BlitRowsStepping<OP_COPY, false>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
    if (op == OP_ALPHA) BlitRowsStepping<OP_ALPHA, false>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
    if (op == OP_ADD) BlitRowsStepping<OP_ADD, false>(src, firstSrcX, sy, step, dst, dx, dy, count, rows, value);
  }
}

// A solid colour over a clipped box of the target, under the current blend.
void FillBox(long x1, long y1, long x2, long y2, uint32_t colour) {
  uint32_t value;
  PixelOp op = CurrentPixelOp(&value);
  if (op == OP_SKIP) return;
  Graphic& dst = CurrentTarget();
  x1 = std::max<long>(x1, 0);
  y1 = std::max<long>(y1, 0);
  x2 = std::min<long>(x2, dst.width);
  y2 = std::min<long>(y2, dst.height);
  if (x1 >= x2 || y1 >= y2) return;
  colour &= 0xFFFFFF;
  int count = static_cast<int>(x2 - x1);
  DrawnPixels += static_cast<uint64_t>(count) * (y2 - y1);
#if defined(__SSE2__)
  // A row of the colour, so translucent boxes (a dimmed screen) go four pixels at a time.
  static std::vector<uint32_t> colourRow;
  if (op != OP_COPY) colourRow.assign(static_cast<size_t>(count), colour);
#endif
  for (long y = y1; y < y2; ++y) {
    uint32_t* d = PixelAt(dst, static_cast<int>(x1), static_cast<int>(y));
    int i = 0;
    if (op == OP_COPY) {
      std::fill(d, d + count, colour);
      continue;
    }
#if defined(__SSE2__)
    if (op == OP_ALPHA) i = BlitRowWide<OP_ALPHA, false, 1>(colourRow.data(), d, count, value, 0);
    if (op == OP_ADD) i = BlitRowWide<OP_ADD, false, 1>(colourRow.data(), d, count, value, 0);
#endif
    for (; i < count; ++i) d[i] = op == OP_ALPHA ? MixAlpha(colour, d[i], value) : MixAdd(colour, d[i], value);
  }
}

}  // namespace

// ---- Shared with the rest of the platform -----------------------------------------

const uint32_t* GetBackBufferPixels() {
  EnsureBackBuffer();
  return BackBuffer->pixels.data();
}

int GetScalingFilter() { return ScalingFilter; }

uint64_t GetDrawnPixelCount() { return DrawnPixels; }

void UseReferenceDrawing(bool on) { ReferenceDrawing = on; }

bool WideVectorsInUse() { return WideVectors; }

bool UseWideVectors(bool on) {
  WideVectors = on && ProcessorWideVectors;
  return ProcessorWideVectors;
}

void ResetGraphics() {
  Graphics.clear();
  TransparentKey = 0x000000;
  BlendModeNow = BLEND_NONE;
  BlendValueNow = 255;
  EnsureBackBuffer();
  std::fill(BackBuffer->pixels.begin(), BackBuffer->pixels.end(), 0u);
  PointTargetAtBackBuffer();
}

void DrawColourMask(int x, int y, const uint8_t* mask, int width, int height, uint32_t colour) {
  uint32_t value;
  PixelOp op = CurrentPixelOp(&value);
  if (op == OP_SKIP || mask == nullptr) return;
  Graphic& dst = CurrentTarget();
  colour &= 0xFFFFFF;
  int iBegin = std::max(0, -x), iEnd = std::min(width, dst.width - x);
  int jBegin = std::max(0, -y), jEnd = std::min(height, dst.height - y);
  if (iBegin < iEnd && jBegin < jEnd) DrawnPixels += static_cast<uint64_t>(iEnd - iBegin) * (jEnd - jBegin);
  for (int j = jBegin; j < jEnd; ++j) {
    const uint8_t* m = mask + static_cast<size_t>(j) * width;
    uint32_t* d = PixelAt(dst, x, y + j);
    for (int i = iBegin; i < iEnd; ++i) {
      if (m[i] == 0) continue;
      if (op == OP_COPY) {
        d[i] = colour;
      } else if (op == OP_ALPHA) {
        d[i] = MixAlpha(colour, d[i], value);
      } else {
        d[i] = MixAdd(colour, d[i], value);
      }
    }
  }
}

void ReadDrawTargetPixels(uint32_t* out640x480) {
  if (out640x480 == nullptr) return;
  std::fill(out640x480, out640x480 + SCREEN_WIDTH * SCREEN_HEIGHT, 0u);
  const Graphic& t = CurrentTarget();
  int w = std::min(t.width, SCREEN_WIDTH), h = std::min(t.height, SCREEN_HEIGHT);
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = PixelAt(t, 0, y);
    for (int x = 0; x < w; ++x) out640x480[y * SCREEN_WIDTH + x] = s[x] & 0xFFFFFF;
  }
}

// ---- Graphics -------------------------------------------------------------------------

void SetScalingFilter(int bilinear) { ScalingFilter = bilinear != 0 ? 1 : 0; }

void SetTransparentColor(int r, int g, int b) { TransparentKey = MakeColorValue(r, g, b); }

unsigned MakeColorValue(int r, int g, int b) {
  return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) |
         (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) | static_cast<unsigned>(std::clamp(b, 0, 255));
}

namespace {

bool IsDrawableSize(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= GRAPHIC_SIZE_LIMIT && height <= GRAPHIC_SIZE_LIMIT;
}

// The size a BMP header claims, read before anything is decoded, so that a
// small file cannot make the decoder ask for gigabytes; the stream is left at
// its start. False for anything that is not a BMP header.
bool ReadBmpHeaderSize(SDL_RWops* stream, int64_t* width, int64_t* height) {
  uint8_t header[26];
  bool read = SDL_RWread(stream, header, 1, sizeof header) == sizeof header;
  if (SDL_RWseek(stream, 0, RW_SEEK_SET) != 0 || !read || header[0] != 'B' || header[1] != 'M') return false;
  auto u16 = [&](int at) { return static_cast<uint32_t>(header[at] | header[at + 1] << 8); };
  auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  uint32_t infoSize = u32(14);
  if (infoSize == 12) {   // the old core header: 16-bit sizes
    *width = u16(18);
    *height = u16(20);
    return true;
  }
  if (infoSize < 16) return false;
  *width = static_cast<int32_t>(u32(18));
  *height = static_cast<int32_t>(u32(22));
  if (*height < 0) *height = -*height;   // rows stored top down
  return true;
}

}  // namespace

int LoadGraphicFile(const char* path) {
  if (path == nullptr) return -1;
  SDL_RWops* stream = OpenStreamThroughFileTable(path);
  if (stream == nullptr) return -1;
  int64_t claimedWidth = 0, claimedHeight = 0;
  if (!ReadBmpHeaderSize(stream, &claimedWidth, &claimedHeight) || !IsDrawableSize(claimedWidth, claimedHeight)) {
    SDL_RWclose(stream);
    return -1;
  }
  SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
  if (loaded == nullptr) return -1;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return -1;
  if (!IsDrawableSize(rgb->w, rgb->h) || SDL_LockSurface(rgb) != 0) {
    SDL_FreeSurface(rgb);
    return -1;
  }
  auto store = MakeStore(rgb->w, rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                            static_cast<size_t>(y) * rgb->pitch);
    uint32_t* out = store->pixels.data() + static_cast<size_t>(y) * rgb->w;
    for (int x = 0; x < rgb->w; ++x) out[x] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(rgb);
  int w = rgb->w, h = rgb->h;
  SDL_FreeSurface(rgb);
  return AddGraphic(Graphic{store, 0, 0, w, h, TransparentKey});
}

int CreateEmptyGraphic(int width, int height) {
  if (!IsDrawableSize(width, height)) return -1;
  return AddGraphic(Graphic{MakeStore(width, height), 0, 0, width, height, TransparentKey});
}

// The rectangle is kept inside the parent; one that lies wholly outside makes nothing.
int MakeSubGraphic(int x, int y, int width, int height, int parent) {
  const Graphic* p = FindGraphic(parent);
  if (p == nullptr) return -1;
  long x1 = std::max<long>(x, 0), y1 = std::max<long>(y, 0);
  long x2 = std::min<long>(static_cast<long>(x) + width, p->width);
  long y2 = std::min<long>(static_cast<long>(y) + height, p->height);
  if (x1 >= x2 || y1 >= y2) return -1;
  Graphic sub{p->store, p->left + static_cast<int>(x1), p->top + static_cast<int>(y1),
              static_cast<int>(x2 - x1), static_cast<int>(y2 - y1), p->key};
  return AddGraphic(sub);
}

void DeleteGraphic(int handle) {
  if (Graphics.erase(handle) != 0 && handle == DrawTargetHandle) PointTargetAtBackBuffer();
}

void DeleteAllGraphics() {
  Graphics.clear();
  PointTargetAtBackBuffer();
}

int GetGraphicSize(int handle, int* width, int* height) {
  const Graphic* g = FindGraphic(handle);
  if (g == nullptr) return -1;
  if (width != nullptr) *width = g->width;
  if (height != nullptr) *height = g->height;
  return 0;
}

// The box (x1, y1)-(x2, y2) of the draw target, as drawn so far, into the graphic's top left.
void CopyScreenToGraphic(int x1, int y1, int x2, int y2, int handle) {
  const Graphic* g = FindGraphic(handle);
  if (g == nullptr) return;
  const Graphic& src = CurrentTarget();
  long sx1 = std::max<long>(x1, 0), sy1 = std::max<long>(y1, 0);
  long sx2 = std::min<long>(x2, src.width), sy2 = std::min<long>(y2, src.height);
  long dx = sx1 - x1, dy = sy1 - y1;
  sx2 = std::min<long>(sx2, sx1 + g->width - dx);
  sy2 = std::min<long>(sy2, sy1 + g->height - dy);
  if (sx1 >= sx2 || sy1 >= sy2) return;
  int w = static_cast<int>(sx2 - sx1), h = static_cast<int>(sy2 - sy1);
  // Through a copy, since the graphic may share pixels with the draw target.
  ++g->store->version;
  std::vector<uint32_t> copy(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    std::memcpy(&copy[static_cast<size_t>(j) * w], PixelAt(src, static_cast<int>(sx1), static_cast<int>(sy1) + j),
                sizeof(uint32_t) * w);
  for (int j = 0; j < h; ++j)
    std::memcpy(PixelAt(*g, static_cast<int>(dx), static_cast<int>(dy) + j), &copy[static_cast<size_t>(j) * w],
                sizeof(uint32_t) * w);
}

void SetDrawTarget(int target) {
  if (target == DRAW_TARGET_BACK) {
    PointTargetAtBackBuffer();
    return;
  }
  const Graphic* g = FindGraphic(target);
  if (g == nullptr) return;   // an unknown graphic leaves the target as it was
  DrawTargetHandle = target;
  Target = *g;
}

void ClearDrawTarget() {
  Graphic& t = CurrentTarget();
  for (int y = 0; y < t.height; ++y) std::fill(PixelAt(t, 0, y), PixelAt(t, 0, y) + t.width, 0u);
}

void SetBlendMode(int mode, int value) {
  BlendModeNow = mode == BLEND_ALPHA || mode == BLEND_ADD ? mode : BLEND_NONE;
  BlendValueNow = std::clamp(value, 0, 255);
}

// ---- Drawing ----------------------------------------------------------------------------

void DrawGraphic(int x, int y, int handle, int transparent) {
  const Graphic* g = FindGraphic(handle);
  if (g == nullptr) return;
  BlitRect(*g, x, y, 0, 0, g->width, g->height, transparent != 0, false);
}

void DrawGraphicPart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transparent,
                     int turn) {
  const Graphic* g = FindGraphic(handle);
  if (g == nullptr) return;
  BlitRect(*g, x, y, srcX, srcY, width, height, transparent != 0, turn != 0);
}

namespace {

// Texel coordinates of box pixels' centres, (i + 0.5) * size / box - 0.5 in 16.16,
// that is ((2i + 1) * size * 65536) / (2 * box) - 32768, for i = first, first + 1,
// ... (counting down from the far end when mirrored), each from the last by its
// quotient and remainder instead of a division.
class TexelWalk {
 public:
  TexelWalk(long first, long box, int size, bool mirror) : down_(mirror), divisor_(2 * static_cast<int64_t>(box)) {
    const int64_t i = mirror ? box - 1 - first : first, unit = static_cast<int64_t>(size) * 65536;
    quotient_ = (2 * i + 1) * unit / divisor_;
    remainder_ = (2 * i + 1) * unit % divisor_;
    stepQuotient_ = 2 * unit / divisor_;
    stepRemainder_ = 2 * unit % divisor_;
  }
  int32_t Value() const { return static_cast<int32_t>(quotient_ - 32768); }
  void Next() {
    if (!down_) {
      quotient_ += stepQuotient_;
      remainder_ += stepRemainder_;
      if (remainder_ >= divisor_) {
        ++quotient_;
        remainder_ -= divisor_;
      }
    } else {
      quotient_ -= stepQuotient_;
      remainder_ -= stepRemainder_;
      if (remainder_ < 0) {
        --quotient_;
        remainder_ += divisor_;
      }
    }
  }

 private:
  bool down_;
  int64_t divisor_, quotient_, remainder_, stepQuotient_, stepRemainder_;
};

}  // namespace

// The whole graphic into the box (x1, y1)-(x2, y2), ends exclusive; a box given
// right to left or bottom to top mirrors the picture.
void DrawGraphicStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  const Graphic* found = FindGraphic(handle);
  if (found == nullptr) return;
  const Graphic& g = *found;   // nothing here adds or removes graphics
  bool mirrorX = x2 < x1, mirrorY = y2 < y1;
  long bx1 = std::min(x1, x2), bx2 = std::max(x1, x2);
  long by1 = std::min(y1, y2), by2 = std::max(y1, y2);
  long boxW = bx2 - bx1, boxH = by2 - by1;
  if (boxW <= 0 || boxH <= 0) return;
  if (boxW == g.width && boxH == g.height && !mirrorY) {
    BlitRect(g, static_cast<int>(bx1), static_cast<int>(by1), 0, 0, g.width, g.height, transparent != 0, mirrorX);
    return;
  }
  uint32_t value;
  PixelOp op = CurrentPixelOp(&value);
  if (op == OP_SKIP) return;
  Graphic& dst = CurrentTarget();
  long cx1 = std::max<long>(bx1, 0), cx2 = std::min<long>(bx2, dst.width);
  long cy1 = std::max<long>(by1, 0), cy2 = std::min<long>(by2, dst.height);
  if (cx1 >= cx2 || cy1 >= cy2) return;
  // Kept between draws: no allocation per frame.
  static std::vector<int32_t> us;
  static std::vector<int> firstColumn, lastColumn, opaqueFirst, opaqueLast;
  static std::vector<uint32_t> columnWeight;
  const size_t count = static_cast<size_t>(cx2 - cx1);
  DrawnPixels += static_cast<uint64_t>(count) * (cy2 - cy1);
  us.resize(count);
  TexelWalk across(cx1 - bx1, boxW, g.width, mirrorX);
  for (size_t i = 0; i < count; ++i, across.Next()) us[i] = across.Value();
  const Sampler sampler = MakeSampler(g, transparent != 0);
  StretchRowFunction row = PickStretchRow(sampler, op);
  // An enlarged keyed picture: boxes of the target whose samples read only the
  // key are left alone without sampling them.
  const bool runs = sampler.keyed && HasKeyRuns(g);
  const bool skipKey =
      runs || (sampler.keyed && !ReferenceDrawing &&
               static_cast<long>(count) * (cy2 - cy1) >= static_cast<long>(g.width) * g.height);
  if (skipKey || sampler.bilinear) {
    firstColumn.resize(count);
    lastColumn.resize(count);
    for (size_t i = 0; i < count; ++i) SampledTexels(us[i], g.width, sampler.bilinear, &firstColumn[i], &lastColumn[i]);
  }
  if (runs) {
    opaqueFirst.assign(static_cast<size_t>(g.height), INT_MAX);
    opaqueLast.assign(static_cast<size_t>(g.height), INT_MIN);
    for (int y = 0; y < g.height; ++y) OpaqueColumns(g, y, &opaqueFirst[y], &opaqueLast[y]);
  } else if (skipKey) {
    FindOpaqueColumns(g, &opaqueFirst, &opaqueLast);
  }
  // The texel columns run one way along the row (down when mirrored), so the
  // pixels that reach the texel columns [lo, hi] are one run: from the first
  // whose pair ends at lo or later (starts at hi or before, mirrored) up to
  // the last whose pair starts at hi or before (ends at lo or later), each
  // looked up by lo or hi.
  static std::vector<size_t> runFrom, runTo;
  if (skipKey) {
    runFrom.resize(static_cast<size_t>(g.width));
    runTo.resize(static_cast<size_t>(g.width));
    size_t i = 0, j = 0;
    for (int t = 0; t < g.width; ++t) {
      if (!mirrorX) {
        while (i < count && lastColumn[i] < t) ++i;
        while (j < count && firstColumn[j] <= t) ++j;
        runFrom[t] = i;   // by lo
        runTo[t] = j;     // by hi
      } else {
        const int top = g.width - 1 - t;
        while (i < count && firstColumn[i] > top) ++i;
        while (j < count && lastColumn[j] >= top) ++j;
        runFrom[top] = i;   // by hi
        runTo[top] = j;     // by lo
      }
    }
  }
  FilteredRowFunction filteredRow = nullptr;
  FilteredColumns columns{};
  if (sampler.bilinear && !ReferenceDrawing) {
    columnWeight.resize(count);
    for (size_t i = 0; i < count; ++i) columnWeight[i] = (static_cast<uint32_t>(us[i]) >> 8) & 0xFF;
    filteredRow = PickFilteredRow(sampler.keyed, op);
    size_t pairsFrom = 0;
    while (pairsFrom < count && lastColumn[pairsFrom] != firstColumn[pairsFrom] + 1) ++pairsFrom;
    size_t pairsTo = pairsFrom;
    while (pairsTo < count && lastColumn[pairsTo] == firstColumn[pairsTo] + 1) ++pairsTo;
    columns = FilteredColumns{firstColumn.data(), lastColumn.data(), columnWeight.data(), pairsFrom, pairsTo};
  }
  TexelWalk down(cy1 - by1, boxH, g.height, mirrorY);
  for (long y = cy1; y < cy2; ++y, down.Next()) {
    const int32_t v = down.Value();
    size_t first = 0, last = count;
    if (skipKey) {
      int top, bottom;
      SampledTexels(v, g.height, sampler.bilinear, &top, &bottom);
      int lo = std::min(opaqueFirst[top], opaqueFirst[bottom]), hi = std::max(opaqueLast[top], opaqueLast[bottom]);
      if (lo > hi) continue;
      first = runFrom[mirrorX ? hi : lo];
      last = runTo[mirrorX ? lo : hi];
      if (first >= last) continue;
    }
    uint32_t* d = PixelAt(dst, static_cast<int>(cx1 + static_cast<long>(first)), static_cast<int>(y));
    if (filteredRow != nullptr) {
      int top, bottom;
      SampledTexels(v, g.height, true, &top, &bottom);
      filteredRow(sampler, sampler.base + top * sampler.stride, sampler.base + bottom * sampler.stride, columns, first,
                  last, (static_cast<uint32_t>(v) >> 8) & 0xFF, d, value);
    } else {
      row(sampler, us.data() + first, last - first, v, d, value);
    }
  }
}

namespace {

// What the rows of one turned draw share for finding their spans: a row's
// first position is round((dudx * rx + dudy * ry + half) * 65536) on each axis.
struct SpanSetUp {
  double uAlongX, dudy, halfW;   // uAlongX is dudx * rx
  double vAlongX, dvdy, halfH;
  double centreY;
  Step alongU, alongV;
  int64_t limitU, limitV, lowU, highU, lowV, highV;   // the picture, and the box that draws when boxed
  bool boxed;
  long count;           // pixels from the left of the draw's box to its right
  uint32_t* origin;     // the target's row 0 at the box's left
  size_t stride;
  long rowRest;         // from the box's left to the end of the target's row in its store
};

// Row py's span of pixels that sample the picture (and its box); false when none.
bool FindRowSpan(const SpanSetUp& in, long py, int top, RowSpan* out) {
  const double ry = py + 0.5 - in.centreY;
  const int64_t u = RoundHalfAway((in.uAlongX + in.dudy * ry + in.halfW) * 65536.0);
  const int64_t v = RoundHalfAway((in.vAlongX + in.dvdy * ry + in.halfH) * 65536.0);
  long first = 0, last = in.count;
  NarrowSpan(u, in.alongU, in.limitU, &first, &last);
  NarrowSpan(v, in.alongV, in.limitV, &first, &last);
  if (first >= last) return false;
  DrawnPixels += static_cast<uint64_t>(last - first);
  if (in.boxed) {
    NarrowSpan(u - in.lowU, in.alongU, in.highU - in.lowU, &first, &last);
    NarrowSpan(v - in.lowV, in.alongV, in.highV - in.lowV, &first, &last);
    if (first >= last) return false;
  }
  uint32_t* row = in.origin + static_cast<size_t>(top + py) * in.stride;
  *out = RowSpan{u + in.alongU.size * first, v + in.alongV.size * first, last - first, row + first, row + in.rowRest};
  return true;
}

#if defined(GAME_WIDE_VECTORS)
// floor(a / b) in four lanes for whole numbers |a| < 2^51, 0 < b < 2^50: the
// estimate is within one of it and the products stay exact in doubles.
WIDE_CODE inline __m256d FloorDiv4(__m256d a, double b, double inverse) {
  const __m256d one = _mm256_set1_pd(1.0), divisor = _mm256_set1_pd(b);
  __m256d q = _mm256_floor_pd(_mm256_mul_pd(a, _mm256_set1_pd(inverse)));
  q = _mm256_sub_pd(q, _mm256_and_pd(_mm256_cmp_pd(_mm256_mul_pd(q, divisor), a, _CMP_GT_OQ), one));
  return _mm256_add_pd(q, _mm256_and_pd(_mm256_cmp_pd(_mm256_mul_pd(_mm256_add_pd(q, one), divisor), a, _CMP_LE_OQ), one));
}

// NarrowSpan in four lanes (whole numbers in doubles).
WIDE_CODE inline void NarrowSpan4(__m256d start, const Step& step, double limit, __m256d* first, __m256d* last) {
  const __m256d one = _mm256_set1_pd(1.0), end = _mm256_sub_pd(_mm256_set1_pd(limit - 1.0), start);
  const double b = static_cast<double>(step.size > 0 ? step.size : -step.size);
  __m256d lowest, highest;
  if (step.size > 0) {
    lowest = FloorDiv4(start, b, step.inverse);
    highest = FloorDiv4(end, b, step.inverse);
  } else if (step.size < 0) {
    lowest = FloorDiv4(end, b, step.inverse);
    highest = FloorDiv4(start, b, step.inverse);
  } else {   // outside at every step: nothing
    const __m256d outside = _mm256_or_pd(_mm256_cmp_pd(start, _mm256_setzero_pd(), _CMP_LT_OQ),
                                         _mm256_cmp_pd(start, _mm256_set1_pd(limit), _CMP_GE_OQ));
    *last = _mm256_blendv_pd(*last, *first, outside);
    return;
  }
  *first = _mm256_max_pd(*first, _mm256_sub_pd(_mm256_setzero_pd(), lowest));
  *last = _mm256_min_pd(*last, _mm256_add_pd(highest, one));
}

// round half away from zero of whole-number-sized lanes below 2^50.
WIDE_CODE inline __m256d RoundHalfAway4(__m256d x) {
  const __m256d t = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d rest = _mm256_sub_pd(x, t), one = _mm256_set1_pd(1.0);
  const __m256d up = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
  const __m256d down = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
  return _mm256_sub_pd(_mm256_add_pd(t, up), down);
}

// FindRowSpan for rows from py1 on, four at a time (the same steps in doubles,
// whole numbers kept exact); rows whose positions are too large for that go
// one by one. Returns the first row it left.
WIDE_CODE long FindRowSpansWide(const SpanSetUp& in, long py1, long py2, int top, RowSpan* spans, size_t* rows) {
  // Positions within a draw's box stay below 3 steps and the picture's size, so
  // with steps below 2^46 they fit 2^50; the test of each group is a guard.
  constexpr double NEAR = 1125899906842624.0;   // 2^50
  auto magnitude = [](int64_t step) { return step < 0 ? 0 - static_cast<uint64_t>(step) : static_cast<uint64_t>(step); };
  if (std::max(magnitude(in.alongU.size), magnitude(in.alongV.size)) >= (uint64_t{1} << 46)) return py1;
  const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0), nearLimit = _mm256_set1_pd(NEAR);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  long py = py1;
  for (; py + 4 <= py2; py += 4) {
    const __m256d ry = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(static_cast<double>(py)), lanes),
                                                   _mm256_set1_pd(0.5)),
                                     _mm256_set1_pd(in.centreY));
    const __m256d su = _mm256_mul_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(in.uAlongX), _mm256_mul_pd(_mm256_set1_pd(in.dudy), ry)),
                      _mm256_set1_pd(in.halfW)),
        _mm256_set1_pd(65536.0));
    const __m256d sv = _mm256_mul_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(in.vAlongX), _mm256_mul_pd(_mm256_set1_pd(in.dvdy), ry)),
                      _mm256_set1_pd(in.halfH)),
        _mm256_set1_pd(65536.0));
    const __m256d tooLarge = _mm256_or_pd(_mm256_cmp_pd(_mm256_and_pd(su, absMask), nearLimit, _CMP_NLT_UQ),
                                          _mm256_cmp_pd(_mm256_and_pd(sv, absMask), nearLimit, _CMP_NLT_UQ));
    if (_mm256_movemask_pd(tooLarge) != 0) {
      for (long k = 0; k < 4; ++k) *rows += FindRowSpan(in, py + k, top, &spans[*rows]);
      continue;
    }
    const __m256d u = RoundHalfAway4(su), v = RoundHalfAway4(sv);
    __m256d first = _mm256_setzero_pd(), last = _mm256_set1_pd(static_cast<double>(in.count));
    NarrowSpan4(u, in.alongU, static_cast<double>(in.limitU), &first, &last);
    NarrowSpan4(v, in.alongV, static_cast<double>(in.limitV), &first, &last);
    alignas(32) double firsts[4], lasts[4], boxFirsts[4], boxLasts[4], us[4], vs[4];
    _mm256_store_pd(firsts, first);
    _mm256_store_pd(lasts, last);
    if (_mm256_movemask_pd(_mm256_cmp_pd(first, last, _CMP_LT_OQ)) == 0) continue;   // no row samples the picture
    if (in.boxed) {
      NarrowSpan4(_mm256_sub_pd(u, _mm256_set1_pd(static_cast<double>(in.lowU))), in.alongU,
                  static_cast<double>(in.highU - in.lowU), &first, &last);
      NarrowSpan4(_mm256_sub_pd(v, _mm256_set1_pd(static_cast<double>(in.lowV))), in.alongV,
                  static_cast<double>(in.highV - in.lowV), &first, &last);
    }
    _mm256_store_pd(boxFirsts, first);
    _mm256_store_pd(boxLasts, last);
    _mm256_store_pd(us, u);
    _mm256_store_pd(vs, v);
    for (int k = 0; k < 4; ++k) {
      if (!(firsts[k] < lasts[k])) continue;
      DrawnPixels += static_cast<uint64_t>(lasts[k] - firsts[k]);
      if (!(boxFirsts[k] < boxLasts[k])) continue;
      const long f = static_cast<long>(boxFirsts[k]);
      uint32_t* row = in.origin + static_cast<size_t>(top + py + k) * in.stride;
      spans[(*rows)++] = RowSpan{static_cast<int64_t>(us[k]) + in.alongU.size * f,
                                 static_cast<int64_t>(vs[k]) + in.alongV.size * f,
                                 static_cast<long>(boxLasts[k]) - f, row + f, row + in.rowRest};
    }
  }
  return py;
}
#endif

}  // namespace

// The graphic's centre at (centreX, centreY), scaled, turned clockwise on the
// screen by angle radians, mirrored left to right first when turned.
void DrawGraphicRotated(int centreX, int centreY, double scale, double angle, int handle, int transparent,
                        int turn) {
  const Graphic* found = FindGraphic(handle);
  if (found == nullptr || !(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle)) return;
  const Graphic& g = *found;   // nothing here adds or removes graphics
  if (angle == 0.0 && scale == 1.0 && g.width % 2 == 0 && g.height % 2 == 0) {
    // Upright at full size on whole pixels: the exact copy.
    BlitRect(g, centreX - g.width / 2, centreY - g.height / 2, 0, 0, g.width, g.height, transparent != 0, turn != 0);
    return;
  }
  uint32_t value;
  PixelOp op = CurrentPixelOp(&value);
  if (op == OP_SKIP) return;
  Graphic& dst = CurrentTarget();
  double c = std::cos(angle), s = std::sin(angle);
  double halfW = g.width * scale / 2.0, halfH = g.height * scale / 2.0;
  double extentX = std::fabs(c) * halfW + std::fabs(s) * halfH;
  double extentY = std::fabs(s) * halfW + std::fabs(c) * halfH;
  long px1 = std::max<long>(0, static_cast<long>(std::floor(centreX - extentX)));
  long px2 = std::min<long>(dst.width, static_cast<long>(std::ceil(centreX + extentX)));
  long py1 = std::max<long>(0, static_cast<long>(std::floor(centreY - extentY)));
  long py2 = std::min<long>(dst.height, static_cast<long>(std::ceil(centreY + extentY)));
  if (px1 >= px2 || py1 >= py2) return;
  // Screen to picture: the inverse rotation, divided by the scale, stepped in 16.16.
  double dudx = c / scale, dudy = s / scale, dvdx = -s / scale, dvdy = c / scale;
  if (turn != 0) {
    dudx = -dudx;
    dudy = -dudy;
  }
  const int64_t stepU = std::llround(dudx * 65536.0), stepV = std::llround(dvdx * 65536.0);
  const Step alongU = MakeStep(stepU), alongV = MakeStep(stepV);
  const int64_t limitU = static_cast<int64_t>(g.width) << 16, limitV = static_cast<int64_t>(g.height) << 16;
  const Sampler sampler = MakeSampler(g, transparent != 0);
  RotateRowsFunction drawRows = PickRotateRows(sampler, op);
  // Keyed: only the samples that reach the box of pixels other than the key draw
  // anything (a filtered one reads the texel to its right and below too).
  int64_t lowU = 0, highU = limitU, lowV = 0, highV = limitV;
  const bool boxed = sampler.keyed && HasKeyRuns(g);
  if (boxed) {
    int bx0, by0, bx1, by1;
    if (!FindOpaqueBox(g, &bx0, &by0, &bx1, &by1)) return;
    const int64_t reach = sampler.bilinear ? 1 : 0, centre = sampler.bilinear ? 32768 : 0;
    lowU = ((bx0 - reach) * int64_t{65536}) + centre;
    highU = ((bx1 + 1) * int64_t{65536}) + centre;
    lowV = ((by0 - reach) * int64_t{65536}) + centre;
    highV = ((by1 + 1) * int64_t{65536}) + centre;
  }
  // A small picture is read in an order no prefetcher foresees: ask for all of it
  // now, and for each target row one row ahead.
  if (static_cast<long>(g.width) * g.height <= 8192) PrefetchBox(sampler.base, sampler.stride, g.width, g.height);
  PrefetchBox(PixelAt(dst, static_cast<int>(px1), static_cast<int>(py1)), dst.store->width,
              static_cast<int>(px2 - px1), 1);
  // The spans of every row first, then the drawing, so the set-up of a row
  // does not wait on the drawing of the last. Kept between draws: no allocation per frame.
  static std::vector<RowSpan> spans;
  spans.resize(static_cast<size_t>(py2 - py1));
  const SpanSetUp setUp{dudx * (px1 + 0.5 - centreX), dudy, g.width / 2.0, dvdx * (px1 + 0.5 - centreX), dvdy,
                        g.height / 2.0, static_cast<double>(centreY), alongU, alongV, limitU, limitV, lowU, highU,
                        lowV, highV, boxed, px2 - px1, dst.store->pixels.data() + dst.left + px1,
                        static_cast<size_t>(dst.store->width), dst.store->width - dst.left - px1};
  size_t rows = 0;
  long py = py1;
#if defined(GAME_WIDE_VECTORS)
  if (WideVectors && !ReferenceDrawing) py = FindRowSpansWide(setUp, py1, py2, dst.top, spans.data(), &rows);
#endif
  for (; py < py2; ++py) rows += FindRowSpan(setUp, py, dst.top, &spans[rows]);
  drawRows(sampler, spans.data(), rows, stepU, stepV, value);
}

void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int filled) {
  long left = std::min(x1, x2), right = std::max(x1, x2);
  long top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left >= right || top >= bottom) return;
  if (filled != 0 || right - left <= 2 || bottom - top <= 2) {
    FillBox(left, top, right, bottom, colour);
    return;
  }
  // The outline: each pixel once, so translucent frames have even corners.
  FillBox(left, top, right, top + 1, colour);
  FillBox(left, bottom - 1, right, bottom, colour);
  FillBox(left, top + 1, left + 1, bottom - 1, colour);
  FillBox(right - 1, top + 1, right, bottom - 1, colour);
}

// From (x1, y1) up to, not including, (x2, y2), like the rectangle's far corner.
void DrawLineSegment(int x1, int y1, int x2, int y2, unsigned colour) {
  long dx = std::labs(static_cast<long>(x2) - x1), dy = -std::labs(static_cast<long>(y2) - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  long x = x1, y = y1;
  for (long n = std::max(dx, -dy); n > 0; --n) {
    FillBox(x, y, x + 1, y + 1, colour);
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}
