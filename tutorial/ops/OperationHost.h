#pragma once
// The names both tutorials' operations share and what the operations ask of the tutorial driver.
// The driver that runs a graph implements ITutorialOperationHost beside the graph host; an
// operation without one (no driver) leaves what needs the driver undone.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Handle.h"

namespace kestrow::app {
class View;
}

namespace kestrow::tutorial {

class TutorialObjectNode;
class TutorialHandler;

// What the handler's function look-up looks for.
enum class FindObjectType : std::int32_t {
    None = 0,
    EquipRewardedGun = 1,
    UnlockNewProfession = 2,
    UnlockSkill = 3,
    TopPropertyGun = 4,
    Storage_FragmentWithID = 5,
    FirstGunPartSlot = 6,
    FirstGunPart_Aim = 7,
    FirstSeasonRankBonusItem = 8,
    GunUpgrade_ExperenceCard = 9,
    HeroSelect_GetChipSlot = 10,
};

// How an operation's target is found: not at all, by its registered name, by the handler.
enum class FindTargetObjType : std::int32_t { None = 0, Name = 1, Function = 2 };

// How the handler reads an event wait's filter.
enum class EWaitForEventType : std::int32_t { None = 0, TableGunDataID = 1 };

enum class JumpToStepType : std::int32_t { None = 0, UpgradeStageGun = 1, UnlockSkill = 2 };

// The driver's answer whether the tip tutorial may start.
enum class CanEnterTutorialTip : std::int32_t { NotSet = 0, CanNotEnter = 1, CanEnter = 2 };

class ITutorialOperationHost {
public:
    // A teaching-battle record to the battle server.
    virtual void SendRecordCommand(std::int32_t id) = 0;
    // A teaching-battle command set, resent on the driver's time-out; `onReceive` runs when the
    // battle server confirms this request type.
    virtual void SendRequestCommands(std::int32_t requestID, std::function<void()> onReceive) = 0;
    // The highest sorting order of the open screens' canvases.
    virtual int maxCanvasSortingOrder() const = 0;
    // The open view of a module, or null.
    virtual app::View* GetViewWithModuleID(std::string_view moduleID) const = 0;
    // Every module view the driver knows.
    virtual std::vector<engine::Handle<app::View>> AllViews() const = 0;
    virtual bool IsStart() const = 0;
    virtual bool IsPause() const = 0;
    virtual CanEnterTutorialTip canEnterTutorialTip() const = 0;
    // The ids of the players of the battle's player registry; empty outside a battle.
    virtual std::vector<std::int32_t> BattlePlayerIDs() const = 0;
    // The local player's current gun: the bullets left in its magazine and the magazine's size.
    struct Magazine {
        std::int32_t remain = 0;
        std::int32_t capacity = 0;
    };
    // None outside a battle, or without a local player or a gun.
    virtual std::optional<Magazine> MainPlayerMagazine() const = 0;

protected:
    ~ITutorialOperationHost() = default;
};

// The driver of `graph`, or null.
ITutorialOperationHost* OperationHostOf(const TutorialObjectNode& graph);
// The screen links the driver gave `graph`, or null.
TutorialHandler* HandlerOf(const TutorialObjectNode& graph);

}  // namespace kestrow::tutorial
