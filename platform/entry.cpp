// The program's entry point hands over to the game's own start, the random
// numbers seeded from the clock (the harness, with its own entry, seeds them itself).
#include "platform/kit.h"

int WinMain();

int main() {
  SeedRandomFromClock();
  return WinMain();
}
