// Keys, pads, the clock and the random source of the platform.
#include <gtest/gtest.h>

#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  return event;
}

class PlatformInput : public ::testing::Test {
 protected:
  void SetUp() override {
    EndKit();   // the platform of its own, as in a fresh process
    ClearInjectedInput();
    HandleInputEvent(KeyEvent(SDL_SCANCODE_ESCAPE, false));   // lets go an Esc held since a dialog
  }
  void TearDown() override {
    ClearInjectedInput();
    StopInput();
  }
};

TEST_F(PlatformInput, ScancodesBecomeDirectInputCodes) {
  struct Case {
    SDL_Scancode scancode;
    int keyCode;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_Q, 16},       {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_LCTRL, 29},  {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F12, 88},     {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_RALT, 184},  {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_INTERNATIONAL3, 125},
  };
  for (const Case& c : cases) {
    HandleInputEvent(KeyEvent(c.scancode, true));
    unsigned char states[256];
    GetAllKeyStates(states);
    EXPECT_EQ(IsKeyDown(c.keyCode), 1) << c.keyCode;
    int downCount = 0;
    for (unsigned char s : states) downCount += s;
    EXPECT_EQ(downCount, 1) << c.keyCode;
    EXPECT_EQ(states[c.keyCode], 1) << c.keyCode;
    HandleInputEvent(KeyEvent(c.scancode, false));
    EXPECT_EQ(IsKeyDown(c.keyCode), 0) << c.keyCode;
  }
}

TEST_F(PlatformInput, InjectedKeysMergeAndOutOfRangeCodesAreUp) {
  SetInjectedKey(45, true);
  EXPECT_EQ(IsKeyDown(45), 1);
  HandleInputEvent(KeyEvent(SDL_SCANCODE_X, true));
  SetInjectedKey(45, false);
  EXPECT_EQ(IsKeyDown(45), 1);   // the real key is still held
  HandleInputEvent(KeyEvent(SDL_SCANCODE_X, false));
  EXPECT_EQ(IsKeyDown(45), 0);
  SetInjectedKey(300, true);
  for (int code : {-1, 256, 300, 100000}) EXPECT_EQ(IsKeyDown(code), 0) << code;
}

TEST_F(PlatformInput, HeldEscapeCountsOnlyAfterRelease) {
  SetInjectedKey(1, true);
  HoldEscapeUntilReleased();
  EXPECT_EQ(IsKeyDown(1), 0);
  unsigned char states[256];
  GetAllKeyStates(states);
  EXPECT_EQ(states[1], 0);
  SetInjectedKey(1, false);
  EXPECT_EQ(IsKeyDown(1), 0);
  SetInjectedKey(1, true);
  EXPECT_EQ(IsKeyDown(1), 1);
}

// Keys and pads are sampled once a frame: a press let go before the next frame's
// reads still reads as pressed through that whole frame (up to its FlipScreen).
TEST_F(PlatformInput, ATapBetweenTwoFramesReadsAsPressedForOneFrame) {
  enum Source { KEY_EVENTS, INJECTED_KEY, INJECTED_PAD };
  for (Source source : {KEY_EVENTS, INJECTED_KEY, INJECTED_PAD}) {
    SCOPED_TRACE(source);
    ClearInjectedInput();
    auto read = [&] {
      if (source == INJECTED_PAD) return GetJoypadState(1);
      unsigned char states[256];
      GetAllKeyStates(states);
      EXPECT_EQ(states[1], IsKeyDown(1));   // every read of the frame agrees
      return IsKeyDown(1);
    };
    auto tap = [&] {
      if (source == KEY_EVENTS) {
        HandleInputEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true));   // a 12 ms tap, both events in one frame
        HandleInputEvent(KeyEvent(SDL_SCANCODE_ESCAPE, false));
      } else if (source == INJECTED_KEY) {
        SetInjectedKey(1, true);
        SetInjectedKey(1, false);
      } else {
        SetInjectedPad(1, 16);
        SetInjectedPad(1, 0);
      }
    };
    const int pressed = source == INJECTED_PAD ? 16 : 1;
    EXPECT_EQ(read(), 0);
    FlipScreen();
    tap();   // between two frames
    EXPECT_EQ(read(), pressed);
    EXPECT_EQ(read(), pressed);
    FlipScreen();
    EXPECT_EQ(read(), 0);
  }
  // A key held across frames is held, and up once let go; a key's repeats are no new presses.
  HandleInputEvent(KeyEvent(SDL_SCANCODE_Z, true));
  FlipScreen();
  EXPECT_EQ(IsKeyDown(44), 1);
  SDL_Event repeat = KeyEvent(SDL_SCANCODE_Z, true);
  repeat.key.repeat = 1;
  HandleInputEvent(repeat);
  HandleInputEvent(KeyEvent(SDL_SCANCODE_Z, false));
  EXPECT_EQ(IsKeyDown(44), 0);
  // The Esc that closed a dialog is not a tap of it.
  HandleInputEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  HoldEscapeUntilReleased();
  HandleInputEvent(KeyEvent(SDL_SCANCODE_ESCAPE, false));
  FlipScreen();
  EXPECT_EQ(IsKeyDown(1), 0);
}

