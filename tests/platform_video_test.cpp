// The headless video side of the platform: graphics, drawing, blending, kit text, screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

namespace {

constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, MAGENTA = 0xFF00FF, WHITE = 0xFFFFFF;

std::filesystem::path TempFolder() {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("platform_video_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// A BMP fixture written by SDL itself; pixels are 0x00RRGGBB, row by row.
std::string WriteBmp(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
  std::string path = (TempFolder() / name).string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = pixels[y * w + x];
  EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  return path;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EndKit();   // a kit of its own, as in a fresh process
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    SetBlendMode(BLEND_NONE, 0);
    SetTransparentColor(0, 0, 0);
    SetScalingFilter(1);
  }
  void TearDown() override {
    EndKit();
    std::filesystem::remove_all(TempFolder());
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    ReadDrawTargetPixels(pixels.data());
    return pixels[y * SCREEN_WIDTH + x];
  }
  // The columns of the box (x1, y1)-(x2, y2) that hold any non-black pixel.
  std::vector<bool> InkedColumns(int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    ReadDrawTargetPixels(pixels.data());
    std::vector<bool> inked(x2 - x1, false);
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (pixels[y * SCREEN_WIDTH + x] != 0) inked[x - x1] = true;
    return inked;
  }
  // A 4 x 2 picture: red, green, magenta, blue on top; black, white, black, white below.
  int LoadStripe() {
    return LoadGraphicFile(WriteBmp("stripe.bmp", 4, 2, {RED, GREEN, MAGENTA, BLUE, 0, WHITE, 0, WHITE}).c_str());
  }
};

TEST_F(VideoTest, StartsHeadlessAndClosesOnRequest) {
  EXPECT_TRUE(PlatformHeadless);
  ASSERT_NE(GetSdlWindow(), nullptr);
  SetWindowTitle("メロウ　ver.1");   // Shift-JIS in, UTF-8 for the window
  EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow()), reinterpret_cast<const char*>(u8"メロウ　ver.1"));
  EXPECT_EQ(ProcessMessage(), 0);
  RequestWindowClose();
  EXPECT_NE(ProcessMessage(), 0);
  EndKit();
  ASSERT_EQ(InitKit(), 0);   // a second start is a fresh window
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(VideoTest, StartFailureIsReported) {
  EndKit();
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before != nullptr ? before : "";
  UseHeadlessPlatform(false);
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(InitKit(), -1);
  EndKit();
  if (before != nullptr) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
  UseHeadlessPlatform(true);
  ASSERT_EQ(InitKit(), 0);
}

TEST_F(VideoTest, MessageBoxWritesOneLineOnStandardError) {
  testing::internal::CaptureStderr();
  ShowSystemMessageBox("Error !", ">初期化に失敗しました。\n\n- 終了します。");
  std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, reinterpret_cast<const char*>(u8"Error !: >初期化に失敗しました。  - 終了します。\n"));
}

