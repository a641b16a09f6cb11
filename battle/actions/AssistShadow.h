#pragma once
// The placement guides of the summoned objects a held skill places: each follows the player's aim
// with the item's ghost and answers where the item would go and whether it may. The guides' own
// checks live with the summoned objects; the action machine only picks one by item type, sets it
// up with the numbers below, steps it while the skill is held or cast and resets it after.

#include <memory>

#include "data/battle/SummonedData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::battle {

struct SummonedRow;

struct PlacePositionInfo {
    bool canPlace = false;
    engine::Vector3 position;
    engine::Quaternion rotateion = engine::Quaternion::identity();
};

class AssistShadow {
public:
    virtual ~AssistShadow() = default;

    virtual PlacePositionInfo GetItemInstallPosition() = 0;
    // One frame: moves the ghost and refreshes placePositionInfo.
    virtual void UpdateAssistShadow() = 0;
    virtual void Reset() = 0;

    PlacePositionInfo placePositionInfo;
    engine::Handle<engine::GameObject> item;
    engine::Handle<engine::GameObject> shadow;
};

// The kinds of guide, by the item types that use them.
enum class AssistShadowKind { FixedPosition, PathFindingMine, Mine, InTheAir };

// How a guide is set up: the kind's numbers, the row's offsets and lengths.
struct AssistShadowSettings {
    AssistShadowKind kind = AssistShadowKind::Mine;
    data::battle::ESummoned itemType = data::battle::ESummoned::None;
    // The row's target-area length (the mine and path-finding guides).
    float checkLength = 0;
    // The install offset (fixed position) or create offset (mine), in the player's own space.
    engine::Vector3 offset;
    float maxPlaceHeight = 0;
    float maxPlaceAngle = 0;
    float maxPlaceHeightDifferent = 0;
};

// Makes the guides; handed to the action machine by the battle world. None: the kind is not
// available, and a held skill that needs it ends as a failed use.
class IAssistShadowMaker {
public:
    virtual ~IAssistShadowMaker() = default;
    // `ghost` is both the guide's item and its preview object; `row` is the summoned row.
    virtual std::unique_ptr<AssistShadow> Make(const AssistShadowSettings& settings,
                                               engine::GameObject& ghost, const SummonedRow& row) = 0;
};

}  // namespace kestrow::battle
