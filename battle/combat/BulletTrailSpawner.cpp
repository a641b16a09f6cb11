/*
 * Shows bullet streaks, electric beams and caller-ended effects on pooled objects. Each show
 * request goes through the private Take, which asks the effect source for an object and runs a
 * continuation when one arrives, perhaps frames later. That continuation wraps the object in a
 * trail and puts it in the using list, where Update polls it and Hide removes it and returns its
 * object. A shared generation counter ties a delivery to the clear period it was asked in, so
 * Clear can disown requests still under way. OnAdded or SetEffects must supply a source first;
 * until then requests are dropped.
 */
#include "battle/combat/BulletTrailSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "framework/base/RegistryBase.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationTables.h"
#include "presentation/effects/ParticlesManager.h"

namespace kestrow::battle {

namespace {

// The registry's effect pools, read where they are when asked (the manager may be made anew).
class PooledTrailEffects final : public ITrailEffects {
public:
    explicit PooledTrailEffects(framework::Context context) : m_context(std::move(context)) {}

    void Take(int effectID, std::function<void(engine::GameObject*)> delivered) override {
        if (auto* particles = m_context.get<presentation::ParticlesManager>()) {
            particles->GetParticlesInPool(effectID, std::move(delivered));
            return;
        }
        // Without a manager the answer comes at once, inside this call, as null; the spawner's
        // continuation ignores a null object, so no trail is made.
        delivered(nullptr);
    }
    void Give(int effectID, engine::GameObject& effect) override {
        if (auto* particles = m_context.get<presentation::ParticlesManager>()) {
            particles->ReleaseParticle(effectID, &effect);
            return;
        }
        // With no pool to go back to, the object is destroyed; otherwise it would stay in the
        // scene with no owner.
        engine::Object::Destroy(&effect);
    }
    float KeepTime(int effectID) const override {
        const auto row = presentation::TableEffectCfg::Get(effectID);
        return row ? row->keepTime : 0.0f;
    }

private:
    framework::Context m_context;
};

}  // namespace

BulletTrailSpawner::BulletTrailSpawner() = default;

BulletTrailSpawner::~BulletTrailSpawner() = default;

// A registry that is not a GameFacade leaves both the context and the effects as they were. With a
// GameFacade, a source set earlier through SetEffects is replaced here, so a custom one has to be
// set afterwards.
void BulletTrailSpawner::OnAdded(framework::RegistryBase& registry) {
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
        m_effects = std::make_shared<PooledTrailEffects>(m_context);
    }
}

float BulletTrailSpawner::Realtime() const {
    return m_context.frameTime().Realtime();
}

// The continuations capture the spawner as a raw pointer. They may run only after the generation
// has been locked and matched, which proves that the spawner still exists and has not been cleared
// since the request.
void BulletTrailSpawner::Take(int effectID, std::function<void(engine::GameObject&)> arrived) {
    if (!m_effects) {
        return;
    }
    // The counter is held weakly, so its lock fails once the spawner is destroyed. Example: a
    // request made at generation 0 is overtaken by a Clear, which makes it 1; the delivery
    // compares 1 with 0 and gives the object back instead of showing it.
    std::weak_ptr<unsigned> generation = m_generation;
    const unsigned asked = *m_generation;
    // This is the source that was asked, so a late object returns there even if SetEffects has put
    // another in its place, provided the old one is still alive.
    std::weak_ptr<ITrailEffects> effects = m_effects;
    m_effects->Take(effectID, [generation, asked, effects, effectID,
                               arrived = std::move(arrived)](engine::GameObject* object) {
        if (object == nullptr) {
            return;
        }
        const auto live = generation.lock();
        if (live && *live == asked) {
            arrived(*object);
            return;
        }
        // Asked for before a clear (or by a spawner that is gone): straight back to the pool.
        if (const auto pool = effects.lock()) {
            pool->Give(effectID, *object);
        }
    });
}

void BulletTrailSpawner::Add(std::shared_ptr<BulletTrail> trail) {
    m_usingList.push_back(std::move(trail));
}

