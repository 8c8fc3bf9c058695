// stagemap_convert MAP.txt OUT.qxsd [--official]: a text map as a stage file.
#include <cstdio>
#include <cstring>

#include "tools/stagemap/stagemap.h"

// Converts one text map to a stage file by loading it into a StageData and handing that to one of
// two writers. Exit code 2 means bad arguments, 1 a failed load or write.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--official") != 0)) {
        std::fprintf(stderr, "usage: %s MAP.txt OUT.qxsd [--official]\n", argv[0]);
        return 2;
    }
    StageData stage;
    char error[512] = {};
    if (!LoadStageMapFile(argv[1], &stage, error, sizeof error)) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    // Four arguments can only mean --official, as the check above refused other words.
    FileResult result = argc == 4 ? WriteOfficialStageFile(stage, argv[2]) : WriteStageMapStage(stage, argv[2]);
    if (result != FILE_OK) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
