// The program folder the tests run the game in: a temporary folder, made before
// the first test and removed after the last, with a link to the build's data
// folder. Every test starts with it as the current folder, so whatever the game
// or a test writes stays out of the build's program folder.
#pragma once
#include <string>

const std::string& TestProgramFolder();
// The path of a file (or folder) in the test program folder.
std::string TestProgramPath(const std::string& name);
// Back to the test program folder (after a test went elsewhere); true when done.
bool EnterTestProgramFolder();
