// Feeds any bytes to the replay reader: a file is refused, or it is a whole
// replay of one of the layouts whose counts fit their logs, whose every log
// entry comes from the file (nothing past its end is read), whose values are
// ones a recording can hold, and whose reading
// does not depend on what the record held before.
#include <cstdint>
#include <cstring>

#include "files/replay_parse.h"
#include "fuzz/fuzz_check.h"

namespace {

ReplayFileRecord First, Second;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(&First, 0x00, sizeof First);
    std::memset(&Second, 0xA5, sizeof Second);
    const bool taken = ParseReplayImage(data, size, 7, &First);
    Check(ParseReplayImage(data, size, 7, &Second) == taken);
    if (!taken) return 0;
    // The file holds every entry its counts name.
    const uint64_t n = static_cast<uint32_t>(First.length), m = static_cast<uint32_t>(First.spawnCount);
    uint64_t need = REPLAY_LOGS_OFFSET - (First.oldFormat ? REPLAY_TAG_BYTES : 0) + 2 * (n + 1) +
                    REPLAY_SPAWN_ENTRY_BYTES * (m + 1);
    if (!First.oldFormat)
        need += 13 + REPLAY_ROW_ENTRY_BYTES * (static_cast<uint64_t>(First.rowCount) + 1) +
                REPLAY_ITEM_ENTRY_BYTES * (static_cast<uint64_t>(First.itemCount) + 1);
    Check(size >= need);
    Check(First.oldFormat <= 1);
    Check(First.oldFormat ? First.version == 7 : (First.version == 0 || First.version == 104));
    Check(static_cast<uint32_t>(First.length) <= REPLAY_INPUT_CAPACITY);
    Check(static_cast<uint32_t>(First.spawnCount) <= REPLAY_DRAW_CAPACITY);
    Check(static_cast<uint32_t>(First.rowCount) <= REPLAY_DRAW_CAPACITY);
    Check(static_cast<uint32_t>(First.itemCount) <= REPLAY_DRAW_CAPACITY);
    // A taken replay runs at most one mode and names entries its tables have.
    Check(First.survivalActive + First.questFlowActive + First.battleActive + First.endlessActive <= 1);
    Check(First.combatRules <= 1);
    Check(First.endlessVariant >= 0 && First.endlessVariant <= REPLAY_ENDLESS_VARIANT_HIGHEST);
    Check(First.battleStage >= 0 && First.battleStage <= STAGE_LIST_SIZE);
    for (int p = 0; p < 2; ++p)
        Check(First.startLives[p] >= 0 && First.startMagic[p] >= 0 && First.startHp[p] >= 0);
    // Two reads over different leftovers agree: every field comes from the file.
    Check(std::memcmp(&First.stage, &Second.stage, sizeof First.stage) == 0);
    Check(std::memcmp(First.input, Second.input, sizeof First.input) == 0);
    Check(std::memcmp(First.spawnLog, Second.spawnLog, sizeof First.spawnLog) == 0);
    Check(std::memcmp(First.rowLog, Second.rowLog, sizeof First.rowLog) == 0);
    Check(std::memcmp(First.itemLog, Second.itemLog, sizeof First.itemLog) == 0);
    Check(First.length == Second.length && First.spawnCount == Second.spawnCount &&
          First.rowCount == Second.rowCount && First.itemCount == Second.itemCount);
    return 0;
}
