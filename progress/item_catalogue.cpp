// The shop's catalogue: names, prices, how many may be held, the descriptions
// of the shop's window, and the rule that puts each item on sale.
#include "progress/item_catalogue.h"

// Items per category, in the row order of ItemCatalogue and ShopUnlockRules: quest aids, colours,
// skills, things to wear, pictures and special goods, 87 in all. Both tables are ITEM_SLOT_COUNT
// wide, so shorter rows end in default entries, and these sizes tell the real items from that
// padding. Nothing checks them against the tables: a count too small hides the last items from
// IsCatalogueSlot and GetCollectionPercent, and one too large lets padding pass as goods.
const int32_t ItemCategorySizes[ITEM_CATEGORY_COUNT] = {6, 11, 27, 18, 14, 11};

// The limit is the category's own size, not the width of the tables: (1, 10) is the last colour
// and passes, while (1, 11) and (0, 6) fail although the arrays have elements there.
bool IsCatalogueSlot(int32_t category, int32_t slot) {
    // The category must be tested first: && stops at the first false part, so ItemCategorySizes is
    // not read outside its bounds for -1 or ITEM_CATEGORY_COUNT.
    return category >= 0 && category < ITEM_CATEGORY_COUNT && slot >= 0 && slot < ItemCategorySizes[category];
}

