// Text maps: a readable stage description (20 x 14 tile characters plus
// header and placement lines, see README.md) turned into a stage, and into a
// stage file through the game's own writer.
#pragma once
#include <cstddef>

#include "files/stage_file.h"

// Parses a whole text map. On failure returns false with a one-line message
// (line number first) in error; out is then unspecified.
bool ParseStageMap(const char* text, StageData* out, char* error, size_t errorBytes);
// The same for a text map file (UTF-8).
bool LoadStageMapFile(const char* path, StageData* out, char* error, size_t errorBytes);
// Writes a parsed stage as a custom stage file; the current stage is left as it was.
FileResult WriteStageMapStage(const StageData& stage, const char* stagePath);
// Writes a parsed stage as a built-in stage file (the signature the game only
// reads), with the same layout and the same safe writer.
FileResult WriteOfficialStageFile(const StageData& stage, const char* stagePath);
// Text map file in, stage file out.
bool ConvertStageMapFile(const char* textPath, const char* stagePath, char* error, size_t errorBytes);

// The tile character of the map for a tile id, and back (-1 when unknown).
char StageMapTileChar(int tile);
int StageMapTileFromChar(char ch);
