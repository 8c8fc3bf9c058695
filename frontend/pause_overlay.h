// The picture of the play screen's pause menu; its keys and rows live with the
// play input.
#pragma once

// Every frame while PauseOpen: dims the screen and draws the header and rows of
// the running game type, or the quit confirmation.
void DrawPauseMenu();
