// The stage lists' part of the harness's state dumps: each listed stage with
// its select flag, the select cursor, and the run the loaders started.
#include "files/stage_list.h"
#include "play/run_state.h"
#include "tools/harness/dump.h"

void WriteStageListDump(JsonOut& out) {
    // Entry i with the flag of select row i, as the select screen pairs them.
    JsonBeginArray(out, "StageList");
    for (int i = 0; i < StageListCount && i < STAGE_LIST_SIZE; ++i) {
        char name[STAGE_NAME_BYTES + 1];
        CopyFieldText(name, sizeof name, StageList[i].header.name, sizeof StageList[i].header.name);
        char path[STAGE_PATH_BYTES];
        CopyFieldText(path, sizeof path, StageList[i].path, sizeof StageList[i].path);
        JsonBeginObject(out);
        JsonText(out, "name", name);
        JsonText(out, "path", path);
        JsonInt(out, "selectable", StageSelectEntries[i].selectable);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "StageListCount", StageListCount);
    JsonInt(out, "StageListIndex", StageListIndex);
    JsonInt(out, "StageSelectEmpty", StageSelectEmpty);
    JsonInt(out, "CurrentListEntry", CurrentListEntry);
    JsonInt(out, "SurvivalActive", SurvivalActive);
    JsonInt(out, "SurvivalStage", SurvivalStage);
    JsonInt(out, "EndlessActive", EndlessActive);
    JsonInt(out, "EndlessVersus", EndlessVersus);
    JsonInt(out, "EndlessVariant", EndlessVariant);
}