TEST_F(VideoTest, LoadsBmpAndRefusesOtherFiles) {
  int stripe = LoadStripe();
  ASSERT_GT(stripe, 0);
  int w = 0, h = 0;
  EXPECT_EQ(GetGraphicSize(stripe, &w, &h), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(LoadGraphicFile((TempFolder() / "missing.bmp").string().c_str()), -1);
  std::ofstream((TempFolder() / "text.bmp").string()) << "not a picture";
  EXPECT_EQ(LoadGraphicFile((TempFolder() / "text.bmp").string().c_str()), -1);
}

// A 24-bit BMP header claiming width x height, with `pixelBytes` bytes after it;
// an info header of 12 bytes is the old core header with 16-bit sizes. A
// run-length coded one (8 bits, two colours) holds only its end mark, which
// decodes to a whole picture of the first colour.
std::string WriteBmpHeader(const std::string& name, int infoSize, int32_t width, int32_t height, size_t pixelBytes,
                           bool runLength = false) {
  std::string file = "BM";
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const int paletteBytes = runLength ? 8 : 0;
  put(static_cast<uint32_t>(14 + infoSize + paletteBytes + pixelBytes), 4);
  put(0, 4);
  put(static_cast<uint32_t>(14 + infoSize + paletteBytes), 4);
  put(static_cast<uint32_t>(infoSize), 4);
  if (infoSize == 12) {
    put(static_cast<uint32_t>(width), 2);
    put(static_cast<uint32_t>(height), 2);
    put(1, 2);
    put(24, 2);
  } else {
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(runLength ? 8 : 24, 2);
    put(runLength ? 1 : 0, 4);   // compression
    put(0, 4);
    put(2835, 4);
    put(2835, 4);
    put(runLength ? 2 : 0, 4);
    put(0, 4);
  }
  if (runLength) {
    put(0x00FF0000, 4);
    put(0x000000FF, 4);
    file += std::string("\x00\x01", 2);   // the end of the picture
    file += std::string(pixelBytes - 2, '\0');
  } else {
    file += std::string(pixelBytes, '\x40');
  }
  std::string path = (TempFolder() / name).string();
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

// A picture larger than the kit can draw is refused from its header, before
// anything is decoded: a 120-byte file must not make the loader hold gigabytes.
TEST_F(VideoTest, PicturesBeyondTheGraphicLimitAreRefusedFromTheirHeader) {
  ASSERT_EQ(GRAPHIC_SIZE_LIMIT, 4096);
  struct Case {
    const char* what;
    int infoSize;
    int32_t width, height;
    size_t pixelBytes;
    bool loads;
    bool runLength = false;
  } cases[] = {
      {"12000 x 12000 in 120 bytes", 40, 12000, 12000, 58, false, true},
      {"run-length coded, whole", 40, 16, 16, 58, true, true},
      {"one column too wide", 40, 4097, 1, 4097 * 3 + 1, false},
      {"one row too tall", 40, 1, 4097, 4097 * 4, false},
      {"too tall, top down", 40, 1, -4097, 4097 * 4, false},
      {"the lowest height", 40, 1, INT_MIN, 64, false},
      {"no width", 40, 0, 1, 64, false},
      {"the widest, whole", 40, 4096, 1, 4096 * 3, true},
      {"top down, whole", 40, 2, -2, 16, true},
      {"core header too wide", 12, 5000, 1, 15000, false},
      {"core header, whole", 12, 3, 2, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int handle =
        LoadGraphicFile(WriteBmpHeader("claim.bmp", c.infoSize, c.width, c.height, c.pixelBytes, c.runLength).c_str());
    EXPECT_EQ(handle > 0, c.loads);
    int w = 0, h = 0;
    if (handle > 0) {
      EXPECT_EQ(GetGraphicSize(handle, &w, &h), 0);
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, std::abs(c.height));
      DeleteGraphic(handle);
    }
  }
  EXPECT_EQ(CreateEmptyGraphic(GRAPHIC_SIZE_LIMIT + 1, 1), -1);
  EXPECT_GT(CreateEmptyGraphic(GRAPHIC_SIZE_LIMIT, 1), 0);
}

TEST_F(VideoTest, OnePictureDrawsKeyedAndOpaque) {
  SetTransparentColor(255, 0, 255);
  int stripe = LoadStripe();
  DrawRectangle(0, 0, 40, 10, BLUE, 1);
  DrawGraphic(0, 0, stripe, 1);
  DrawGraphic(10, 0, stripe, 0);
  EXPECT_EQ(Pixel(0, 0), RED);
  EXPECT_EQ(Pixel(2, 0), BLUE);   // the key colour is skipped
  EXPECT_EQ(Pixel(4, 1), BLUE);   // nothing drawn beside the picture
  EXPECT_EQ(Pixel(12, 0), MAGENTA);
  EXPECT_EQ(Pixel(10, 1), 0u);    // black is an ordinary colour here
}

TEST_F(VideoTest, TransparentColourIsFixedWhenAGraphicIsMade) {
  int blackKeyed = LoadStripe();
  int emptyBlackKeyed = CreateEmptyGraphic(4, 4);
  SetTransparentColor(255, 0, 255);
  int magentaKeyed = LoadStripe();
  DrawRectangle(0, 0, 40, 10, BLUE, 1);
  DrawGraphic(0, 0, blackKeyed, 1);
  DrawGraphic(10, 0, magentaKeyed, 1);
  DrawGraphic(20, 0, emptyBlackKeyed, 1);
  EXPECT_EQ(Pixel(0, 1), BLUE);      // black skipped
  EXPECT_EQ(Pixel(2, 0), MAGENTA);   // magenta drawn
  EXPECT_EQ(Pixel(10, 1), 0u);
  EXPECT_EQ(Pixel(12, 0), BLUE);
  EXPECT_EQ(Pixel(21, 1), BLUE);     // the empty graphic is black, keyed black
}

TEST_F(VideoTest, SubGraphicSharesPixelsAndScreenCopyTakesTheFrameSoFar) {
  int copy = CreateEmptyGraphic(SCREEN_WIDTH, SCREEN_HEIGHT);
  int sub = MakeSubGraphic(10, 10, 4, 4, copy);   // made before the copy is filled
  ASSERT_GT(sub, 0);
  DrawRectangle(10, 10, 12, 14, RED, 1);
  CopyScreenToGraphic(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, copy);
  DrawRectangle(12, 10, 14, 14, GREEN, 1);   // after the copy: not in it
  ClearDrawTarget();
  DrawGraphic(100, 100, sub, 0);
  EXPECT_EQ(Pixel(100, 100), RED);
  EXPECT_EQ(Pixel(101, 103), RED);
  EXPECT_EQ(Pixel(102, 100), 0u);
  EXPECT_EQ(Pixel(104, 100), 0u);   // the sub-graphic is 4 wide
  DeleteGraphic(copy);               // the sub-graphic keeps the pixels it shares
  DrawGraphic(200, 200, sub, 0);
  EXPECT_EQ(Pixel(200, 200), RED);
}

TEST_F(VideoTest, DrawsIntoAnEmptyGraphic) {
  int canvas = CreateEmptyGraphic(8, 8);
  SetDrawTarget(canvas);
  DrawRectangle(-4, -4, 100, 100, GREEN, 1);   // clipped to the graphic
  DrawRectangle(2, 2, 4, 4, RED, 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  EXPECT_EQ(Pixel(0, 0), 0u);
  DrawGraphic(20, 20, canvas, 0);
  EXPECT_EQ(Pixel(20, 20), GREEN);
  EXPECT_EQ(Pixel(22, 22), RED);
  EXPECT_EQ(Pixel(27, 27), GREEN);
  EXPECT_EQ(Pixel(28, 28), 0u);
}

TEST_F(VideoTest, BlendModesOnAKnownPixel) {
  struct Case {
    int mode, value;
    uint32_t expected;
  } cases[] = {
      {BLEND_NONE, 0, 0xC86400},    {BLEND_ALPHA, 255, 0xC86400}, {BLEND_ALPHA, 0, 0x6432C8},
      {BLEND_ALPHA, 128, 0x964B64}, {BLEND_ADD, 255, 0xFF96C8},   {BLEND_ADD, 128, 0xC864C8},
  };
  // Nine pixels wide, so that rows are blended both four at a time and one by one.
  int source = CreateEmptyGraphic(9, 1);
  SetDrawTarget(source);
  DrawRectangle(0, 0, 9, 1, MakeColorValue(200, 100, 0), 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  for (const Case& c : cases) {
    for (int turn = 0; turn < 2; ++turn) {
      DrawRectangle(0, 0, 9, 2, MakeColorValue(100, 50, 200), 1);
      SetBlendMode(c.mode, c.value);
      DrawRectangle(0, 0, 9, 1, MakeColorValue(200, 100, 0), 1);
      DrawGraphicPart(0, 1, 0, 0, 9, 1, source, 1, turn);
      SetBlendMode(BLEND_NONE, 0);
      for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(Pixel(x, 0), c.expected) << "rectangle, mode " << c.mode << " value " << c.value;
        EXPECT_EQ(Pixel(x, 1), c.expected) << "graphic, mode " << c.mode << " value " << c.value << " x " << x;
      }
    }
  }
}

TEST_F(VideoTest, RectangleFarCornerIsExclusive) {
  DrawRectangle(2, 3, 5, 7, WHITE, 1);
  EXPECT_EQ(Pixel(2, 3), WHITE);
  EXPECT_EQ(Pixel(4, 6), WHITE);
  EXPECT_EQ(Pixel(5, 6), 0u);
  EXPECT_EQ(Pixel(4, 7), 0u);
  DrawRectangle(10, 10, 14, 14, WHITE, 0);
  EXPECT_EQ(Pixel(13, 13), WHITE);
  EXPECT_EQ(Pixel(11, 11), 0u);   // an outline only
  EXPECT_EQ(Pixel(14, 10), 0u);
  DrawLineSegment(0, 20, 4, 20, WHITE);   // lines stop short of their end too
  EXPECT_EQ(Pixel(3, 20), WHITE);
  EXPECT_EQ(Pixel(4, 20), 0u);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawLineSegment(0, 30, 3, 33, WHITE);
  SetBlendMode(BLEND_NONE, 0);
  EXPECT_EQ(Pixel(2, 32), 0x808080u);
}

TEST_F(VideoTest, SourceRectanglesAreClippedToThePicture) {
  int stripe = LoadStripe();
  DrawRectangle(0, 0, 40, 10, BLUE, 1);
  DrawGraphicPart(10, 0, -2, 0, 8, 2, stripe, 0, 0);   // two columns before, two after
  EXPECT_EQ(Pixel(11, 0), BLUE);
  EXPECT_EQ(Pixel(12, 0), RED);
  EXPECT_EQ(Pixel(15, 1), WHITE);  // the picture's last column
  EXPECT_EQ(Pixel(16, 1), BLUE);   // beyond the picture: untouched
  DrawGraphicPart(20, 0, 0, 0, 4, 1, stripe, 0, 1);     // turned: mirrored
  EXPECT_EQ(Pixel(21, 0), MAGENTA);
  EXPECT_EQ(Pixel(23, 0), RED);
  // Rectangles far outside, as from a broken file, draw nothing and read nothing.
  DrawGraphicPart(0, 5, INT_MAX - 1, 0, INT_MAX, 2, stripe, 0, 0);
  DrawGraphicPart(0, 5, INT_MIN, INT_MIN, INT_MAX, INT_MAX, stripe, 1, 1);
  DrawGraphicPart(-3, -1, 0, 0, 4, 2, stripe, 0, 0);   // partly off the screen
  EXPECT_EQ(Pixel(0, 0), WHITE);
  EXPECT_EQ(Pixel(0, 5), BLUE);
}

TEST_F(VideoTest, DeadHandlesAreHarmless) {
  int stripe = LoadStripe();
  DeleteGraphic(stripe);
  for (int handle : {0, -1, stripe, 12345678}) {
    DrawGraphic(0, 0, handle, 0);
    DrawGraphicPart(0, 0, 0, 0, 4, 2, handle, 1, 1);
    DrawGraphicStretched(0, 0, 100, 100, handle, 0);
    DrawGraphicRotated(50, 50, 2.0, 1.0, handle, 0, 0);
    CopyScreenToGraphic(0, 0, 640, 480, handle);
    EXPECT_EQ(MakeSubGraphic(0, 0, 2, 2, handle), -1);
    EXPECT_EQ(GetGraphicSize(handle, nullptr, nullptr), -1);
    SetDrawTarget(handle);   // leaves the back buffer as the target
    DeleteGraphic(handle);
  }
  DrawRectangle(0, 0, 1, 1, RED, 1);
  EXPECT_EQ(Pixel(0, 0), RED);
  EXPECT_EQ(Pixel(1, 1), 0u);
  int again = LoadStripe();
  EXPECT_GT(again, stripe);   // ids are never handed out twice
}

TEST_F(VideoTest, StretchedAndRotatedDraws) {
  int stripe = LoadStripe();
  SetScalingFilter(0);
  DrawGraphicStretched(0, 0, 8, 4, stripe, 0);   // twice the size
  EXPECT_EQ(Pixel(1, 1), RED);
  EXPECT_EQ(Pixel(2, 0), GREEN);
  EXPECT_EQ(Pixel(7, 3), WHITE);
  EXPECT_EQ(Pixel(8, 0), 0u);
  ClearDrawTarget();
  DrawGraphicRotated(20, 20, 1.0, 3.141592653589793 / 2, stripe, 0, 0);   // a quarter turn clockwise
  EXPECT_EQ(Pixel(20, 18), RED);      // the left column is now the top row
  EXPECT_EQ(Pixel(19, 21), WHITE);    // the bottom row is now the left column
  EXPECT_EQ(Pixel(20, 21), BLUE);
  ClearDrawTarget();
  SetScalingFilter(1);
  DrawGraphicRotated(20, 20, 1.0, 0.0, stripe, 0, 1);   // unturned angle, mirrored
  EXPECT_EQ(Pixel(18, 19), BLUE);
  EXPECT_EQ(Pixel(21, 19), RED);
  EXPECT_EQ(Pixel(18, 20), WHITE);
  int red = CreateEmptyGraphic(2, 2);
  SetDrawTarget(red);
  DrawRectangle(0, 0, 2, 2, RED, 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  ClearDrawTarget();
  DrawGraphicStretched(0, 0, 10, 7, red, 0);   // filtered, without dark edges
  EXPECT_EQ(Pixel(0, 0), RED);
  EXPECT_EQ(Pixel(9, 6), RED);
  EXPECT_EQ(Pixel(10, 6), 0u);
  EXPECT_EQ(Pixel(9, 7), 0u);
}

TEST_F(VideoTest, FilteredKeyedDrawsDoNotBleedTheKeyColour) {
  SetTransparentColor(255, 0, 255);
  int picture = CreateEmptyGraphic(2, 1);
  SetDrawTarget(picture);
  DrawRectangle(0, 0, 1, 1, RED, 1);
  DrawRectangle(1, 0, 2, 1, MAGENTA, 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  DrawRectangle(0, 0, 20, 4, BLUE, 1);
  DrawGraphicStretched(0, 0, 16, 2, picture, 1);
  DrawGraphicRotated(10, 3, 3.0, 0.3, picture, 1, 0);
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 4; ++y) {
      uint32_t p = Pixel(x, y);
      EXPECT_FALSE((p >> 16) == 0xFF && (p & 0xFF) != 0) << x << "," << y << " " << std::hex << p;
    }
  }
  EXPECT_EQ(Pixel(0, 0), RED);
  EXPECT_EQ(Pixel(15, 0), BLUE);
}

TEST_F(VideoTest, KitTextTakesHalfAndFullCells) {
  SetDefaultFontSize(16);
  DrawTextString(0, 0, "AB", WHITE, 0);
  std::vector<bool> ascii = InkedColumns(0, 0, 40, 24);
  DrawTextString(0, 30, "あい", WHITE, 0);
  std::vector<bool> wide = InkedColumns(0, 30, 60, 54);
  DrawTextString(0, 60, " あ", WHITE, 0);   // a half-width blank, then a double-byte character
  std::vector<bool> mixed = InkedColumns(0, 60, 60, 84);
  auto anyIn = [](const std::vector<bool>& inked, int from, int to) {
    for (int x = from; x < to; ++x)
      if (inked[x]) return true;
    return false;
  };
  EXPECT_TRUE(anyIn(ascii, 0, 8));
  EXPECT_TRUE(anyIn(ascii, 8, 16));
  EXPECT_FALSE(anyIn(ascii, 16, 40));
  EXPECT_TRUE(anyIn(wide, 0, 16));
  EXPECT_TRUE(anyIn(wide, 16, 32));
  EXPECT_FALSE(anyIn(wide, 32, 60));
  EXPECT_FALSE(anyIn(mixed, 0, 8));
  EXPECT_TRUE(anyIn(mixed, 8, 24));
  EXPECT_FALSE(anyIn(mixed, 24, 60));
  SetDefaultFontSize(32);   // the same text at another size is laid out anew
  DrawTextString(0, 140, "AB", WHITE, 0);
  std::vector<bool> large = InkedColumns(0, 140, 60, 190);
  EXPECT_TRUE(anyIn(large, 16, 32));
  EXPECT_FALSE(anyIn(large, 32, 60));
  SetDefaultFontSize(16);
  DrawFormattedText(0, 100, WHITE, "%d", 7);
  std::vector<bool> formatted = InkedColumns(0, 100, 40, 124);
  EXPECT_TRUE(anyIn(formatted, 0, 8));
  EXPECT_FALSE(anyIn(formatted, 8, 40));
  std::string longText(3000, 'x');   // longer than the formatting buffer
  DrawFormattedText(0, 200, WHITE, "%s", longText.c_str());
}

TEST_F(VideoTest, PresentedFrameAndPngFile) {
  DrawRectangle(0, 0, 2, 2, RED, 1);
  FlipScreen();
  DrawRectangle(0, 0, 2, 2, GREEN, 1);   // after the flip: not presented yet
  const uint32_t* shown = GetPresentedPixels();
  EXPECT_EQ(shown[0], RED);
  EXPECT_EQ(shown[2], 0u);
  std::string path = (TempFolder() / "frame.png").string();
  ASSERT_TRUE(SavePresentedFramePng(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(bytes.size(), 33u);
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], SCREEN_WIDTH);
  EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], SCREEN_HEIGHT);
  // One IDAT chunk after the header: a zlib stream of the 480 rows, each a filter
  // byte (none) and 640 RGB pixels, far smaller than the rows themselves.
  auto big32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
  };
  ASSERT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "IDAT");
  const uint32_t packed = big32(33);
  ASSERT_EQ(bytes.size(), 33 + 12 + packed + 12);
  std::vector<unsigned char> rows(SCREEN_HEIGHT * (1 + 3 * SCREEN_WIDTH));
  uLongf unpacked = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &unpacked, bytes.data() + 41, packed), Z_OK);
  ASSERT_EQ(unpacked, rows.size());
  EXPECT_LT(bytes.size(), rows.size() / 20);
  for (int y = 0; y < SCREEN_HEIGHT; y++) {
    const unsigned char* row = rows.data() + y * (1 + 3 * SCREEN_WIDTH);
    ASSERT_EQ(row[0], 0) << y;
    for (int x = 0; x < SCREEN_WIDTH; x++) {
      const uint32_t pixel = static_cast<uint32_t>(row[1 + 3 * x] << 16 | row[2 + 3 * x] << 8 | row[3 + 3 * x]);
      ASSERT_EQ(pixel, shown[y * SCREEN_WIDTH + x] & 0xFFFFFF) << x << ", " << y;
    }
  }
  EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");
}

}  // namespace

