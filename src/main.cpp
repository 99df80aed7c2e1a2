// Wires the real backends and runs the game.
#include <cstdio>

int main() {
    std::fputs("kalderwinkle: the terminal is not wired yet\n", stderr);
    return 1;
}
