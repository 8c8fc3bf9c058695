// Battle play whole, through the harness from a fresh program folder: a round
// on the first battle stage won by player 1's low attacks against player 2 at
// the wall, its automatic replay, the result panel's way to the settings
// screen, the stage row stepped through the random entry and back, a round
// started from there and won again, and the panel's rematch; then the next
// start banks the battle prize and watches the round's replay in the museum.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness_folder.h"
#include "shell/frame_loop.h"

namespace {

class BattleRunFolder : public HarnessFolder {
public:
    BattleRunFolder() : HarnessFolder("battle_run")
    {
        if (path.empty()) return;
        if (symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0 ||
            symlink(GAME_BUILD_DIR "/Battle", (path + "/Battle").c_str()) != 0)
            path.clear();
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

// A round from frame `at`: the intro skipped, player 2 (J) walks left to the
// wall, player 1 turns left and crouches into a low attack (DOWN + C) every 40
// frames until player 2's life is gone, some 900 frames on.
std::string WinRound(int at)
{
    std::string s = Tap(at + 5, "SPACE") + std::to_string(at + 70) + " key J down\n" + std::to_string(at + 200) +
                    " key LEFT down\n" + std::to_string(at + 222) + " key LEFT up\n";
    for (int f = at + 260; f < at + 900; f += 40)
        s += std::to_string(f) + " key DOWN down\n" + std::to_string(f) + " key C down\n" + std::to_string(f + 2) +
             " key C up\n" + std::to_string(f + 2) + " key DOWN up\n";
    return s + std::to_string(at + 950) + " key J up\n";
}

std::vector<long> Pair(const std::string& json, const std::string& key) { return ReadDumpNumbers(json, key); }

// Frames read off the run: the second round's stage starts with the wipe from
// the settings screen, whose uncovering ends on frame 1240.
constexpr int SECOND_ROUND = 1240;

TEST(BattleRun, ARoundToItsPanelTheSettingsScreenAnotherRoundAndTheRematch)
{
    BattleRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string script = WinRound(0) + Tap(1000, "Z") +          // no replay saved: the panel
                               Tap(1010, "DOWN") + Tap(1020, "Z") +   // 設定画面へ戻る
                               Tap(1110, "Z") + Tap(1120, "LEFT") + Tap(1130, "RIGHT") + Tap(1140, "Z") +
                               Tap(1150, "DOWN") + Tap(1160, "Z") +   // バトルスタート
                               WinRound(SECOND_ROUND) + Tap(SECOND_ROUND + 1000, "Z") +
                               Tap(SECOND_ROUND + 1010, "Z");         // もう１度プレイする
    const int over = 999, panel = 1001, settings = 1100, secondOver = SECOND_ROUND + 999;
    ASSERT_EQ(folder.Run(script, SECOND_ROUND + 1100,
                         {1, over, panel, 1015, settings, 1115, 1125, 1135, 1145, 1155, 1161, 1300, secondOver,
                          secondOver + 2, secondOver + 11},
                         "--battle 1"),
              0);

    const std::string start = folder.Dump(1);
    EXPECT_EQ(ReadDumpNumber(start, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(start, "GameType"), GAME_BATTLE);
    EXPECT_EQ(ReadDumpNumber(start, "BattleActive"), 1);
    EXPECT_EQ(ReadDumpNumber(start, "PlayerCount"), 2);
    EXPECT_EQ(ReadDumpNumber(start, "BattleStageCount"), 4);
    EXPECT_EQ(Pair(start, "PlayerHp"), (std::vector<long>{100, 100}));

    // Player 2's life gone: the round is player 1's, its replay saved on its own,
    // then the replay-save prompt; answered, the panel.
    const std::string decided = folder.Dump(over);
    EXPECT_EQ(ReadDumpNumber(decided, "BattleRoundOver"), 1);
    EXPECT_EQ(Pair(decided, "PlayerHp")[1], 0);
    EXPECT_EQ(Pair(decided, "BattleWins"), (std::vector<long>{1, 0}));
    EXPECT_EQ(ReadDumpNumber(decided, "ReplayPromptPending"), 1);
    EXPECT_EQ(ReadDumpNumber(decided, "StageEnded"), 0);
    EXPECT_TRUE(folder.Has(reinterpret_cast<const char*>(u8"リプレイ自動保存.qxrp")));
    EXPECT_EQ(ReadDumpNumber(folder.Dump(panel), "StageEnded"), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(panel), "BattleResultCursor"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(1015), "BattleResultCursor"), 1);

    // The settings screen: the stage row edited left onto the random entry and
    // right back to the first stage, then the start row.
    struct Step {
        int frame;
        long row, editing, choice, random;
    };
    const Step steps[] = {
        {settings, 0, 0, 0, 0}, {1115, 0, 1, 0, 0}, {1125, 0, 1, 4, 1},
        {1135, 0, 1, 0, 0},     {1145, 0, 0, 0, 0}, {1155, 1, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        const std::string d = folder.Dump(s.frame);
        EXPECT_EQ(ReadDumpNumber(d, "ScreenMode"), SCREEN_BATTLE_SETTINGS);
        EXPECT_EQ(ReadDumpNumber(d, "BattleSettingsRow"), s.row);
        EXPECT_EQ(ReadDumpNumber(d, "BattleSettingsEditing"), s.editing);
        EXPECT_EQ(ReadDumpNumber(d, "BattleStageChoice"), s.choice);
        EXPECT_EQ(ReadDumpNumber(d, "BattleRandomStage"), s.random);
    }

    // バトルスタート: a new round on the chosen stage behind the wipe.
    const std::string started = folder.Dump(1161);
    EXPECT_EQ(ReadDumpNumber(started, "GameType"), GAME_BATTLE);
    EXPECT_EQ(ReadDumpNumber(started, "BattleRoundOver"), 0);
    EXPECT_EQ(ReadDumpNumber(started, "StageEnded"), 0);
    EXPECT_EQ(ReadDumpNumber(started, "TransitionTargetScreen"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(1300), "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(Pair(folder.Dump(1300), "PlayerHp"), (std::vector<long>{100, 100}));

    // The second win counts on; its panel's rematch starts the next round at
    // once, on the same screen, with the seconds played banked as the prize.
    const std::string again = folder.Dump(secondOver);
    EXPECT_EQ(ReadDumpNumber(again, "BattleRoundOver"), 1);
    EXPECT_EQ(Pair(again, "BattleWins"), (std::vector<long>{2, 0}));
    EXPECT_EQ(Pair(again, "BattleStreaks"), (std::vector<long>{2, 0}));
    EXPECT_EQ(ReadDumpNumber(folder.Dump(secondOver + 2), "StageEnded"), 1);
    const std::string rematch = folder.Dump(secondOver + 11);
    EXPECT_EQ(ReadDumpNumber(rematch, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(rematch, "TransitionState"), 0);
    EXPECT_EQ(ReadDumpNumber(rematch, "BattleRoundOver"), 0);
    EXPECT_EQ(ReadDumpNumber(rematch, "StageEnded"), 0);
    EXPECT_EQ(Pair(rematch, "PlayerHp"), (std::vector<long>{100, 100}));
    EXPECT_EQ(Pair(rematch, "BattleWins"), (std::vector<long>{2, 0}));
    const long seconds = ReadDumpNumber(rematch, "BattlePlaySeconds");
    EXPECT_GT(seconds, 40);
    const long prize = ReadDumpNumber(rematch, "BattleModePrizeGold");
    EXPECT_EQ(prize, seconds / 10 * 10);

    // The next start: the main menu's prize box banks the prize when closed;
    // then リプレイを見る and the automatic replay (rows "..", "[Battle]", "[Data]",
    // the replay), played back as two players to the same knock-out, and back.
    const std::string watch = Tap(20, "DOWN") + Tap(40, "Z") + Tap(110, "Z") +   // the box closed
                              Tap(130, "UP") + Tap(134, "UP") + Tap(138, "UP") + Tap(142, "Z") +
                              Tap(230, "DOWN") + Tap(234, "DOWN") + Tap(240, "Z") +
                              Tap(244, "DOWN") + Tap(246, "DOWN") + Tap(248, "DOWN") + Tap(252, "ENTER");
    ASSERT_EQ(folder.Run(watch, 1600, {105, 125, 253, 1400, 1599}), 0);
    const std::string box = folder.Dump(105);
    EXPECT_EQ(ReadDumpNumber(box, "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_EQ(ReadDumpNumber(box, "active", box.find("\"MessageBox\"")), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(125), "Gold"), ReadDumpNumber(box, "Gold") + prize);
    const std::string playback = folder.Dump(253), knockOut = folder.Dump(1400), back = folder.Dump(1599);
    const long length = ReadDumpNumber(playback, "ReplayLength");
    EXPECT_GT(length, 800);
    EXPECT_EQ(ReadDumpNumber(playback, "GameType"), GAME_REPLAY);
    EXPECT_EQ(ReadDumpNumber(playback, "PlayerCount"), 2);
    EXPECT_EQ(ReadDumpNumber(playback, "BattleActive"), 1);
    EXPECT_EQ(ReadDumpNumber(knockOut, "ScreenMode"), SCREEN_PLAY);
    EXPECT_LT(ReadDumpNumber(knockOut, "ReplayTick"), length);
    EXPECT_EQ(ReadDumpNumber(knockOut, "BattleRoundOver"), 1);
    EXPECT_EQ(Pair(knockOut, "PlayerHp"), (std::vector<long>{100, 0}));
    EXPECT_EQ(ReadDumpNumber(back, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(back, "PlayerCount"), 1);
    EXPECT_EQ(ReadDumpNumber(back, "BattleActive"), 0);
}

// The way a player finds battle play: the second heroine bought in the shop,
// then left Ctrl held on custom mode opens the battle settings; a round
// started there is a two-player battle.
TEST(BattleRun, TheSecondHeroineBoughtLeftCtrlOnCustomModeOpensTheBattleSettings)
{
    BattleRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string buy = Tap(100, "Z") + Tap(320, "Z") + Tap(330, "RIGHT") + Tap(340, "Z") +   // first start
                            Tap(420, "UP") + Tap(425, "UP") + Tap(430, "Z") +                     // the shop
                            Tap(600, "LEFT") + Tap(620, "Z") + Tap(630, "Z") +                    // 幻影の宝珠, する
                            Tap(650, "X");                                                        // back
    const std::string custom = Tap(800, "DOWN") + Tap(810, "DOWN");   // the menu back at its top: to custom mode
    const std::string script = buy + custom + "850 key LCTRL down\n" + Tap(852, "Z") + "856 key LCTRL up\n" +
                               Tap(950, "DOWN") + Tap(960, "Z");   // バトルスタート
    ASSERT_EQ(folder.Run(script, 1150, {840, 945, 962, 1140}), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(840), "MainMenuCursor"), 2);
    const std::string settings = folder.Dump(945);
    EXPECT_EQ(ReadDumpNumber(settings, "ScreenMode"), SCREEN_BATTLE_SETTINGS);
    EXPECT_EQ(ReadDumpNumber(settings, "GameType"), GAME_BATTLE);
    EXPECT_EQ(ReadDumpNumber(settings, "PlayerCount"), 2);
    EXPECT_EQ(ReadDumpNumber(settings, "BattleStageCount"), 4);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(962), "TransitionTargetScreen"), SCREEN_PLAY);
    const std::string round = folder.Dump(1140);
    EXPECT_EQ(ReadDumpNumber(round, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(round, "BattleActive"), 1);
    EXPECT_EQ(Pair(round, "PlayerHp"), (std::vector<long>{100, 100}));
}

}  // namespace
