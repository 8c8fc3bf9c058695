// The result screen after a one-player endless game: the points counted up
// against the tower's best, the gold they earn banked and saved, then retry or
// back to the endless select.
#pragma once

// The variant names by EndlessVariant (0..3).
extern const char* const EndlessVariantNames[4];

void RunEndlessResultScreen();