// Descriptions are laid out for the shop's window: at most 34 full-width
// characters a line, "↓" between lines.
const ItemEntry ItemCatalogue[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT] = {
    {
        // Aid items for the quests; the shop does not sell them.
        {20, 10, "生命の秘薬", "クエスト中に使うと、ライフを回復できる秘薬。"},
        {40, 5, "魔力の秘薬", "クエスト中に使うと、魔力を回復できる秘薬。"},
        {30, 3, "封印の札", "クエスト中に使うと、まわりの敵をしばらく封じ込める札。"},
        {60, 2, "無敵の薬", "クエスト中に使うと、しばらくの間ダメージを受けなくなる薬。"},
        {20, 5, "魔法のルーペ", "クエスト中に使うと、隠れたアイテムを見つけられるルーペ。"},
        {80, 2, "秘密の鍵", "クエスト中に使うと、閉ざされた扉をひとつ開けられる鍵。"},
    },
    {
        {600, 1, "カラー１", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {600, 1, "カラー２", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {600, 1, "カラー３", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {1200, 1, "カラー４", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {1200, 1, "カラー５", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {1200, 1, "カラー６", "服の色を変えられるカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {2400, 1, "カラー７", "めずらしい色のカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {2400, 1, "カラー８", "めずらしい色のカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {2400, 1, "カラー９", "めずらしい色のカラーセット。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {4800, 1, "カラー１０", "腕利きの冒険者だけが着られる特別な色。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
        {4800, 1, "カラー１１", "すべてを乗り越えた者に贈られる特別な色。↓プレイヤー設定で選ぶと、すぐに着替えられます。"},
    },
    {
        {1000, 1, "エンジェルウィング", "向いている方向へ素早く飛ぶスキル。↓使っている間はダメージを受けません。"},
        {800, 1, "エンジェルウィング（上）", "真上へ大きく飛び上がるスキル。↓飛び上がる瞬間に、敵をシールできます。"},
        {800, 1, "エンジェルウィング（下）", "真下へ一気に降りるスキル。↓触れた敵をシールできます。"},
        {200, 1, "エンジェルステップ", "地上を向いている方向へ素早く移動するスキル。↓ジャンプ中は使えません。"},
        {400, 1, "ウィンドウォーク", "ジャンプ中に使うと、空中でもう一度ジャンプできるスキル。"},
        {600, 1, "テレポート", "ステージのスタート地点へ一瞬で戻るスキル。"},
        {200, 1, "バーティカル", "真上にブロックを作ったり壊したりするスキル。"},
        {100, 1, "ダブル", "前と後ろに同時にブロックを作ったり壊したりするスキル。"},
        {200, 1, "トリプル", "横に３個並べてブロックを作るスキル。"},
        {200, 1, "ウォール", "縦に３個並べてブロックを作るスキル。"},
        {200, 1, "ブレイク", "自分のまわり２ブロック分のブロックをまとめて壊すスキル。"},
        {100, 1, "マジックアロー", "まっすぐ飛ぶ魔法の弾を撃つスキル。"},
        {400, 1, "マジックボール", "壁に沿って進む魔法の弾を撃つスキル。↓敵に当たると爆発し、まわりの敵も巻き込みます。"},
        {800, 1, "ティンクルスター", "壁を通り抜ける星の弾を、いくつも同時に撃つスキル。"},
        {1000, 1, "シャイニング", "自分のまわりを広く攻撃するスキル。"},
        {400, 1, "サーチ", "ステージに隠れたアイテムを、すべて出現させるスキル。"},
        {300, 1, "ヒール", "ライフを１回復するスキル。"},
        {400, 1, "マジックシールド", "砲台の攻撃、爆弾ブロックの爆風、針の山から身を守るスキル。"},
        {700, 1, "リザレクション", "ライフが０になったとき、一度だけライフを全回復するスキル。"},
        {0, 1, "サイト", "自分がブロックを作る場所を表示するスキル。"},
        {400, 1, "クイック", "ブロックを作る速さが上がるスキル。"},
        {600, 1, "インパクト", "敵をシールしておける時間が２倍になるスキル。"},
        {600, 1, "マナチャージ", "ハートを取ると、魔力も一緒に回復するスキル。"},
        {400, 1, "ライフブーストＬＶ１", "ライフの最大値が増えるスキル。"},
        {800, 1, "ライフブーストＬＶ２", "ライフの最大値が大きく増えるスキル。"},
        {300, 1, "マジックブースト　紫", "紫のオーブを取ったときの魔力の回復量が増えるスキル。"},
        {800, 1, "マジックブースト　青", "青のオーブを取ったときの魔力の回復量が増えるスキル。"},
    },
    {
        {600, 1, "リボン（赤）", "髪に結ぶ赤いリボン。↓プレイヤー設定で身につけられます。"},
        {1200, 1, "リボン（白）", "髪に結ぶ白いリボン。↓プレイヤー設定で身につけられます。"},
        {1800, 1, "リボン（黒）", "髪に結ぶ黒いリボン。↓プレイヤー設定で身につけられます。"},
        {600, 1, "シルクハット（黒）", "紳士のたしなみ、黒いシルクハット。↓プレイヤー設定で身につけられます。"},
        {1000, 1, "シルクハット（白）", "舞踏会にも似合う白いシルクハット。↓プレイヤー設定で身につけられます。"},
        {600, 1, "サングラス", "まぶしい日差しもへっちゃらなサングラス。↓プレイヤー設定で身につけられます。"},
        {800, 1, "豆人形", "頭の上にちょこんと乗る小さな人形。↓プレイヤー設定で身につけられます。"},
        {2500, 1, "レア豆人形", "めったに見つからない、光る豆人形。↓プレイヤー設定で身につけられます。"},
        {800, 1, "ティアラ", "小さな宝石のついたティアラ。↓プレイヤー設定で身につけられます。"},
        {800, 1, "アンテナ", "何かを受信しているらしいアンテナ。↓プレイヤー設定で身につけられます。"},
        {800, 1, "チトラ耳", "ふわふわの動物の耳。↓プレイヤー設定で身につけられます。"},
        {1200, 1, "黒チトラ耳", "ふわふわの黒い動物の耳。↓プレイヤー設定で身につけられます。"},
        {1000, 1, "プリン", "頭に乗せたおいしそうなプリン。↓プレイヤー設定で身につけられます。"},
        {1000, 1, "トロルマスク", "ちょっとこわい顔のトロルのお面。↓プレイヤー設定で身につけられます。"},
        {1500, 1, "キューティトロルマスク", "かわいくなったトロルのお面。↓プレイヤー設定で身につけられます。"},
        {2000, 1, "ダンディトロルマスク", "ひげがりっぱなトロルのお面。↓プレイヤー設定で身につけられます。"},
        {800, 1, "麦わら帽子（茶）", "夏の冒険にぴったりの麦わら帽子。↓プレイヤー設定で身につけられます。"},
        {2000, 1, "麦わら帽子（白）", "白いリボンの麦わら帽子。↓プレイヤー設定で身につけられます。"},
    },
    {
        {1000, 1, "ゼリンｖｓdavoゼリン", "二人のゼリンがにらみ合う一枚。↓ミュージアムのアートで鑑賞できます。"},
        {1000, 1, "メロウブライト", "冒険の始まりを描いた一枚。↓ミュージアムのアートで鑑賞できます。"},
        {800, 1, "星見の丘", "丘の上で星空を見上げる一枚。↓ミュージアムのアートで鑑賞できます。"},
        {800, 1, "３姉妹", "仲のよい三人を描いた一枚。↓ミュージアムのアートで鑑賞できます。"},
        {800, 1, "davoゼリン", "不敵にほほえむ一枚。↓ミュージアムのアートで鑑賞できます。"},
        {800, 1, "マリーゴールド", "花畑でひと休みする一枚。↓ミュージアムのアートで鑑賞できます。"},
        {600, 1, "口元", "ちょっと気になる口元の一枚。↓ミュージアムのアートで鑑賞できます。"},
        {600, 1, "zu＆ゼリン", "肩を並べて歩く一枚。↓ミュージアムのアートで鑑賞できます。"},
        {600, 1, "冒険者ゼリン", "旅じたくを整えた冒険者の一枚。↓ミュージアムのアートで鑑賞できます。"},
        {500, 1, "ばとるしーん", "ブロックと魔法が飛び交う一枚。↓ミュージアムのアートで鑑賞できます。"},
        {500, 1, "こっそり", "物かげからのぞく一枚。↓ミュージアムのアートで鑑賞できます。"},
        {500, 1, "お茶がおいしいですね～", "のんびりお茶を楽しむ一枚。↓ミュージアムのアートで鑑賞できます。"},
        {500, 1, "雨上がりの午後", "雨上がりの空に虹がかかる一枚。↓ミュージアムのアートで鑑賞できます。"},
        {96, 1, "黄昏の姫", "夕焼けの中にたたずむ一枚。↓ミュージアムのアートで鑑賞できます。"},
    },
    {
        {100, 1, "幻影の宝珠", "もう一人の自分を呼び出す宝珠。２人プレイができます。↓左Ｃｔｒｌを押しながらカスタムモードを選ぶとバトルモード。"},
        {3000, 1, "闇の宝珠", "闇の力を秘めた宝珠。↓プレイヤー設定で２人目のキャラクターを選べるようになります。"},
        {1000, 1, "一人前冒険者の証", "一人前と認められた冒険者の証。↓難易度「ハード」を選べるようになります。"},
        {2000, 1, "熟練冒険者の証", "数々の試練を越えた冒険者の証。↓難易度「ベリーハード」を選べるようになります。"},
        {3000, 1, "悪夢の予言書", "悪夢の訪れを告げる不吉な書。↓ゲーム設定でナイトメアモードを選べるようになります。"},
        {300, 1, "青星のかけら", "時の流れを早める青い星のかけら。↓より速いゲームスピードを選べるようになります。"},
        {600, 1, "赤星のかけら", "時の流れをさらに早める赤い星のかけら。↓最も速いゲームスピードを選べるようになります。"},
        {500, 1, "設計図", "ステージの作り方が記された設計図。↓ステージ作成モードが遊べるようになります。"},
        {500, 1, "サバイバル指南書", "生き残るための心得が記された書。↓サバイバルモードが遊べるようになります。"},
        {500, 1, "試練の鍵", "果てしない塔の扉を開く鍵。↓エンドレスモードが遊べるようになります。"},
        {100, 255, "時の砂時計", "時の砂が３０粒手に入ります。↓砂が３０粒たまるごとに、砂時計がひとつ増えます。"},
    },
};

namespace {

// Builds a rule one condition at a time: Rule().Quest(6).Play(1, 0, 0).rule.
struct Rule {
    // The empty braces give each field its default, and a condition that no setter names keeps it.
    // Each setter returns the same object so that calls can be chained, and the closing .rule
    // copies the record out while the temporary Rule still exists. A reference kept from a chain
    // would dangle once the statement ends.
    ShopUnlockRule rule{};
    // GetCollectionPercent leaves these items out of both its counts, so adding or removing this
    // mark changes the percentage for the whole collection. In the table below it stands alone,
    // without further conditions.
    constexpr Rule& Always() { rule.alwaysAvailable = 1; return *this; }
    // One quest per rule: a second call replaces the first. The field is an int8_t, so a number
    // above 127 would not survive the cast.
    constexpr Rule& Quest(int q) { rule.questToClear = static_cast<int8_t>(q); return *this; }
    // Each grade has its own count, so Rank(B, 3).Rank(S, 2) would keep both, while a repeated
    // grade keeps the last. Rank(B, 7) stores 7 in rankCounts[1]. The grade is used as an index
    // unchecked, so pass one of the constants defined after this struct; the count must fit an
    // int8_t.
    constexpr Rule& Rank(int grade, int n) { rule.rankCounts[grade] = static_cast<int8_t>(n); return *this; }
    constexpr Rule& Clears(int n) { rule.simpleClears = n; return *this; }
    // Stored without a narrowing cast, unlike Quest and Rank: the table goes up to 600 here, far
    // beyond an int8_t.
    constexpr Rule& Awards(int n) { rule.simpleAwards = n; return *this; }
    // This and the next five setters fill one field each and leave simpleAwards alone. A rule that
    // wants several kinds names each of them, as the antenna's does with 25 life, magic, medal,
    // time and excellent awards.
    constexpr Rule& Life(int n) { rule.lifeAwards = n; return *this; }
    constexpr Rule& Magic(int n) { rule.magicAwards = n; return *this; }
    constexpr Rule& Medal(int n) { rule.medalAwards = n; return *this; }
    constexpr Rule& Time(int n) { rule.timeAwards = n; return *this; }
    constexpr Rule& Excellent(int n) { rule.excellentAwards = n; return *this; }
    constexpr Rule& Nightmare(int n) { rule.nightmareAwards = n; return *this; }
    // The three parts are stored as given, with no carrying between them: Play(3, 45, 0) keeps 3,
    // 45 and 0, which together mean 13500 seconds. Each part must fit a uint8_t, and a later Play
    // replaces all three.
    constexpr Rule& Play(int h, int m, int s) {
        rule.playHours = static_cast<uint8_t>(h);
        rule.playMinutes = static_cast<uint8_t>(m);
        rule.playSeconds = static_cast<uint8_t>(s);
        return *this;
    }
    constexpr Rule& Rare(int n) { rule.rareMonsters = n; return *this; }
    // Points run into the thousands (12000 in the table), so this field, like endlessPoints, needs
    // more room than the int8_t quest numbers.
    constexpr Rule& Survival(int n) { rule.survivalPoints = n; return *this; }
    // Kept apart from questToClear, so SpecialQuest(6) and Quest(6) are different conditions and
    // one rule could carry both.
    constexpr Rule& SpecialQuest(int q) { rule.specialQuestToClear = static_cast<int8_t>(q); return *this; }
    constexpr Rule& Endless(int n) { rule.endlessPoints = n; return *this; }
};

// Indexes into rankCounts for the Rank calls below. They are not consecutive: index 2 belongs to a
// grade that no rule in the table asks for, so S must stay 3.
constexpr int C = 0, B = 1, S = 3;

}  // namespace

// Runs parallel to ItemCatalogue: the same category and slot give an item's entry and its rule, so
// [2][12] is the magic ball, priced 400 there and tied to quest 3 here. An item inserted in only
// one table shifts every later pair in its row. Twelve of the 87 items are marked Always, which
// leaves 75 for GetCollectionPercent; with 50 of those available it returns 5000 / 75, truncated
// to 66.
const ShopUnlockRule ShopUnlockRules[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT] = {
    {
        Rule().Always().rule, Rule().Always().rule, Rule().Always().rule,
        Rule().Always().rule, Rule().Always().rule, Rule().Always().rule,
    },
    {
        Rule().Always().rule,
        Rule().Quest(1).Play(1, 0, 0).rule,
        Rule().Quest(2).Play(0, 30, 0).rule,
        Rule().Quest(3).Play(2, 0, 0).rule,
        Rule().Quest(4).Excellent(30).rule,
        Rule().Quest(5).Rank(S, 4).rule,
        Rule().Quest(6).Rank(B, 7).rule,
        Rule().Quest(6).Survival(12000).rule,
        Rule().Quest(6).Awards(600).rule,
        Rule().Quest(6).Nightmare(60).rule,
        Rule().Quest(8).rule,
    },
    {
        Rule().Clears(30).rule,                                      // 0 angel wing
        Rule().Clears(15).Excellent(5).rule,                         // 1 angel wing up
        Rule().Rank(B, 3).rule,                                      // 2 angel wing down
        Rule().Quest(2).rule,                                        // 3 angel step
        Rule().Quest(4).rule,                                        // 4 wind walk
        Rule().Time(20).rule,                                        // 5 teleport
        Rule().Clears(20).rule,                                      // 6 vertical
        Rule().Quest(1).rule,                                        // 7 double
        Rule().Clears(10).rule,                                      // 8 triple
        Rule().Clears(5).rule,                                       // 9 wall
        Rule().Life(10).Play(0, 30, 0).rule,                         // 10 break
        Rule().Always().rule,                                        // 11 magic arrow
        Rule().Quest(3).rule,                                        // 12 magic ball
        Rule().Quest(5).Clears(25).rule,                             // 13 twinkle star
        Rule().Quest(6).Rank(C, 7).rule,                             // 14 shining
        Rule().Clears(15).rule,                                      // 15 search
        Rule().Quest(1).rule,                                        // 16 heal
        Rule().Quest(2).rule,                                        // 17 magic shield
        Rule().Quest(5).Play(1, 0, 0).rule,                          // 18 resurrection
        Rule().Always().rule,                                        // 19 sight
        Rule().Life(10).Magic(10).Medal(10).Time(10).rule,           // 20 quick
        Rule().Quest(5).rule,                                        // 21 impact
        Rule().Magic(40).rule,                                       // 22 mana charge
        Rule().Quest(3).rule,                                        // 23 life boost 1
        Rule().Quest(5).Play(3, 0, 0).rule,                          // 24 life boost 2
        Rule().Quest(3).rule,                                        // 25 magic boost purple
        Rule().Rank(S, 2).rule,                                      // 26 magic boost blue
    },
    {
        Rule().Quest(2).rule,
        Rule().Awards(50).rule,
        Rule().Awards(150).rule,
        Rule().Life(15).Excellent(5).rule,
        Rule().Quest(3).rule,
        Rule().Medal(20).rule,
        Rule().Medal(35).rule,
        Rule().Rare(3).rule,
        Rule().Magic(25).rule,
        Rule().Life(25).Magic(25).Medal(25).Time(25).Excellent(25).rule,
        Rule().Excellent(15).rule,
        Rule().Time(40).rule,
        Rule().Quest(4).rule,
        Rule().Time(30).rule,
        Rule().Excellent(30).rule,
        Rule().Nightmare(40).rule,
        Rule().Endless(8000).rule,
        Rule().SpecialQuest(6).rule,
    },
    {
        Rule().Quest(6).rule,
        Rule().Play(4, 15, 0).rule,
        Rule().Play(5, 15, 0).rule,
        Rule().Quest(6).rule,
        Rule().Quest(6).Play(2, 15, 0).rule,
        Rule().Play(3, 45, 0).rule,
        Rule().Play(1, 15, 0).rule,
        Rule().Play(4, 45, 0).rule,
        Rule().Play(2, 45, 0).rule,
        Rule().Quest(6).Play(1, 45, 0).rule,
        Rule().Rare(1).rule,
        Rule().Quest(3).rule,
        Rule().Play(3, 45, 0).rule,
        Rule().Quest(6).Play(5, 45, 0).rule,
    },
    {
        Rule().Always().rule,
        Rule().Quest(6).Awards(100).rule,
        Rule().Always().rule,
        Rule().Quest(6).rule,
        Rule().Clears(60).rule,
        Rule().Clears(10).Play(1, 0, 0).rule,
        Rule().Excellent(20).Play(2, 0, 0).rule,
        Rule().Clears(10).rule,
        Rule().Quest(6).rule,
        Rule().Clears(30).rule,
        Rule().Always().rule,
    },
};
