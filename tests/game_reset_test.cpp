// The reset between tests reaches every global of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "enemies/enemy_pool.h"
#include "game_reset.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {

class GameReset : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
};

// The game library's writable globals with outside linkage, as the linker sees them.
std::set<std::string> ReadLibraryGlobals()
{
    std::set<std::string> names;
    FILE* nm = popen("nm --defined-only '" GAME_BUILD_DIR "/libgame.a' 2>/dev/null", "r");
    if (nm == nullptr) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        // Mangled names (_Z...) are statics of functions or namespaces, out of reach; names
        // from "__" on are the compiler's own (the address sanitizer's __odr_asan markers).
        if ((type == "B" || type == "D") && name.rfind("_Z", 0) != 0 && name.rfind("__", 0) != 0) names.insert(name);
    }
    pclose(nm);
    return names;
}

TEST_F(GameReset, EveryGameGlobalIsPutBack)
{
    std::set<std::string> known;
    for (const std::string& name : ListResetGlobals()) known.insert(name);
    for (const std::string& name : ListGlobalsLeftAlone()) known.insert(name);
    const std::set<std::string> library = ReadLibraryGlobals();
    ASSERT_GT(library.size(), 100u) << "nm found no globals in libgame.a";
    for (const std::string& name : library)
        EXPECT_TRUE(known.count(name)) << name << ": add it to GAME_GLOBALS in tests/game_reset.cpp";
}

TEST_F(GameReset, ChangedGlobalsTakeTheirStartValuesAgain)
{
    PlayerCount = 2;
    SpinAngle = 99;
    PlayFrozen = PLAY_RUNNING;
    GameSpeed = 3;
    KeyRepeatDelay = 1;
    Enemies[3].Active = 1;
    EnemyCount = 4;
    ScreenMode = SCREEN_PLAY;
    ResetGameGlobals();
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(SpinAngle, 5);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    EXPECT_EQ(GameSpeed, 1);
    EXPECT_EQ(KeyRepeatDelay, 12);
    EXPECT_EQ(Enemies[3].Active, 0);
    EXPECT_EQ(EnemyCount, 0);
    EXPECT_EQ(ScreenMode, 0);
}

}  // namespace
