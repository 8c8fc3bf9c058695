// The four directions of enemies, shots and generators.
#pragma once
#include <cstdint>

enum Direction : int32_t {
    DIR_UP = 0,
    DIR_RIGHT = 1,
    DIR_DOWN = 2,
    DIR_LEFT = 3,
};
