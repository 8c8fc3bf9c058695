// The scripted scenes: a small interpreter of constant command lists that runs as
// its own screen (actors, balloons, a portrait, voiced messages, fades, music,
// pictures and the prologue pages).
#pragma once
#include <cstdint>

// Prepares script 0..9; the caller switches to the scene's screen.
void StartEventScript(int32_t script);
// One frame of the scene screen.
void RunEventScript();
