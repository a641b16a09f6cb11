#pragma once

// What the data model reads of the daily mission proxy: its missions by id. The proxy implements
// it and sets itself in the registry while it is registered.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class DailyMissionData;

class IDailyMissions {
public:
    // The proxy's mission of that id, or null. Valid within the call.
    virtual const DailyMissionData* GetMission(std::int32_t missionID) const = 0;

protected:
    ~IDailyMissions() = default;
};

// The implementer, or null after reporting the missing service once.
const IDailyMissions* DailyMissions();

inline void SetDailyMissions(std::weak_ptr<const IDailyMissions> missions) {
    app::SetFace<const IDailyMissions>(std::move(missions));
}

class TutorialMissionData;

// The main-line beginner missions as the home screen shows them: the automatic steps, the final
// reward row and the claim of its reward. The hall's main-line mission proxy implements it.
class ITutorialMissions {
public:
    // Every mission of the chain is Done (so also with no chain).
    virtual bool isTutorialMissionDone() const = 0;
    // The share of automatic steps that are Done; 0 without automatic steps.
    virtual float Progress() const = 0;
    // Valid until the chain is rebuilt (every reply and snapshot).
    virtual const std::vector<TutorialMissionData*>& missionDatasAuto() const = 0;
    virtual const TutorialMissionData* missionDataManual() const = 0;
    // Claims the reward of the finished mission `id`.
    virtual void GetMissionReward(std::int32_t id) = 0;

protected:
    ~ITutorialMissions() = default;
};

// The implementer, or null while none is registered (the tutorial missions are then absent).
inline ITutorialMissions* TutorialMissions(const framework::RegistryBase* registry) {
    return app::FindFace<ITutorialMissions>(registry);
}
inline void SetTutorialMissions(framework::RegistryBase* registry,
                                std::weak_ptr<ITutorialMissions> missions) {
    app::SetFace<ITutorialMissions>(registry, std::move(missions));
}

// Whether the event-mode activity runs (its state is not 0), read by the shops that list the
// activity's shop only then; the activity proxy implements it.
class IActivityState {
public:
    virtual bool hasActivity() const = 0;

protected:
    ~IActivityState() = default;
};

// The implementer, or null while no activity proxy is registered (a state of 0, not a fault).
inline const IActivityState* ActivityState() {
    return app::FindFace<const IActivityState>();
}
inline void SetActivityState(std::weak_ptr<const IActivityState> state) {
    app::SetFace<const IActivityState>(std::move(state));
}

}  // namespace kestrow::data

namespace kestrow::data {

class ChallengeData;

// The metal quota as the top bar, the home screen and the counters read it; the hall's quota
// proxy implements it.
class IMetalQuota {
public:
    virtual std::int64_t curMetalQuota() const = 0;
    virtual std::int32_t metalMaxLimit() const = 0;
    virtual std::int32_t metalRecoveryCount() const = 0;
    // Seconds to the next refill, never below 0.
    virtual float refreshRemain() const = 0;
    // The challenge chest of the current dan, with its price in metal.
    virtual const ChallengeData& challenge() const = 0;
    // That chest's metal price, which metal counters measure against.
    virtual std::int64_t chestPrice() const;

protected:
    ~IMetalQuota() = default;
};

inline const IMetalQuota* MetalQuota() {
    return app::FindFace<const IMetalQuota>();
}
inline void SetMetalQuota(std::weak_ptr<const IMetalQuota> quota) {
    app::SetFace<const IMetalQuota>(std::move(quota));
}

}  // namespace kestrow::data
