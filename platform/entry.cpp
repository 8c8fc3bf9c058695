// The program's entry point hands over to the game's own start.
int WinMain();

int main() { return WinMain(); }
