// The generated pictures against the rectangles the game draws from them:
// every rectangle lies inside every picture its slot can be loaded from, and
// the sprite frames the play screen shows are painted, not left clear.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <map>
#include <string>

#include "shell/graphics.h"
#include "tools/datagen/art_rects.h"

namespace {

struct LoadedPicture {
    int w = 0, h = 0;
    SDL_Surface* rgb = nullptr;
};

class ArtRectsTest : public ::testing::Test {
protected:
    static std::map<std::string, LoadedPicture>& Cache() {
        static std::map<std::string, LoadedPicture> cache;
        return cache;
    }
    static const LoadedPicture& Load(const char* name) {
        auto found = Cache().find(name);
        if (found != Cache().end()) return found->second;
        LoadedPicture picture;
        std::string path = std::string(GAME_BUILD_DIR "/Data/Graphic/") + name + ".bmp";
        if (SDL_Surface* loaded = SDL_LoadBMP(path.c_str())) {
            picture.rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(loaded);
            if (picture.rgb != nullptr) picture.w = picture.rgb->w, picture.h = picture.rgb->h;
        }
        return Cache().emplace(name, picture).first->second;
    }
    static void TearDownTestSuite() {
        for (auto& entry : Cache()) SDL_FreeSurface(entry.second.rgb);
        Cache().clear();
    }
    static int InkIn(const LoadedPicture& p, const ArtRect& r) {
        int ink = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint8_t* px = static_cast<const uint8_t*>(p.rgb->pixels) + y * p.rgb->pitch + x * 3;
                ink += !(px[0] == 255 && px[1] == 0 && px[2] == 255);
            }
        return ink;
    }
    ArtRect rects[ART_RECT_CAPACITY];
    int count = CollectArtRects(rects, ART_RECT_CAPACITY);
};

TEST_F(ArtRectsTest, EverySlotHasPictures) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    for (int slot = 0; slot < GRAPHIC_LOADED_SLOT_COUNT; ++slot) {
        int n = ListSlotFiles(slot, files, SLOT_FILE_CAPACITY);
        ASSERT_GT(n, 0) << "slot " << slot;
        for (int i = 0; i < n; ++i) EXPECT_GT(Load(files[i].name).w, 0) << files[i].name << " does not load";
    }
    EXPECT_GT(count, 1000);  // the animation tables are gathered too
    EXPECT_LT(count, ART_RECT_CAPACITY);
}

TEST_F(ArtRectsTest, EveryRectangleLiesInsideItsPictures) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    for (int i = 0; i < count; ++i) {
        const ArtRect& r = rects[i];
        int n = ListSlotFiles(r.slot, files, SLOT_FILE_CAPACITY);
        ASSERT_GT(n, 0) << r.what << ": slot " << r.slot;
        for (int k = 0; k < n; ++k) {
            const LoadedPicture& p = Load(files[k].name);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= p.w && r.y + r.h <= p.h)
                << r.what << " " << r.group << "/" << r.frame << " (" << r.x << "," << r.y << " " << r.w << "x"
                << r.h << ") outside " << files[k].name << " " << p.w << "x" << p.h;
        }
    }
}

// The sprites of the play screen each carry art in every frame.
TEST_F(ArtRectsTest, PlayScreenFramesArePainted) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    for (int i = 0; i < count; ++i) {
        const ArtRect& r = rects[i];
        bool playSprite = r.kind == ART_TILE || r.kind == ART_PICKUP || r.kind == ART_BACKDROP_SPRITE ||
                          (r.kind == ART_HEROINE && r.slot == GRAPHIC_CHR_P1) ||
                          std::strcmp(r.what, "enemy") == 0 || std::strcmp(r.what, "rare enemy") == 0;
        if (!playSprite) continue;
        int n = ListSlotFiles(r.slot, files, SLOT_FILE_CAPACITY);
        for (int k = 0; k < n; ++k) {
            const LoadedPicture& p = Load(files[k].name);
            if (p.rgb == nullptr || r.x + r.w > p.w || r.y + r.h > p.h) continue;
            EXPECT_GT(InkIn(p, r), 0) << r.what << " " << r.group << "/" << r.frame << " in " << files[k].name;
        }
    }
}