TEST_F(PlatformInput, PadsAbsentReadZeroAndInjectedPadsCount) {
  EXPECT_EQ(GetJoypadCount(), 0);
  for (int pad : {-1, 0, 1, 2, 5}) EXPECT_EQ(GetJoypadState(pad), 0) << pad;
  SetInjectedPad(2, 4 | 16);
  EXPECT_EQ(GetJoypadState(2), 4 | 16);
  EXPECT_EQ(GetJoypadState(1), 0);
  EXPECT_EQ(GetJoypadCount(), 1);
  ClearInjectedInput();
  EXPECT_EQ(GetJoypadState(2), 0);
  EXPECT_EQ(GetJoypadCount(), 0);
}

TEST(PlatformClock, VirtualClockSleepsWithoutWaiting) {
  UseVirtualClock(true);
  uint32_t start = timeGetTime();
  Sleep(25);
  EXPECT_EQ(timeGetTime() - start, 25u);
  AdvanceVirtualClock(1000);
  EXPECT_EQ(timeGetTime() - start, 1025u);
  EXPECT_EQ(ReadClockMilliseconds(), timeGetTime());
  Sleep(0);
  EXPECT_EQ(timeGetTime() - start, 1025u);
  UseVirtualClock(false);
}

// The program seeds from the clock as it starts: two starts draw differently.
TEST(PlatformRandom, StartsSeededFromTheClockDrawDifferently) {
  std::vector<std::vector<int>> starts;
  for (int start = 0; start < 3; ++start) {
    SeedRandomFromClock();
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(GetRandom(1000000));
    for (const std::vector<int>& earlier : starts) EXPECT_NE(draws, earlier);
    starts.push_back(draws);
  }
}

TEST(PlatformRandom, RangeAndSeeding) {
  SeedRandom(7);
  int first[32];
  bool seen[5] = {};
  for (int& value : first) value = GetRandom(4);
  for (int i = 0; i < 1000; ++i) {
    int value = GetRandom(4);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 4);
    seen[value] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  SeedRandom(7);
  for (int value : first) EXPECT_EQ(GetRandom(4), value);
  for (int n : {0, -1, -100}) EXPECT_EQ(GetRandom(n), 0);
  SeedRandom(8);
  int differences = 0;
  for (int value : first) differences += GetRandom(4) != value;
  EXPECT_GT(differences, 0);
  for (int i = 0; i < 1000; ++i) {
    int value = GetRandom(2147483647);
    ASSERT_GE(value, 0);
  }
}

}  // namespace

namespace {

void PumpInputEvents() {
  SDL_Event event;
  SDL_JoystickUpdate();
  while (SDL_PollEvent(&event)) HandleInputEvent(event);
}

// A virtual pad plugged in and out while the game runs.
TEST_F(PlatformInput, PadsReportDirectionsAndButtonsAndComeAndGo) {
  StartInput();
  ASSERT_EQ(GetJoypadCount(), 0);
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  PumpInputEvents();
  ASSERT_EQ(GetJoypadCount(), 1);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);
  EXPECT_EQ(GetJoypadState(1), 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadState(1), 8 | 4 | 16 | 2048);
  EXPECT_EQ(GetJoypadState(2), 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 8000);   // inside the dead zone
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadState(1), 1 | 8192);
  // A button pressed and let go before the game reads the pad again.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  PumpInputEvents();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadState(1), 1 | 32 | 8192);
  FlipScreen();
  EXPECT_EQ(GetJoypadState(1), 1 | 8192);
  SDL_JoystickDetachVirtual(device);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadCount(), 0);
  EXPECT_EQ(GetJoypadState(1), 0);

  // A joystick SDL has no controller layout for: hat, first stick, buttons in order.
  device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
  ASSERT_GE(device, 0) << SDL_GetError();
  PumpInputEvents();
  ASSERT_EQ(GetJoypadCount(), 1);
  joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFTDOWN);
  SDL_JoystickSetVirtualButton(joystick, 3, 1);
  SDL_JoystickSetVirtualButton(joystick, 11, 1);   // past the tenth button: no bit
  PumpInputEvents();
  EXPECT_EQ(GetJoypadState(1), 1 | 2 | 128);
  SDL_JoystickSetVirtualButton(joystick, 0, 1);
  PumpInputEvents();
  SDL_JoystickSetVirtualButton(joystick, 0, 0);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadState(1), 1 | 2 | 16 | 128);
  SDL_JoystickDetachVirtual(device);
  PumpInputEvents();
  EXPECT_EQ(GetJoypadCount(), 0);
}

}  // namespace
