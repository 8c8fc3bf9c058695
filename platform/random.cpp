// The game's one random source: a small seedable generator (PCG32), so a seed
// gives the same draws on every machine.
#include "platform/kit.h"
#include "platform/testing.h"

#include <chrono>

namespace {

constexpr uint64_t RANDOM_MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t RANDOM_INCREMENT = 1442695040888963407ULL;
constexpr uint32_t RANDOM_DEFAULT_SEED = 0x5EED1234u;

uint64_t RandomState = 0;
bool RandomSeeded = false;

const int* ScriptedDraws = nullptr;
int ScriptedCount = 0;
int ScriptedNext = 0;
int ScriptedMisses = 0;

uint32_t NextRandom32() {
  if (!RandomSeeded) SeedRandom(RANDOM_DEFAULT_SEED);
  uint64_t old = RandomState;
  RandomState = old * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

void SeedRandom(uint32_t seed) {
  RandomSeeded = true;
  RandomState = 0;
  NextRandom32();
  RandomState += seed;
  NextRandom32();
}

void ScriptRandomDraws(const int* values, int count) {
  ScriptedDraws = values;
  ScriptedCount = values == nullptr ? 0 : count;
  ScriptedNext = 0;
  ScriptedMisses = 0;
}

int ScriptedRandomMisses() { return ScriptedMisses; }

int ScriptedRandomLeft() { return ScriptedCount - ScriptedNext; }

int GetRandom(int n) {
  if (ScriptedDraws != nullptr) {
    const int v = ScriptedNext < ScriptedCount ? ScriptedDraws[ScriptedNext++] : -1;
    if (v < 0 || v > (n < 0 ? 0 : n)) {
      ++ScriptedMisses;
      return 0;
    }
    return v;
  }
  if (n <= 0) return 0;
  // Scale a 32-bit draw onto 0..n; the bias for the small n the game uses is negligible.
  uint64_t range = static_cast<uint64_t>(n) + 1;
  return static_cast<int>((static_cast<uint64_t>(NextRandom32()) * range) >> 32);
}

// Two starts a moment apart get unrelated seeds: the wall clock's nanoseconds
// and the steady clock's, mixed (the finaliser of SplitMix64).
void SeedRandomFromClock() {
  uint64_t x = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 32);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  SeedRandom(static_cast<uint32_t>(x ^ (x >> 32)));
}