// Every frame a scene shows carries art, and so does each figure's mirrored pose;
// the scene props are painted whole (they are drawn opaque).
TEST_F(ArtRectsTest, SceneFiguresArePainted) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    int figures = 0;
    for (int i = 0; i < count; ++i) {
        const ArtRect& r = rects[i];
        if (r.kind != ART_SCENE_FIGURE) continue;
        figures++;
        int n = ListSlotFiles(r.slot, files, SLOT_FILE_CAPACITY);
        for (int k = 0; k < n; ++k) {
            const LoadedPicture& p = Load(files[k].name);
            if (p.rgb == nullptr || r.x + r.w > p.w || r.y + r.h > p.h) continue;
            EXPECT_GT(InkIn(p, r), 0) << r.what << " " << r.group << "/" << r.frame << " in " << files[k].name;
        }
    }
    EXPECT_GT(figures, 150);
    const LoadedPicture& dem = Load("DEM_01");
    ASSERT_NE(dem.rgb, nullptr);
    ArtRect props{GRAPHIC_DEM, 344, 240, 160, 32, ART_CELL, -1, 0, 0, 1, "props"};
    EXPECT_EQ(InkIn(dem, props), 160 * 32);
}

// The stated pieces of the interface, the title, the tabs and the scenes,
// and the menu sprites' frames, carry art in every picture they are read from.
TEST_F(ArtRectsTest, StatedRectanglesAndMenuSpritesArePainted) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    for (int i = 0; i < count; ++i) {
        const ArtRect& r = rects[i];
        if (i >= STATED_ART_RECT_COUNT && r.kind != ART_MENU_SPRITE) continue;
        int n = ListSlotFiles(r.slot, files, SLOT_FILE_CAPACITY);
        for (int k = 0; k < n; ++k) {
            const LoadedPicture& p = Load(files[k].name);
            ASSERT_NE(p.rgb, nullptr) << files[k].name;
            if (r.x + r.w > p.w || r.y + r.h > p.h) continue;  // reported by the test above
            EXPECT_GT(InkIn(p, r), 0) << r.what << " in " << files[k].name;
        }
    }
}

// The looping menu sprites (the block wave, the award marks) and the effect
// frames keep clear of the stated pictures of their sheets, such as the
// opening logo, the menu bands, the list plates and the editor's cursor.
TEST_F(ArtRectsTest, AnimationFramesKeepClearOfStatedPictures) {
    for (int i = 0; i < count; ++i) {
        const ArtRect& m = rects[i];
        bool menuSprite = m.kind == ART_MENU_SPRITE && m.slot != GRAPHIC_CHR_P1;
        if (!menuSprite && m.kind != ART_EFFECT) continue;
        for (int k = 0; k < STATED_ART_RECT_COUNT; ++k) {
            const ArtRect& s = STATED_ART_RECTS[k];
            if (s.slot != m.slot || std::strcmp(s.what, m.what) == 0) continue;  // the ice is stated whole
            bool overlap = m.x < s.x + s.w && s.x < m.x + m.w && m.y < s.y + s.h && s.y < m.y + m.h;
            EXPECT_FALSE(overlap) << m.what << " " << m.group << "/" << m.frame << " over " << s.what;
        }
    }
}

// Hearts on the strip stand 9 px apart from 12 px into their cell: the first
// frame's ink lies within 8 columns there, so neighbours never touch.
TEST_F(ArtRectsTest, StripHeartFitsItsPitch) {
    const LoadedPicture& item = Load("ITEM");
    ASSERT_NE(item.rgb, nullptr);
    ArtRect cell{GRAPHIC_ITEM, 32, 0, 32, 32, ART_PICKUP, -1, 1, 0, 1, "heart"};
    ArtRect inside{GRAPHIC_ITEM, 32 + 12, 0, 8, 32, ART_PICKUP, -1, 1, 0, 1, "heart"};
    EXPECT_GT(InkIn(item, inside), 20);
    EXPECT_EQ(InkIn(item, cell), InkIn(item, inside));
}

}  // namespace
