// The figures of the survival result screen, prepared at the end of a survival
// game: the best score of this stage and setting, the score and its gold.
#pragma once

void ComputeSurvivalResult();
