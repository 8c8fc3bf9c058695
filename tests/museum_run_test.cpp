// The museum whole, through the harness from fresh program folders: a replay
// that a real run recorded is chosen in the file picker from the main menu's
// museum and played back to its end, back on the museum's list; and bindings
// changed on both control-settings pages are kept by the control file, so the
// next start reads them and they act on the main menu.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frontend/main_menu.h"
#include "frontend/museum.h"
#include "harness_folder.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {

class MuseumRunFolder : public HarnessFolder {
public:
    MuseumRunFolder() : HarnessFolder("museum_run")
    {
        if (!path.empty() && symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0) path.clear();
    }
    bool Has(const std::string& name) const
    {
        struct stat info;
        return stat((path + "/" + name).c_str(), &info) == 0 && info.st_size > 0;
    }
};

std::string Tap(int frame, const char* key)
{
    return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
}

// A first start from the opening to the main menu's museum entry, decided on
// frame 432; the museum's list takes keys from frame 512.
std::string ToTheMuseum()
{
    return Tap(100, "Z") +                                    // the opening
           Tap(320, "Z") + Tap(330, "RIGHT") + Tap(340, "Z") +  // the title's question: しない
           Tap(420, "UP") + Tap(424, "UP") + Tap(428, "UP") +   // from the top up over the last entries
           Tap(432, "Z");
}

long ReadIn(const std::string& json, const std::string& object, const std::string& key)
{
    size_t at = json.find("\"" + object + "\"");
    return at == std::string::npos ? -999 : ReadDumpNumber(json, key, at);
}

// Row `player` of a dump's 2 x 9 binding table.
std::vector<long> BindingsOf(const std::string& json, const std::string& key, int player)
{
    const std::vector<long> all = ReadDumpNumbers(json, key);
    if (all.size() != 2 * BINDING_SLOT_COUNT) return {};
    return std::vector<long>(all.begin() + player * BINDING_SLOT_COUNT, all.begin() + (player + 1) * BINDING_SLOT_COUNT);
}

