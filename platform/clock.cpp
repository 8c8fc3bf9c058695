// The millisecond clock and the sleep, real or virtual. Under the virtual clock
// (tests and the harness) time moves only when told to, so runs are exact.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> VirtualClockOn{false};
std::atomic<uint32_t> VirtualClockMs{0};

uint32_t ReadRealMilliseconds() {
  using namespace std::chrono;
  static const steady_clock::time_point ClockStart = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - ClockStart).count());
}

}  // namespace

uint32_t ReadClockMilliseconds() {
  if (VirtualClockOn.load()) return VirtualClockMs.load();
  return ReadRealMilliseconds();
}

void UseVirtualClock(bool on) {
  // The virtual clock starts at 0 each time it is switched on.
  if (on && !VirtualClockOn.load()) VirtualClockMs.store(0);
  VirtualClockOn.store(on);
}

void AdvanceVirtualClock(uint32_t milliseconds) { VirtualClockMs.fetch_add(milliseconds); }

uint32_t timeGetTime() { return ReadClockMilliseconds(); }

void Sleep(uint32_t milliseconds) {
  if (VirtualClockOn.load()) {
    AdvanceVirtualClock(milliseconds);
    return;
  }
  SDL_Delay(milliseconds);
}
