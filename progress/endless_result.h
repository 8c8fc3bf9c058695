// The figures of the endless result screen, prepared at the end of a
// one-player endless game: the best of this tower and setting raised to the
// score, and the gold the score earns.
#pragma once

void ComputeEndlessResults();
