#pragma once

namespace kestrow::presentation {

enum class Quality { Low = 0, Middle = 1, High = 2 };

// Whose footsteps, weapon animations or reload sounds a level allows.
enum class PlayerType { None = 0, Main = 1, Others = 2, All = 3 };

}  // namespace kestrow::presentation
