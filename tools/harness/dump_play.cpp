// The play state in the harness's dumps.
#include "tools/harness/dump.h"

void WritePlayDump(JsonOut& out) {
    (void)out;
}
