// The header of the stage being played or edited, as the editor's stage
// settings change it.
#include "files/stage_file.h"
#include "tools/harness/dump.h"

void WriteStageHeaderDump(JsonOut& out) {
    const StageHeader& h = CurrentStageHeader;
    // One byte more than a name field, leaving room for a terminator after a name that fills it.
    char text[STAGE_NAME_BYTES + 1];
    JsonBeginObject(out, "CurrentStageHeader");
    CopyFieldText(text, sizeof text, h.name, sizeof h.name);
    JsonText(out, "name", text);
    // The buffer is used again here, so each copy must be followed by its JsonText before the next
    // one overwrites it.
    CopyFieldText(text, sizeof text, h.author, sizeof h.author);
    JsonText(out, "author", text);
    JsonInt(out, "backgroundSet", h.backgroundSet);
    JsonInt(out, "bgm", h.bgm);
    // The array's length comes from its type, so startX and startY must stay arrays in the header.
    JsonInts(out, "startX", h.startX);
    JsonInts(out, "startY", h.startY);
    JsonInt(out, "targetTime", h.targetTime);
    JsonInt(out, "excellentConditions", h.excellentConditions);
    JsonInt(out, "bombRegrowth", h.bombRegrowth);
    JsonInt(out, "hideBossLife", h.hideBossLife);
    JsonInt(out, "restrictions", h.restrictions);
    JsonInts(out, "forcedSkills", h.forcedSkills);
    JsonInt(out, "reward", h.reward);
    JsonInt(out, "combatRules", h.combatRules);
    JsonEndObject(out);
}
