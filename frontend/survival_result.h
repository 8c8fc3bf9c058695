// The result screen after a survival game: the score counted up against the
// stage's best, the gold it earns banked and saved, then retry or back.
#pragma once

void RunSurvivalResultScreen();
