// Puts the game's global state back between tests, so that the tests pass in
// any order, also when the whole binary runs in one process.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every game global (shell/, files/, progress/, play/, enemies/, frontend/) back to the
// value it has when the program starts, the pools emptied by the game's own
// clears, and the test hooks' injected input and played-sound log cleared. The
// picture and sound handles stay: they name what the kit has loaded.
void ResetGameGlobals();

// A fixture whose every test starts from the program-start globals.
class GameGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
};

// Starts the headless game in the test program folder (pictures and sounds from
// its data folder) as a fresh process would: once per test, and once more after
// each ResetGameGlobals. A kit still running with the pictures of an earlier
// start is kept, and only the globals that start-up sets are set again.
void EnsurePlayKit();

// The names of the globals ResetGameGlobals puts back, and of those it leaves alone
// on purpose (constant tables, the kit's handles), for the test that none is missed.
std::vector<std::string> ListResetGlobals();
std::vector<std::string> ListGlobalsLeftAlone();
