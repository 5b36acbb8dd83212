#include <gtest/gtest.h>

#include "game/puzzle/SwipeInput.h"

using tessary::core::SwipeInput;
using platform::Vector2;
using platform::Vector3;
