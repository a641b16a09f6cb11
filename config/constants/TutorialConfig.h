#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// The tutorial's constants (8001 to 8015). The client reads the professions of the first
// character choice (8011), the killed bodies' vanish time (8012) and the step ranges during which
// hall screens do not open on their own (8013: texts of ranges "a-b" joined by "|"); scripts may
// read the others. Each constant is read once from the constants table and then cached; a read
// that fails is reported with its row and tried again on the next read.
#define KESTROW_TUTORIAL_CONFIG(X)                \
    X(Vector3, tutorialStartPos, 8001)            \
    X(Vector3, tutorialStartDir, 8002)            \
    X(Vector3Array, tutorialDragPoints, 8003)     \
    X(Vector3, tutorialMoveStartDir, 8004)        \
    X(Vector3Array, tutorialMovePoints, 8005)     \
    X(Vector3, tutorialFireStartDir, 8006)        \
    X(Vector3, tutorialSprintStartDir, 8007)      \
    X(Vector3, tutorialSprintPoint, 8008)         \
    X(Vector3, tutorialSightStartDir, 8009)       \
    X(Int, tutorialSightGunID, 8010)              \
    X(IntArray, tutorialSelectProfessionID, 8011) \
    X(Int, tutorialBodyVanishTime, 8012)          \
    X(StringArray, tutorialUIPriority, 8013)      \
    X(Int, tutorialUIPassTeach, 8014)             \
    X(IntArray, tutorialfirstbattle, 8015)

class TutorialConfig {
public:
    TutorialConfig() = default;

    KESTROW_TUTORIAL_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
