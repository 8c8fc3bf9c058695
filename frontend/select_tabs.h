// The footer tabs of the selection screens with three tabs: player setup, the
// screen's own list, game settings. Left and right step between them; cancel
// with a tab open closes every tab.
#pragma once

// The input while game settings or player setup is open; false when neither is
// (the screen's own list keys then run).
bool HandleOpenSelectTab();
// From the list: right opens game settings, left player setup.
void OpenSelectTabFromList();
void CloseSelectTabs();
