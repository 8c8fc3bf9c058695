// Keys and joypads. Keys are read by position: SDL scancodes become the
// DirectInput key codes that bindings and control files hold. Pads go through
// SDL's game controller API (plain joysticks when SDL has no layout for them)
// and are reported as the kit's joypad bits.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int KEY_CODE_COUNT = 256;
constexpr int KEY_ESCAPE = 1;
constexpr int PAD_SLOT_COUNT = 4;
constexpr int PAD_STICK_DEAD_ZONE = 16384;   // half of the stick's travel

constexpr int PAD_BIT_DOWN = 1;
constexpr int PAD_BIT_LEFT = 2;
constexpr int PAD_BIT_RIGHT = 4;
constexpr int PAD_BIT_UP = 8;
constexpr int PAD_FIRST_BUTTON_BIT = 16;
constexpr int PAD_BUTTON_COUNT = 10;   // bits 16 .. 8192

struct ScancodeKey {
  SDL_Scancode scancode;
  unsigned char keyCode;
};

// DirectInput key codes of the physical keys.
constexpr ScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},   // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},   // the Japanese "ro" / Brazilian slash key
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},   // convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},   // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},   // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF}, {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_AC_REFRESH, 0xE7}, {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9}, {SDL_SCANCODE_AC_BACK, 0xEA}, {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC}, {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Pad buttons in the order of the kit's button bits, from 16 upward.
constexpr SDL_GameControllerButton PadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

unsigned char KeyStates[KEY_CODE_COUNT];        // from the keyboard's events
unsigned char InjectedKeys[KEY_CODE_COUNT];
int InjectedPads[PAD_SLOT_COUNT];
bool InjectedPadPresent[PAD_SLOT_COUNT];
bool EscapeHeld = false;
bool ControllersStarted = false;

// Typed text waits here, as UTF-8, until the text entry takes it.
std::string TypedText;
std::string CompositionText;
bool TextCaptureOn = false;

// The game samples the keys once a frame, so a key pressed and let go between
// two samples would never be seen: a press is latched until the frame that
// follows it has been presented (FlipScreen), or until a read sees the key
// still down. Pad buttons the same.
unsigned char KeyLatched[KEY_CODE_COUNT];
int PadLatched[PAD_SLOT_COUNT];

void ClearLatches() {
  std::memset(KeyLatched, 0, sizeof KeyLatched);
  std::memset(PadLatched, 0, sizeof PadLatched);
}

bool IsKeyHeldNow(int keyCode) { return (KeyStates[keyCode] | InjectedKeys[keyCode]) != 0; }

// The Esc that closed a dialog counts again once it is up.
void ReleaseHeldEscapeWhenUp() {
  if (!EscapeHeld || IsKeyHeldNow(KEY_ESCAPE)) return;
  EscapeHeld = false;
  KeyLatched[KEY_ESCAPE] = 0;
}

int KeyCodeOfScancode(SDL_Scancode scancode) {
  static unsigned char table[SDL_NUM_SCANCODES];
  static bool built = false;
  if (!built) {
    for (const ScancodeKey& entry : ScancodeKeys) table[entry.scancode] = entry.keyCode;
    built = true;
  }
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return table[scancode];
}

int ReadKey(int keyCode) {
  if (keyCode == KEY_ESCAPE && EscapeHeld) {
    // An Esc that closed a dialog does not count until it has been let go.
    KeyLatched[KEY_ESCAPE] = 0;
    ReleaseHeldEscapeWhenUp();
    return 0;
  }
  if (IsKeyHeldNow(keyCode)) {
    KeyLatched[keyCode] = 0;   // the press is seen while the key is down
    return 1;
  }
  return KeyLatched[keyCode];
}

// A plugged-in pad: through the controller API when SDL knows its layout,
// else as a plain joystick (stick, hat and buttons in their own order).
struct PadSlot {
  SDL_GameController* controller;
  SDL_Joystick* joystick;   // set for both kinds
  SDL_JoystickID id;
};

PadSlot PadSlots[PAD_SLOT_COUNT];

void OpenPad(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const PadSlot& slot : PadSlots)
    if (slot.joystick != nullptr && slot.id == id) return;
  for (PadSlot& slot : PadSlots) {
    // A new pad takes the lowest free number; the others keep theirs.
    if (slot.joystick != nullptr) continue;
    if (SDL_IsGameController(deviceIndex)) {
      slot.controller = SDL_GameControllerOpen(deviceIndex);
      slot.joystick = slot.controller != nullptr ? SDL_GameControllerGetJoystick(slot.controller) : nullptr;
    } else {
      slot.joystick = SDL_JoystickOpen(deviceIndex);
    }
    slot.id = id;
    return;
  }
}