// ---- The window's picture ----------------------------------------------------------------

namespace {

TEST(WindowPictureTest, LargestBoxOfTheAspectCentredWithItsWholeMultiple) {
  struct Case {
    int w, h;
    WindowPicture plan;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480, 1}},      {1920, 1080, {240, 0, 1440, 1080, 2}},
      {1280, 1024, {0, 32, 1280, 960, 2}},  {800, 600, {0, 0, 800, 600, 1}},
      {2000, 1440, {40, 0, 1920, 1440, 3}}, {320, 240, {0, 0, 320, 240, 0}},
      {641, 480, {0, 0, 640, 480, 1}},      {0, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    WindowPicture p = PlanWindowPicture(c.w, c.h);
    EXPECT_EQ(p.x, c.plan.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.plan.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.width, c.plan.width) << c.w << "x" << c.h;
    EXPECT_EQ(p.height, c.plan.height) << c.w << "x" << c.h;
    EXPECT_EQ(p.multiple, c.plan.multiple) << c.w << "x" << c.h;
  }
}

TEST(WindowPictureTest, WholeMultiplesAreCrispAndTheRestBlendsOnlyAtEdges) {
  std::vector<uint32_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) frame[y * SCREEN_WIDTH + x] = x < 320 ? RED : BLUE;
  frame[0] = GREEN;   // one pixel of its own in the corner
  // Exactly twice the size: the linear step adds nothing to the nearest one.
  std::vector<uint32_t> enlarged(1280 * 960), scaled(1280 * 960);
  EnlargeFrame(frame.data(), 2, enlarged.data(), 1280);
  EXPECT_EQ(enlarged[0], GREEN);
  EXPECT_EQ(enlarged[1281], GREEN);
  EXPECT_EQ(enlarged[2], RED);
  ScaleFrameLinearly(frame.data(), PlanWindowPicture(1280, 960), scaled.data(), 1280);
  EXPECT_EQ(scaled, enlarged);
  // 2.25 times: the split between the halves blends in at most two columns (the
  // linear step spreads one enlarged pixel), everything else is a frame colour.
  const WindowPicture plan = PlanWindowPicture(1920, 1080);
  std::vector<uint32_t> out(static_cast<size_t>(plan.width) * plan.height, 0x123456);
  ScaleFrameLinearly(frame.data(), plan, out.data(), plan.width);
  for (int y = 10; y < plan.height; y += 97) {
    int blended = 0, lastRed = -1;
    for (int x = 0; x < plan.width; ++x) {
      uint32_t p = out[static_cast<size_t>(y) * plan.width + x];
      if (p == RED) lastRed = x;
      if (p != RED && p != BLUE) ++blended;
    }
    EXPECT_LE(blended, 2) << "row " << y;
    EXPECT_NEAR(lastRed, plan.width / 2, 2) << "row " << y;
  }
  EXPECT_EQ(out.back(), BLUE);
  EXPECT_EQ(out[0], GREEN);
}

