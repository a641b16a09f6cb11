#pragma once

// Value types carried by table cells and constants: the engine's own math types.

#include "engine/Math.h"

namespace kestrow::config {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

}  // namespace kestrow::config
