// The shell's part of the harness's state dumps, and the played-sound log.
#include <cstdio>
#include <string>
#include <vector>

#include "files/archive_reader.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "tools/harness/dump.h"

// Collects the sounds played during a run and writes the whole state dump as one JSON object.
// RecordPlayedSounds moves the platform's list of played sounds into SoundLog, and WriteShellDump
// later prints that log with the shell's values. WriteStateDump opens the file and the root
// object, then lets each part's writer add its keys in a fixed order before closing both.
struct LoggedSound {
    int frame;
    int slot;   // the sound slot that held the handle, -1 for none
    int type;
    int volume;
    std::string path;
};
// Entries are only appended, so a second dump in the same run repeats the sounds of the first and
// adds the newer ones.
static std::vector<LoggedSound> SoundLog;

// 0 and -1 stand for no handle and are turned away first; otherwise they would match a slot that
// holds the same value. If two slots hold the handle, the lower one is returned.
static int FindSoundSlot(int handle) {
    if (handle == 0 || handle == -1) return -1;
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++)
        if (SoundSlots[slot] == handle) return slot;
    return -1;
}

// The slot is looked up now and not at dump time, because by then the slot may hold another
// handle.
void RecordPlayedSounds(int frame) {
    int count = GetPlayedSoundCount();
    for (int i = 0; i < count; i++) {
        const PlayedSound* played = GetPlayedSound(i);
        if (!played) continue;
        SoundLog.push_back(
            {frame, FindSoundSlot(played->handle), played->type, played->volume, played->path});
    }
    // Emptying the list after the copy keeps the next call from logging the same sounds again.
    ClearPlayedSounds();
}

void WriteShellDump(JsonOut& out, int frame) {
    JsonInt(out, "frame", frame);
    JsonInt(out, "ScreenMode", ScreenMode);
    JsonInt(out, "GameType", GameType);
    JsonInt(out, "TargetTicksPerSecond", TargetTicksPerSecond);
    JsonInt(out, "PlayTicksPerSecond", PlayTicksPerSecond);
    JsonInt(out, "SubStepsPerFrame", SubStepsPerFrame);
    JsonInt(out, "TransitionState", TransitionState);
    JsonInt(out, "TransitionLevel", TransitionLevel);
    JsonInt(out, "TransitionTargetScreen", TransitionTargetScreen);
    JsonInt(out, "PlayerCount", PlayerCount);
    JsonInt(out, "TextRevealCount", TextRevealCount);
    JsonInt(out, "VirtualClock", static_cast<int64_t>(timeGetTime()));
    JsonBeginArray(out, "SoundsPlayed");
    for (const LoggedSound& sound : SoundLog) {
        JsonBeginObject(out);
        JsonInt(out, "frame", sound.frame);
        JsonInt(out, "slot", sound.slot);
        JsonText(out, "path", sound.path.c_str());
        JsonInt(out, "type", sound.type);
        JsonInt(out, "volume", sound.volume);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    // The archive reader last: a run from archives differs from a plain one only here.
    JsonBeginObject(out, "ArchiveReader");
    JsonText(out, "ArchiveExtension", ArchiveExtension);
    JsonText(out, "ArchiveKeyString", ArchiveKeyString);
    JsonInt(out, "ArchiveKeyStringSet", ArchiveKeyStringSet);
    JsonInt(out, "OpenArchives", CountOpenArchives());
    JsonInt(out, "OpenFileHandles", CountOpenArchiveFiles());
    JsonText(out, "LastArchiveFolder", LastArchivePath());
    JsonEndObject(out);
}

// Returns true only if the file could be opened and closed without an error. An existing file at
// the path is overwritten.
bool WriteStateDump(const char* path, int frame) {
    FILE* file = fopen(path, "w");
    if (!file) return false;
    JsonOut out;
    JsonStart(out, file);
    JsonBeginObject(out);
    WriteShellDump(out, frame);
    WritePlayDump(out);
    WriteEventDump(out);
    WriteFrontEndDump(out);
    WriteResultDump(out);
    WriteProgressDump(out);
    WriteStageListDump(out);
    WriteStageHeaderDump(out);
    WriteEditorDump(out);
    JsonEndObject(out);
    fputc('\n', file);
    // Buffered output may reach the disk only at the close, so a full disk can first show up here.
    return fclose(file) == 0;
}