TEST(MuseumRun, AReplayRecordedByARunIsPickedFromTheMuseumAndPlayedBackToItsEnd)
{
    MuseumRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The recording: the first simple stage cleared by its shipped solution,
    // the replay-save prompt answered する and the file named run1 in the picker.
    const std::string record = ShiftedSolution("simple000.txt", 0) + Tap(600, "RIGHT") + Tap(610, "Z") +
                               Tap(614, "19") + Tap(616, "22") + Tap(618, "49") + Tap(620, "2") +   // r u n 1
                               Tap(624, "ENTER");
    ASSERT_EQ(folder.Run(record, 700, {560}, "--stage " + folder.path + "/Data/Simple/simple000.qxsd"), 0);
    const std::string recorded = folder.Dump(560);
    EXPECT_EQ(ReadDumpNumber(recorded, "StageEndState"), CLEAR_CELEBRATE);
    const long ticks = ReadDumpNumber(recorded, "ReplayTick");
    EXPECT_GT(ticks, 200);
    ASSERT_TRUE(folder.Has("run1.qxrp"));
    const long doorX = ReadIn(recorded, "Players", "x"), doorY = ReadIn(recorded, "Players", "y");

    // The museum: リプレイを見る, then in the picker (rows: "..", "[Data]", the
    // replay) the file, then its playback to the door and back.
    const std::string watch = ToTheMuseum() + Tap(520, "DOWN") + Tap(524, "DOWN") + Tap(530, "Z") +
                              Tap(534, "DOWN") + Tap(536, "DOWN") + Tap(540, "ENTER");
    ASSERT_EQ(folder.Run(watch, 1300, {430, 512, 529, 538, 541, 700, 1000, 1200}), 0);
    const std::string menu = folder.Dump(430), museum = folder.Dump(512), onReplays = folder.Dump(529);
    EXPECT_EQ(ReadDumpNumber(menu, "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_EQ(ReadDumpNumber(menu, "MainMenuCursor"), MENU_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(museum, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(museum, "MuseumListActive"), 1);
    EXPECT_EQ(ReadDumpNumber(museum, "MuseumCursor"), 0);
    EXPECT_EQ(ReadDumpNumber(onReplays, "MuseumCursor"), MUSEUM_REPLAYS);
    const long gold = ReadDumpNumber(museum, "Gold");

    // While the picker is open the playback's settings are kept, nothing is loaded yet.
    const std::string picking = folder.Dump(538);
    EXPECT_EQ(ReadDumpNumber(picking, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(picking, "GameType"), GAME_REPLAY);
    EXPECT_EQ(ReadDumpNumber(picking, "PlaybackPlayerCountBackup"), 1);
    EXPECT_EQ(ReadDumpNumber(picking, "ReplayLength"), 0);
    const std::string chosen = folder.Dump(541);
    EXPECT_EQ(ReadDumpNumber(chosen, "ReplayLength"), ticks);
    EXPECT_EQ(ReadDumpNumber(chosen, "TransitionTargetScreen"), SCREEN_PLAY);

    // Playback runs tick by tick through the log.
    const std::string early = folder.Dump(700), late = folder.Dump(1000);
    EXPECT_EQ(ReadDumpNumber(early, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(late, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(late, "GameType"), GAME_REPLAY);
    EXPECT_GT(ReadDumpNumber(late, "ReplayTick"), ReadDumpNumber(early, "ReplayTick"));
    EXPECT_LT(ReadDumpNumber(late, "ReplayTick"), ticks);

    // Its end: the heroine stands where the recording left her, at the door;
    // the museum's list is back on the replay entry and the playback paid nothing.
    const std::string back = folder.Dump(1200);
    EXPECT_EQ(ReadDumpNumber(back, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(back, "MuseumListActive"), 1);
    EXPECT_EQ(ReadDumpNumber(back, "MuseumCursor"), MUSEUM_REPLAYS);
    EXPECT_EQ(ReadIn(back, "Players", "x"), doorX);
    EXPECT_EQ(ReadIn(back, "Players", "y"), doorY);
    EXPECT_EQ(ReadDumpNumber(back, "PlayerCount"), 1);
    EXPECT_EQ(ReadDumpNumber(back, "SubStepsPerFrame"), 1);
    EXPECT_EQ(ReadDumpNumber(back, "Gold"), gold);
}

constexpr int KEY_W = 17;
constexpr int PAD_BUTTON_3 = 64;

TEST(MuseumRun, BindingsChangedOnBothPagesAreKeptForTheNextStartAndAct)
{
    MuseumRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Pad 1 plugged in from the start, so the pad page opens.
    std::string change = "0 pad 1 0\n" + ToTheMuseum();
    for (int f = 520; f < 536; f += 4) change += Tap(f, "DOWN");   // コントロール設定（キーボード）
    change += Tap(540, "Z") + Tap(550, "ENTER") + Tap(560, "W") +   // うえ becomes W
              Tap(570, "SPACE") +                                   // saved, the list again
              Tap(580, "DOWN") + Tap(590, "Z");                     // コントロール設定（ジョイパッド）
    for (int f = 600; f < 620; f += 4) change += Tap(f, "DOWN");   // ブロック
    change += Tap(630, "ENTER") + "640 pad 1 64\n642 pad 1 0\n" +   // ボタン３
              Tap(650, "SPACE") + Tap(660, "X");                    // saved; the museum left
    ASSERT_EQ(folder.Run(change, 760, {539, 545, 555, 565, 575, 595, 635, 645, 655, 759}), 0);

    const std::string keyPage = folder.Dump(545), capturing = folder.Dump(555), captured = folder.Dump(565);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(539), "MuseumCursor"), MUSEUM_KEY_CONFIG);
    EXPECT_EQ(ReadDumpNumber(keyPage, "MuseumListActive"), 0);
    EXPECT_EQ(ReadDumpNumber(capturing, "ControlCaptureActive"), 1);
    EXPECT_EQ(ReadDumpNumber(captured, "ControlCaptureActive"), 0);
    const std::vector<long> defaults = BindingsOf(keyPage, "KeyboardBindings", 0);
    ASSERT_EQ(defaults.size(), static_cast<size_t>(BINDING_SLOT_COUNT));
    std::vector<long> keys = defaults;
    keys[BIND_UP] = KEY_W;
    EXPECT_EQ(BindingsOf(captured, "KeyboardBindings", 0), keys);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(575), "MuseumListActive"), 1);

    const std::string padPage = folder.Dump(595), padCapture = folder.Dump(635), padCaptured = folder.Dump(645);
    EXPECT_EQ(ReadDumpNumber(padPage, "MuseumCursor"), MUSEUM_PAD_CONFIG);
    EXPECT_EQ(ReadDumpNumber(padPage, "MuseumListActive"), 0);
    EXPECT_EQ(ReadDumpNumber(padCapture, "ControlActionCursor"), BIND_BLOCK);
    EXPECT_EQ(ReadDumpNumber(padCapture, "ControlCaptureActive"), 1);
    std::vector<long> pads = BindingsOf(padPage, "PadBindings", 0);
    ASSERT_EQ(pads.size(), static_cast<size_t>(BINDING_SLOT_COUNT));
    pads[BIND_BLOCK] = PAD_BUTTON_3;
    EXPECT_EQ(BindingsOf(padCaptured, "PadBindings", 0), pads);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(655), "MuseumListActive"), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(759), "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_TRUE(folder.Has("QX_ControlData.sav"));

    // A second process in the same folder starts with both bindings. On the main
    // menu the arrow no longer moves up, W does (wrapping to the last entries);
    // the pad's old block button decides nothing, button 3 opens the shop.
    const std::string next = Tap(20, "DOWN") + Tap(40, "Z") +   // the opening gives way; the title
                             Tap(110, "UP") + Tap(120, "W") + Tap(130, "W") +
                             "140 pad 1 16\n142 pad 1 0\n150 pad 1 64\n152 pad 1 0\n";
    ASSERT_EQ(folder.Run(next, 200, {10, 115, 125, 135, 145, 155, 199}), 0);
    const std::string start = folder.Dump(10);
    EXPECT_EQ(BindingsOf(start, "KeyboardBindings", 0), keys);
    EXPECT_EQ(BindingsOf(start, "PadBindings", 0), pads);
    EXPECT_EQ(BindingsOf(start, "KeyboardBindings", 1), BindingsOf(keyPage, "KeyboardBindings", 1));
    EXPECT_EQ(ReadDumpNumber(folder.Dump(115), "MainMenuCursor"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(125), "MainMenuCursor"), MENU_QUIT);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(135), "MainMenuCursor"), MENU_SHOP);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(145), "TransitionState"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(155), "TransitionTargetScreen"), SCREEN_ITEM_SHOP);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(199), "ScreenMode"), SCREEN_ITEM_SHOP);
}

}  // namespace