void ClosePadSlot(PadSlot& slot) {
  if (slot.controller != nullptr) {
    SDL_GameControllerClose(slot.controller);
  } else if (slot.joystick != nullptr) {
    SDL_JoystickClose(slot.joystick);
  }
  slot = PadSlot{};
}

void ClosePad(SDL_JoystickID id) {
  for (PadSlot& slot : PadSlots)
    if (slot.joystick != nullptr && slot.id == id) ClosePadSlot(slot);
}

int ReadDirectionBits(bool down, bool left, bool right, bool up, int x, int y) {
  int bits = 0;
  if (down || y > PAD_STICK_DEAD_ZONE) bits |= PAD_BIT_DOWN;
  if (left || x < -PAD_STICK_DEAD_ZONE) bits |= PAD_BIT_LEFT;
  if (right || x > PAD_STICK_DEAD_ZONE) bits |= PAD_BIT_RIGHT;
  if (up || y < -PAD_STICK_DEAD_ZONE) bits |= PAD_BIT_UP;
  return bits;
}

int ReadControllerBits(SDL_GameController* pad) {
  int bits = ReadDirectionBits(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
                               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  int bit = PAD_FIRST_BUTTON_BIT;
  for (SDL_GameControllerButton button : PadButtons) {
    if (SDL_GameControllerGetButton(pad, button)) bits |= bit;
    bit <<= 1;
  }
  return bits;
}

int ReadJoystickBits(SDL_Joystick* pad) {
  Uint8 hat = SDL_JoystickNumHats(pad) > 0 ? SDL_JoystickGetHat(pad, 0) : SDL_HAT_CENTERED;
  int x = SDL_JoystickNumAxes(pad) > 0 ? SDL_JoystickGetAxis(pad, 0) : 0;
  int y = SDL_JoystickNumAxes(pad) > 1 ? SDL_JoystickGetAxis(pad, 1) : 0;
  int bits = ReadDirectionBits(hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, x, y);
  int buttons = std::min(SDL_JoystickNumButtons(pad), PAD_BUTTON_COUNT);
  for (int button = 0; button < buttons; ++button)
    if (SDL_JoystickGetButton(pad, button)) bits |= PAD_FIRST_BUTTON_BIT << button;
  return bits;
}

int ReadDevicePadBits(const PadSlot& slot) {
  if (slot.controller != nullptr) return ReadControllerBits(slot.controller);
  if (slot.joystick != nullptr) return ReadJoystickBits(slot.joystick);
  return 0;
}

int ReadPadBits(int slot) {
  int down = ReadDevicePadBits(PadSlots[slot]) | InjectedPads[slot];
  PadLatched[slot] &= ~down;   // seen while held
  return down | PadLatched[slot];
}

// The pad slot of a device's events, and whether the slot reads it as a controller.
int FindPadSlot(SDL_JoystickID id, bool* controller) {
  for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) {
    if (PadSlots[slot].joystick != nullptr && PadSlots[slot].id == id) {
      *controller = PadSlots[slot].controller != nullptr;
      return slot;
    }
  }
  return -1;
}

// The kit's bit of a controller button; 0 for buttons the kit does not report.
int ControllerButtonBit(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_BIT_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_BIT_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_BIT_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_BIT_UP;
    default: break;
  }
  int bit = PAD_FIRST_BUTTON_BIT;
  for (SDL_GameControllerButton padButton : PadButtons) {
    if (padButton == button) return bit;
    bit <<= 1;
  }
  return 0;
}

void LatchPadEvent(const SDL_Event& event) {
  bool controller = false;
  int slot = -1, bits = 0;
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    slot = FindPadSlot(event.cbutton.which, &controller);
    if (controller) bits = ControllerButtonBit(event.cbutton.button);
  } else if (event.type == SDL_JOYBUTTONDOWN) {
    slot = FindPadSlot(event.jbutton.which, &controller);
    if (!controller && event.jbutton.button < PAD_BUTTON_COUNT) bits = PAD_FIRST_BUTTON_BIT << event.jbutton.button;
  } else if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
    slot = FindPadSlot(event.jhat.which, &controller);
    Uint8 hat = event.jhat.value;
    if (!controller)
      bits = ReadDirectionBits(hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, 0, 0);
  }
  if (slot >= 0) PadLatched[slot] |= bits;
}

bool IsPadPresent(int slot) { return PadSlots[slot].joystick != nullptr || InjectedPadPresent[slot]; }

}  // namespace

