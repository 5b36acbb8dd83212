#pragma once
#include "platform/math/Vector.h"

namespace tessary::tools {

// One tile of a level grid as the level template carries it.
struct GridTile {
    platform::Vector3 position;   // world position of the tile's centre (exact multiples of the spacing)
    bool isUntouchable = false;   // a raised tile: stops the piece, never coloured
    bool isEdgeBlock = false;     // the piece may slide up to it
    int column = 0;               // cell index along +x from the grid's origin
    int row = 0;                  // cell index along +z from the grid's origin
};

}  // namespace tessary::tools
