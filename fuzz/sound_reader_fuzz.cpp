// Feeds any bytes to the sound loader, decoded at load and streamed: a file
// is refused, or it plays and mixes (looping from its loop point) without
// reading outside what it decoded; nothing stays open once it is deleted.
#include <cstdint>
#include <initializer_list>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_table.h"
#include "platform/internal.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseMemoryFileTable(data, size);
    for (int mode : {0, 2}) {
        SetSoundLoadMode(mode);
        int handle = LoadSoundFile("Data\\Sound\\fuzz.wav", 3, -1);
        Check(CountOpenMemoryFiles() == 0);
        if (handle == -1) continue;
        Check(handle > 0 && IsSoundPlaying(handle) == 0);
        SetSoundLoopPosition(1, handle);
        PlaySoundHandle(handle, PLAY_LOOP, 1);
        PlaySoundHandle(handle, PLAY_ONCE, 1);
        static int16_t mixed[2 * 4096];
        MixSoundFrames(mixed, 4096);
        Check(IsSoundPlaying(handle) == 1);   // the loop goes on
        DeleteSound(handle);
        Check(CountOpenMemoryFiles() == 0);
    }
    SetSoundLoadMode(0);
    return 0;
}