void BulletTrailSpawner::ShowOneBulletTrail(float beginTime, const engine::Vector3& beginPos,
                                            const engine::Vector3& endPos, bool isFriend) {
    const engine::Vector3 d = endPos - beginPos;
    const float sqrLength = d.sqrMagnitude();
    // The limit of 7 is a squared length, about 2.65 units. The test also keeps a zero direction
    // away from the normalisation below.
    if (sqrLength <= kMinSqrLength) {
        return;
    }
    // A shot shorter than the start offset starts at its end rather than beyond it, where the
    // streak would fly back towards the shooter.
    const float offset = std::min(kStartOffset, std::sqrt(sqrLength));
    // A shot of length 10 starts its streak 4 units along and has 6 left to fly; one of length 3
    // passes the limit (9 > 7) but has its offset cut to 3, so start and end coincide.
    const engine::Vector3 start = beginPos + d.normalized() * offset;
    const int id = isFriend ? kFriendTrailEffect : kEnemyTrailEffect;
    Take(id, [this, id, beginTime, start, endPos](engine::GameObject& object) {
        auto trail = std::make_unique<BulletTrailMoveToPoint>(id, object);
        // The clock is read at delivery while `beginTime` dates from the request, so the trail
        // gets both and can tell how late its object came.
        trail->BeginShow(beginTime, start, endPos, Realtime());
        Add(std::move(trail));
    });
}

void BulletTrailSpawner::ShowElectricTrail(float beginTime, engine::Transform& beginTrans,
                                           const engine::Vector3& beginLocalPos, engine::Transform& endTrans,
                                           const engine::Vector3& endLocalPos) {
    // Either node may be destroyed before the effect arrives, so handles are captured instead of
    // references and tested on delivery.
    engine::Handle<engine::Transform> begin(beginTrans);
    engine::Handle<engine::Transform> end(endTrans);
    Take(kElectricTrailEffect, [this, beginTime, begin, beginLocalPos, end,
                                endLocalPos](engine::GameObject& object) {
        const float keep = m_effects ? m_effects->KeepTime(kElectricTrailEffect) : 0.0f;
        auto trail = std::make_unique<BulletTrailLifeTimeAndLinkPoints>(kElectricTrailEffect, object, keep);
        if (begin && end) {
            trail->BeginShow(beginTime, *begin.Get(), beginLocalPos, *end.Get(), endLocalPos);
        }
        // The trail joins the list even when a node is gone and it was never begun, because only
        // listed trails get their object returned by Hide or Clear.
        Add(std::move(trail));
    });
}

void BulletTrailSpawner::GetCustomHideTrail(int effectID, CustomHideCallback callBack) {
    Take(effectID, [this, effectID, callBack = std::move(callBack)](engine::GameObject& object) {
        if (!object.activeSelf()) {
            object.SetActive(true);
        }
        auto trail = std::make_shared<BulletTrailCustomHide>(effectID, object);
        // Listed before the callback runs, so a callback that hides the trail straight away finds
        // it held.
        Add(trail);
        if (callBack) {
            callBack(trail);
        }
    });
}

void BulletTrailSpawner::Hide(BulletTrail& trail) {
    const auto it =
        std::find_if(m_usingList.begin(), m_usingList.end(),
                     [&trail](const std::shared_ptr<BulletTrail>& held) { return held.get() == &trail; });
    if (it == m_usingList.end()) {
        return;
    }
    // The list may hold the last reference to `trail`. Moving it out first keeps the trail alive
    // past the erase, until its object and effect id have been read.
    std::shared_ptr<BulletTrail> taken = std::move(*it);
    m_usingList.erase(it);
    if (engine::GameObject* object = taken->gameObject(); object != nullptr && m_effects) {
        m_effects->Give(taken->bulletTrailEffectID, *object);
    }
}

float BulletTrailSpawner::GameTime() const {
    return m_context.frameTime().GameTime();
}

void BulletTrailSpawner::Update() {
    // Both times are read once, so every trail in this pass is judged against the same moment.
    const float dt = m_context.frameTime().DeltaTime();
    const float now = GameTime();
    for (std::size_t i = 0; i < m_usingList.size();) {
        BulletTrail& trail = *m_usingList[i];
        if (trail.CanHide(dt, now)) {
            // The next trail moves into this place: the scan stays here.
            Hide(trail);
            continue;
        }
        ++i;
    }
}

void BulletTrailSpawner::Clear() {
    // The count goes up first, so requests still under way are already out of date while the held
    // trails are returned. Hiding from the back means no remaining entries have to shift.
    ++*m_generation;
    while (!m_usingList.empty()) {
        Hide(*m_usingList.back());
    }
}

}  // namespace kestrow::battle
