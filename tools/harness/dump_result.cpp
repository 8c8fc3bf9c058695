// The stage result screen's part of the harness's state dumps: every counting
// figure as {shown, target}, the step variables, the prizes and their stamps.
#include "frontend/stage_result.h"
#include "play/stage_flow.h"
#include "progress/quest_grading.h"
#include "tools/harness/dump.h"

namespace {

// With both halves in the dump, a frame caught in mid-count can be told from a finished one: shown
// 120 with target 300 is still counting, and equal values have nothing left to count.
void WriteCountUp(JsonOut& out, const char* key, const CountUpValue& v) {
    JsonBeginObject(out, key);
    JsonInt(out, "shown", v.shown);
    JsonInt(out, "target", v.target);
    JsonEndObject(out);
}

}  // namespace

// Does not check that the result screen is up: on other screens these are just the values the
// globals hold at that moment. Like the other dump writers, it adds keys to an object the caller
// has open.
void WriteResultDump(JsonOut& out) {
    WriteCountUp(out, "ResultLife", ResultLife);
    WriteCountUp(out, "ResultMagic", ResultMagic);
    WriteCountUp(out, "ResultMedals", ResultMedals);
    WriteCountUp(out, "ResultTime", ResultTime);
    WriteCountUp(out, "ResultLifeGold", ResultLifeGold);
    WriteCountUp(out, "ResultMagicGold", ResultMagicGold);
    WriteCountUp(out, "ResultMedalGold", ResultMedalGold);
    WriteCountUp(out, "ResultStreak", ResultStreak);
    WriteCountUp(out, "ResultStreakBonus", ResultStreakBonus);
    WriteCountUp(out, "ResultScore", ResultScore);
    WriteCountUp(out, "ResultBest", ResultBest);
    WriteCountUp(out, "ResultGoldGained", ResultGoldGained);
    WriteCountUp(out, "ResultGoldTotal", ResultGoldTotal);
    JsonInt(out, "ResultStep", ResultStep);
    JsonInt(out, "ResultStepDelay", ResultStepDelay);
    JsonInt(out, "ResultMenuCursor", ResultMenuCursor);
    JsonInt(out, "ResultPage2", ResultPage2);
    JsonInt(out, "ResultRank", ResultRank);
    // The stamp's drawing state is kept apart from ResultRank above, so a dump can tell the rank
    // itself from how far its stamp has got.
    JsonBeginObject(out, "ResultRankStamp");
    JsonInt(out, "active", ResultRankStamp.active);
    JsonInt(out, "alpha", ResultRankStamp.alpha);
    JsonInt(out, "growX", ResultRankStamp.growX);
    JsonInt(out, "growY", ResultRankStamp.growY);
    JsonEndObject(out);
    // No count is passed, so the length has to come from the argument's own type; a bare pointer
    // would not carry it.
    JsonInts(out, "PrizeFlags", PrizeFlags);
    JsonBeginArray(out, "PrizeStamps");
    // Stamps with shown at 0 are written as well, which keeps each one's position equal to its
    // index in PrizeStamps.
    for (const PrizeStamp& s : PrizeStamps) {
        JsonBeginObject(out);
        JsonInt(out, "shown", s.shown);
        JsonInt(out, "x", s.x);
        JsonInt(out, "y", s.y);
        JsonInt(out, "landed", s.landed);
        JsonInt(out, "fallSpeed", s.fallSpeed);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "ConsecutiveClears", ConsecutiveClears);
}
