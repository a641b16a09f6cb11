#pragma once
// Takes trail effects from the effect pools by effect id, wraps each in its trail kind, advances
// and ends them every frame and gives them back. One per registry, made at start-up; the battle
// state steps it and its clean-up clears it. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "battle/combat/BulletTrail.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::battle {

// The pooled effects trails are made of.
class ITrailEffects {
public:
    virtual ~ITrailEffects() = default;
    // Hands an object of the effect's pool to `delivered`, maybe in a later frame, maybe none.
    virtual void Take(int effectID, std::function<void(engine::GameObject*)> delivered) = 0;
    virtual void Give(int effectID, engine::GameObject& effect) = 0;
    // The effect row's keep time in seconds; 0 without a row.
    virtual float KeepTime(int effectID) const = 0;
};

class BulletTrailSpawner final : public framework::Singleton<BulletTrailSpawner> {
public:
    static constexpr int kFriendTrailEffect = 11;
    static constexpr int kEnemyTrailEffect = 66;
    static constexpr int kElectricTrailEffect = 84;
    // Shots this short (squared length) show no streak.
    static constexpr float kMinSqrLength = 7.0f;
    // The streak starts this far in front of the muzzle.
    static constexpr float kStartOffset = 4.0f;

    // The user keeps the trail weakly: it reads empty once the spawner hid it.
    using CustomHideCallback = std::function<void(const std::shared_ptr<BulletTrailCustomHide>&)>;

    BulletTrailSpawner();
    ~BulletTrailSpawner();

    // The registry's effect pools and its frame times: the client's clock since start-up for the
    // streaks, the frame's duration and game time for the beams.
    void OnAdded(framework::RegistryBase& registry);
    void SetEffects(std::shared_ptr<ITrailEffects> effects) { m_effects = std::move(effects); }

    // A streak from `beginPos` to `endPos`; `beginTime` the real time the shot left (-1: now).
    void ShowOneBulletTrail(float beginTime, const engine::Vector3& beginPos, const engine::Vector3& endPos,
                            bool isFriend);
    // A beam between a point on each node, from `beginTime` (game time) for the row's keep time.
    void ShowElectricTrail(float beginTime, engine::Transform& beginTrans,
                           const engine::Vector3& beginLocalPos, engine::Transform& endTrans,
                           const engine::Vector3& endLocalPos);
    // A user-ended effect, handed to `callBack` once its object is ready.
    void GetCustomHideTrail(int effectID, CustomHideCallback callBack);
    // Gives the trail's object back and drops the trail; nothing for a trail not held.
    void Hide(BulletTrail& trail);
    void Update();
    // Game time as the beams count it.
    float GameTime() const;
    // Gives every trail back; objects delivered later for requests made before are given back
    // at once rather than joining the next battle.
    void Clear();

    const std::vector<std::shared_ptr<BulletTrail>>& usingList() const { return m_usingList; }

private:
    void Take(int effectID, std::function<void(engine::GameObject&)> arrived);
    void Add(std::shared_ptr<BulletTrail> trail);
    float Realtime() const;

    std::vector<std::shared_ptr<BulletTrail>> m_usingList;
    std::shared_ptr<ITrailEffects> m_effects;
    // Empty before OnAdded: every time reads 0.
    framework::Context m_context;
    // Counts the clears: a delivery for an older request is returned.
    std::shared_ptr<unsigned> m_generation = std::make_shared<unsigned>(0);
};

}  // namespace kestrow::battle
