// The strip shown while a replay is played back: the tick counter and, when
// fast-forwarded, the speed.
#pragma once

// On the frame's last play sub-step only.
void DrawReplayHud();
