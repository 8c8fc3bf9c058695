// The harness's state dump: one JSON object per dump, each subsystem writing its
// own keys into it.
#pragma once
#include "tools/harness/json_out.h"

// Takes the sounds played since the last call into the log, marked with the frame
// (-1: during start-up).
void RecordPlayedSounds(int frame);
bool WriteStateDump(const char* path, int frame);

void WriteShellDump(JsonOut& out, int frame);
void WritePlayDump(JsonOut& out);
void WriteProgressDump(JsonOut& out);
void WriteEventDump(JsonOut& out);
void WriteFrontEndDump(JsonOut& out);
void WriteResultDump(JsonOut& out);
void WriteStageListDump(JsonOut& out);
void WriteStageHeaderDump(JsonOut& out);
void WriteEditorDump(JsonOut& out);
