// The one-line text entry. No system edit box exists under SDL, so the field
// is drawn in the game's window with the kit, over a copy of the screen, and
// runs a loop of its own until the player confirms or cancels. Text arrives
// through SDL's text input events, so a desktop input method can type Japanese;
// the field keeps it as Shift-JIS, as the game stores it.
#include "platform/internal.h"
#include "platform/kit.h"

#include <cstring>
#include <string>

namespace {

constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_BACKSPACE = 0x0E;
constexpr int KEY_ENTER = 0x1C;
constexpr int KEY_KEYPAD_ENTER = 0x9C;
constexpr int FONT_SIZE = 16;
constexpr int HALF_WIDTH = FONT_SIZE / 2;

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Appends the whole characters of a Shift-JIS text while they fit into maxBytes;
// the first that does not fit ends it. Control bytes and a lead byte without
// its trail are no characters and are left out.
void AppendWholeCharacters(std::string& field, const std::string& sjis, size_t maxBytes) {
  for (size_t i = 0; i < sjis.size();) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (IsSjisLead(c)) {
      if (i + 1 >= sjis.size() || sjis[i + 1] == '\0') {
        ++i;
        continue;
      }
      if (field.size() + 2 > maxBytes) return;
      field.append(sjis, i, 2);
      i += 2;
      continue;
    }
    ++i;
    if (c < 0x20 || c == 0x7F) continue;
    if (field.size() + 1 > maxBytes) return;
    field.push_back(static_cast<char>(c));
  }
}

// Typed UTF-8 into the field, character by character, so a character that
// Shift-JIS cannot hold becomes one '?' and never a run of them.
void AppendTyped(std::string& field, const std::string& utf8, size_t maxBytes) {
  std::string sjis;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + length > utf8.size()) length = utf8.size() - i;
    std::string one = utf8.substr(i, length);
    i += length;
    std::string converted = ConvertUtf8ToSjis(one.c_str());
    sjis += converted.find('?') != std::string::npos && one != "?" ? std::string("?") : converted;
  }
  AppendWholeCharacters(field, sjis, maxBytes);
}

void RemoveLastCharacter(std::string& field) {
  size_t last = 0;
  for (size_t i = 0; i < field.size();) {
    last = i;
    i += IsSjisLead(static_cast<unsigned char>(field[i])) && i + 1 < field.size() ? 2 : 1;
  }
  if (!field.empty()) field.erase(last);
}

// Where the input method shows its candidates: under the field, in window pixels.
void PlaceInputMethod(int x, int y) {
  SDL_Window* window = GetSdlWindow();
  if (window == nullptr) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  WindowPicture plan = PlanWindowPicture(width, height);
  if (plan.width <= 0 || plan.height <= 0) return;
  SDL_Rect rect{plan.x + x * plan.width / SCREEN_WIDTH, plan.y + y * plan.height / SCREEN_HEIGHT,
                FONT_SIZE * plan.width / SCREEN_WIDTH, FONT_SIZE * plan.height / SCREEN_HEIGHT};
  SDL_SetTextInputRect(&rect);
}

void DrawField(int backdrop, int x, int y, int maxBytes, const std::string& field, bool cancelAllowed) {
  DrawModalBackdrop(backdrop);
  SetDefaultFontSize(FONT_SIZE);
  const int right = x + maxBytes * HALF_WIDTH + 8;
  SetBlendMode(BLEND_ALPHA, 230);
  DrawRectangle(x - 4, y - 3, right, y + FONT_SIZE + 3, MakeColorValue(16, 24, 48), 1);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(x - 4, y - 3, right, y + FONT_SIZE + 3, MakeColorValue(200, 200, 220), 0);
  DrawTextString(x, y, field.c_str(), MakeColorValue(255, 255, 255), 0);
  int caret = x + static_cast<int>(field.size()) * HALF_WIDTH;
  std::string composing = ConvertUtf8ToSjis(ReadCompositionText().c_str());
  if (!composing.empty()) {
    const unsigned yellow = MakeColorValue(255, 230, 140);
    DrawTextString(caret, y, composing.c_str(), yellow, 0);
    DrawRectangle(caret, y + FONT_SIZE, caret + static_cast<int>(composing.size()) * HALF_WIDTH, y + FONT_SIZE + 1,
                  yellow, 1);
    caret += static_cast<int>(composing.size()) * HALF_WIDTH;
  }
  DrawRectangle(caret, y, caret + 2, y + FONT_SIZE, MakeColorValue(255, 230, 140), 1);
  const int hintY = y + FONT_SIZE + 28 <= SCREEN_HEIGHT ? y + FONT_SIZE + 8 : y - FONT_SIZE - 8;
  std::string hint = ConvertUtf8ToSjis(cancelAllowed ? "Enter：決定　Esc：キャンセル" : "Enter：決定");
  SetBlendMode(BLEND_ALPHA, 200);
  DrawRectangle(x - 4, hintY - 2, x + static_cast<int>(hint.size()) * HALF_WIDTH + 4, hintY + FONT_SIZE + 2,
                MakeColorValue(0, 0, 0), 1);
  SetBlendMode(BLEND_NONE, 255);
  DrawTextString(x, hintY, hint.c_str(), MakeColorValue(160, 160, 160), 0);
}

}  // namespace

int InputTextLine(int x, int y, int maxBytes, char* text, int cancelAllowed) {
  if (text == nullptr || maxBytes <= 0) return 0;
  const size_t limit = static_cast<size_t>(maxBytes);
  std::string field;
  AppendWholeCharacters(field, std::string(text, strnlen(text, limit)), limit);

  ModalKeys keys;
  StartModalKeys(keys);
  const int fontSize = GetDefaultFontSize();
  const int backdrop = SaveModalBackdrop();
  BeginTextCapture();
  PlaceInputMethod(x, y);

  int result = 0;
  while (true) {
    // Enter, Esc and Backspace belong to the input method while it composes.
    const bool composing = !ReadCompositionText().empty();
    if (ProcessMessage() != 0) break;   // the window is closing: the main loop sees it next
    unsigned char now[256];
    GetAllKeyStates(now);
    const bool confirm = ModalKeyPressed(keys, now, KEY_ENTER, false) | ModalKeyPressed(keys, now, KEY_KEYPAD_ENTER, false);
    const bool cancel = ModalKeyPressed(keys, now, KEY_ESCAPE, false);
    const bool erase = ModalKeyPressed(keys, now, KEY_BACKSPACE, true);
    EndModalKeyFrame(keys, now);
    if (erase && !composing) RemoveLastCharacter(field);
    AppendTyped(field, TakeTypedText(), limit);
    if (confirm && !composing) {
      std::memset(text, 0, limit + 1);
      std::memcpy(text, field.data(), field.size());
      result = 1;
      break;
    }
    if (cancel && cancelAllowed != 0 && !composing) break;
    DrawField(backdrop, x, y, maxBytes, field, cancelAllowed != 0);
    PresentModalFrame();
  }
  EndTextCapture();
  EndModalBackdrop(backdrop);
  SetDefaultFontSize(fontSize);
  HoldEscapeUntilReleased();
  return result;
}