void StartInput() {
  std::memset(KeyStates, 0, sizeof KeyStates);
  ClearLatches();
  EscapeHeld = false;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;   // no pads, keys still work
  ControllersStarted = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

void StopInput() {
  for (PadSlot& slot : PadSlots) ClosePadSlot(slot);
  if (ControllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ControllersStarted = false;
  std::memset(KeyStates, 0, sizeof KeyStates);
  ClearLatches();
}

void EndInputFrame() { ClearLatches(); }

void HandleInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int keyCode = KeyCodeOfScancode(event.key.keysym.scancode);
      if (keyCode == 0) break;
      KeyStates[keyCode] = event.type == SDL_KEYDOWN ? 1 : 0;
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0) KeyLatched[keyCode] = 1;
      if (keyCode == KEY_ESCAPE && event.type == SDL_KEYUP) ReleaseHeldEscapeWhenUp();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYHATMOTION:
      LatchPadEvent(event);
      break;
    case SDL_TEXTINPUT:
      if (TextCaptureOn) {
        TypedText += event.text.text;
        CompositionText.clear();
      }
      break;
    case SDL_TEXTEDITING:
      if (TextCaptureOn) CompositionText = event.edit.text;
      break;
    case SDL_JOYDEVICEADDED:   // also sent for every game controller
      if (ControllersStarted) OpenPad(event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      ClosePad(event.jdevice.which);
      break;
    case SDL_WINDOWEVENT:
      // Keys let go while another window had the focus must not stick.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::memset(KeyStates, 0, sizeof KeyStates);
        ClearLatches();
      }
      break;
    default:
      break;
  }
}

int IsKeyDown(int keyCode) {
  if (keyCode < 0 || keyCode >= KEY_CODE_COUNT) return 0;
  return ReadKey(keyCode);
}

void GetAllKeyStates(unsigned char states[256]) {
  if (states == nullptr) return;
  for (int code = 0; code < KEY_CODE_COUNT; ++code) states[code] = static_cast<unsigned char>(ReadKey(code));
}

void HoldEscapeUntilReleased() {
  EscapeHeld = true;
  KeyLatched[KEY_ESCAPE] = 0;
}

int GetJoypadState(int pad) {
  if (pad < 1 || pad > PAD_SLOT_COUNT) return 0;
  return ReadPadBits(pad - 1);
}

int GetJoypadCount() {
  int count = 0;
  for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot)
    if (IsPadPresent(slot)) ++count;
  return count;
}

void SetInjectedKey(int keyCode, bool down) {
  if (keyCode < 0 || keyCode >= KEY_CODE_COUNT) return;
  if (down && InjectedKeys[keyCode] == 0) KeyLatched[keyCode] = 1;
  InjectedKeys[keyCode] = down ? 1 : 0;
}

void SetInjectedPad(int pad, int bits) {
  if (pad < 1 || pad > PAD_SLOT_COUNT) return;
  PadLatched[pad - 1] |= bits & ~InjectedPads[pad - 1];
  InjectedPads[pad - 1] = bits;
  InjectedPadPresent[pad - 1] = true;   // a scripted pad counts as plugged in
}

void BeginTextCapture() {
  // What was typed before the field opened is not for it.
  TypedText.clear();
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
  }
  TextCaptureOn = true;
  CompositionText.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void EndTextCapture() {
  TextCaptureOn = false;
  CompositionText.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

std::string TakeTypedText() {
  std::string text;
  text.swap(TypedText);
  return text;
}

std::string ReadCompositionText() { return CompositionText; }

// Sent as the system sends it, through the event queue in pieces that fit an
// event, each ending on a whole UTF-8 character; straight in without a queue.
void InjectTextInput(const char* utf8) {
  if (utf8 == nullptr) return;
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    TypedText += utf8;
    return;
  }
  std::string rest = utf8;
  while (!rest.empty()) {
    size_t length = std::min(rest.size(), sizeof(SDL_TextInputEvent::text) - 1);
    while (length < rest.size() && length > 0 && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) --length;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, rest.data(), length);
    if (SDL_PushEvent(&event) < 0) {
      TypedText += rest;
      return;
    }
    rest.erase(0, length);
  }
}

void ClearInjectedInput() {
  TypedText.clear();
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvent(SDL_TEXTINPUT);
  std::memset(InjectedKeys, 0, sizeof InjectedKeys);
  std::memset(InjectedPads, 0, sizeof InjectedPads);
  std::memset(InjectedPadPresent, 0, sizeof InjectedPadPresent);
  ClearLatches();
}
