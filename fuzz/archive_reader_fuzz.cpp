// Feeds any bytes to the archive reader as the data folder's archive: every
// open either fails or gives a file whose reads stay within its stated size,
// and nothing is read or written outside the reader's buffers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/archive_reader.h"
#include "fuzz/fuzz_check.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"

// The reader finds the data folder through the program folder.
char ProgramDirectory[PROGRAM_DIRECTORY_SIZE];

namespace {

bool Ready = false;
char Folder[] = "/tmp/archive_fuzz_XXXXXX";

void RemoveFolder() {
    std::remove("Data.bin");
    rmdir(Folder);
}

void EnterFolder() {
    if (mkdtemp(Folder) == nullptr || chdir(Folder) != 0) std::abort();
    std::atexit(RemoveFolder);
    GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
    SetArchiveEnabled(1);
    SetArchiveExtension("bin");
    SetArchiveKey("Tolmak");
    Ready = true;
}

// The names the corpus archives hold, and some they do not.
const char* const PATHS[] = {"Data\\a.txt", "Data\\Graphic\\chr_p1.bmp", "Data\\Graphic\\b.bmp", "Data\\Sub\\Deep\\f.bin",
                             "Data\\Graphic\\", "Data\\missing"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready) EnterFolder();
    ResetArchiveReader();
    FILE* out = std::fopen("Data.bin", "wb");
    if (out == nullptr) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    for (const char* path : PATHS) {
        int handle = OpenDataFile(path);
        if (handle == 0) continue;
        Check(SeekDataFile(handle, 0, 2) == 0);
        const long length = TellDataFile(handle);
        Check(length >= 0);
        Check(SeekDataFile(handle, 0, 0) == 0);
        static uint8_t buffer[4096];
        long total = 0;
        size_t got;
        while ((got = ReadDataFile(buffer, sizeof buffer, handle)) > 0) {
            total += static_cast<long>(got);
            Check(total <= length);
        }
        Check(total == length);
        Check(IsDataFileEnd(handle) != 0);
        CloseDataFile(handle);
    }
    Check(CountOpenArchiveFiles() == 0);
    return 0;
}