// A frame sent after another with only some rows changed: the window rows
// written from those rows alone come out as a whole new scaling would.
TEST(WindowPictureTest, OnlyChangedRowsAreScaledAndTheResultIsTheWholeScaling) {
  std::vector<uint32_t> before(SCREEN_WIDTH * SCREEN_HEIGHT), after;
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  after = before;
  bool changed[SCREEN_HEIGHT] = {};
  for (int y : {0, 1, 200, 201, 202, 333, 478, 479}) {   // both ends, a run, a single row
    changed[y] = true;
    for (int x = 0; x < SCREEN_WIDTH; x += 3) after[y * SCREEN_WIDTH + x] ^= 0x5A5A5A;
  }
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{640, 480}, Case{1280, 960}, Case{1920, 1080}, Case{800, 600}, Case{320, 240}}) {
    const WindowPicture plan = PlanWindowPicture(c.w, c.h);
    const bool wholeOnly = plan.multiple >= 1 && plan.width == SCREEN_WIDTH * plan.multiple;
    auto scale = [&](const std::vector<uint32_t>& frame, std::vector<uint32_t>* out, const bool* rows) {
      if (wholeOnly) {
        EnlargeFrame(frame.data(), plan.multiple, out->data(), plan.width, rows);
      } else {
        ScaleFrameLinearly(frame.data(), plan, out->data(), plan.width, rows);
      }
    };
    std::vector<uint32_t> sent(static_cast<size_t>(plan.width) * plan.height), whole(sent.size());
    scale(before, &sent, nullptr);
    scale(after, &sent, changed);
    scale(after, &whole, nullptr);
    EXPECT_EQ(sent, whole) << c.w << "x" << c.h;
  }
}

}  // namespace
