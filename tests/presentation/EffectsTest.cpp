/*
 * Drives ParticlesManager through a stubbed template loader and a small effect table, with time
 * moving only when a test steps the engine's clock. The loader answers inside the play call, or
 * queues its answer until Deliver runs, so a test can look at the state between request and reply.
 * Plays through PlayParticles are checked in the managed list, and plays through
 * PlayParticlesInPool in the unmanaged one, which is ordered by distance and capped by the quality
 * level. The last two tests leave the manager aside and check restarting and quality culling
 * directly on effect objects.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"
#include "tests/presentation/PresentationFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::presentation {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::effects::ParticleSystem;

// 1: held by callers (keep -1), 2: 0 s, 3: 10 s with a big radius, 4: another big one, 5: a
// one-metre effect for the size test, 6: a template that will not load.
constexpr const char* kEffectRows = R"({
  "columns": ["id:int", "name:string", "prefabPath:string", "offsetVector3:vector3", "keepTime:float",
              "AttachPoint:string", "forward:string", "loop:int", "radius:float", "needScale:int",
              "scaleFactor:float", "preloadInBattle:int"],
  "rows": [
    [1, "aura", "Fx/aura", [0, 0, 0], -1, "", "", 1, 1, 0, 1, 0],
    [2, "spark", "Fx/spark", [0, 1, 0], 0, "", "", 0, 1, 1, 2, 1],
    [3, "smoke", "Fx/smoke", [0, 0, 0], 10, "", "", 0, 100, 0, 1, 0],
    [4, "fire", "Fx/fire", [0, 0, 0], 10, "", "", 0, 100, 0, 1, 0],
    [5, "dust", "Fx/dust", [0, 0, 0], 10, "", "", 0, 1, 0, 1, 0],
    [6, "broken", "Fx/missing", [0, 0, 0], 10, "", "", 0, 1, 0, 1, 0]
  ]})";

class EffectsTest : public testing::PresentationTest {
protected:
    // The table and the loader are set before Init, so the manager starts with both in place. The
    // members this lambda uses are initialised before the constructor body runs, and the base
    // fixture before them.
    EffectsTest() {
        LoadTable<TableEffectCfg>(kEffectRows);
        particles.SetTemplateLoader(
            [this](const std::string& path, std::function<void(engine::Handle<GameObject>)> done) {
                // Counts requests rather than successes, so a repeated request for a template that
                // fails still shows up.
                ++loads;
                // Path and callback are captured by value because the answer may run long after
                // the loader has returned. The template is built when the answer is given, not
                // when it is requested; a null result stands for a failed load.
                auto answer = [this, path, done] { done(path == "Fx/missing" ? nullptr : Template(path)); };
                if (deferred) {
                    pending.push_back(answer);
                } else {
                    answer();
                }
            });
        particles.Init();
    }

    // Builds a minimal template: one particle system at its default settings, except that it does
    // not start by itself, so whether it plays is left to the code under test.
    GameObject* Template(const std::string& path) {
        GameObject& templ = GameObject::CreateTemplate(path);
        templ.AddComponent<ParticleSystem>().main.playOnAwake = false;
        return &templ;
    }

    // The queue is moved out before it runs. An answer that triggers another deferred load then
    // pushes into the emptied member instead of growing the vector being walked, and that new load
    // waits for the next call. The clear gives the moved-from vector a known state.
    void Deliver() {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) {
            call();
        }
    }

    // A battle whose frustum encloses everything, its main player at the origin.
    void OpenBattle() {
        // Each plane faces inwards at distance 1000: for normal (1, 0, 0) a point is inside while
        // x + 1000 is at least 0. The six together bound a box from -1000 to 1000 on each axis.
        // Setting planes and player is what the position checks read as being in battle.
        testing::FakeBattle& battle = Battle();
        battle.player = Vector3();
        engine::FrustumPlanes planes;
        const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int i = 0; i < 6; ++i) {
            planes[static_cast<std::size_t>(i)] = engine::Plane(normals[i], 1000.0f);
        }
        battle.planes = planes;
    }

    // Applies a quality level whose particle cap is maxP. A failed ASSERT_TRUE returns from this
    // helper only, so the calling test would carry on without the cap.
    void Cap(int maxP) {
        QualityManager& quality = QualityManager::CreateInstance();
        auto rules = QualityConfig::Parse(R"({"Android": {}, "androidConfigs": [{"maxP": )" +
                                          std::to_string(maxP) + R"(, "pPoolSize": 5}]})");
        ASSERT_TRUE(rules);
        quality.CheckQuality(*rules);
        quality.SetQuality(Quality::Low, false, false);
    }

    // The manager is updated here once, after the clock has covered the full span, so expiry is
    // judged at the end time.
    void RunSeconds(double seconds) {
        harness.StepSeconds(seconds);
        particles.Update();
    }

    // Copies the list front to back as pairs of distance bucket and end time. The order matters,
    // since the entry at the front is the one the cap evicts.
    std::vector<std::pair<int, float>> Unmanaged() const {
        std::vector<std::pair<int, float>> out;
        for (auto* node = particles.playingUnmanagedParticles().First(); node != nullptr;
             node = node->Next()) {
            out.emplace_back(node->Value().distance, node->Value().endTime);
        }
        return out;
    }

    ParticlesManager& particles = ParticlesManager::CreateInstance();
    int loads = 0;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
};

TEST_F(EffectsTest, HeldEffectsNeverExpireAndZeroKeepTimeReturnsAtTheNextCheck) {
    GameObject* held = nullptr;
    GameObject* brief = nullptr;
    // The loader answers at once here, so the callback has already run when the call returns and
    // both pointers can be checked without a step.
    particles.PlayParticles(
        1, Vector3(), Vector3(0, 0, 1), [&](GameObject* o) { held = o; }, -1.0f, false);
    particles.PlayParticles(
        2, Vector3(5, 0, 0), Vector3(0, 0, 1), [&](GameObject* o) { brief = o; }, 0.0f, false);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(brief, nullptr);
    EXPECT_TRUE(held->activeSelf());
    EXPECT_EQ(brief->transform().position(), Vector3(5, 1, 0));  // the row's offset is added
    // Row 2 has needScale 1 and scaleFactor 2, so the template's start size of 1 becomes 2 while
    // the effect is in use.
    EXPECT_FLOAT_EQ(brief->GetComponent<ParticleSystem>()->main.startSize, 2.0f);
    EXPECT_TRUE(held->GetComponent<ParticleSystem>()->main.loop);
    ASSERT_EQ(particles.playingParticles().Count(), 2);

    // Row 2 is kept for 0 s, yet it leaves only when a check runs; 0.6 s is long enough to reach
    // one. The held effect, with keep time -1, outlasts the further 100 s as well.
    RunSeconds(0.6);
    EXPECT_EQ(particles.playingParticles().Count(), 1);
    EXPECT_FALSE(brief->activeSelf());  // back in its pool, its size restored
    EXPECT_FLOAT_EQ(brief->GetComponent<ParticleSystem>()->main.startSize, 1.0f);
    RunSeconds(100.0);
    EXPECT_EQ(particles.playingParticles().Count(), 1);

    // Given back early it leaves the list, so no later check gives it back again.
    particles.ReleaseParticle(1, held);
    EXPECT_EQ(particles.playingParticles().Count(), 0);
    EXPECT_EQ(particles.Pool(1)->GetUsingCount(), 0);
}

TEST_F(EffectsTest, BarePositionEffectsShowOnlyInBattleAndOnlyWhenBigEnoughOnScreen) {
    // A play at a bare position is filtered by battle state and screen size, while a play attached
    // to a transform skips that filter. The same id therefore gives no entry here and one entry
    // below.
    particles.PlayParticlesInPool(3, Vector3(), Vector3(0, 0, 1));
    EXPECT_EQ(particles.playingUnmanagedParticles().Count(), 0);  // in the hall: not shown
    GameObject& node = GameObject::Create("node");
    particles.PlayParticlesInPool(3, node.transform(), Vector3(0, 0, 1));
    EXPECT_EQ(particles.playingUnmanagedParticles().Count(), 1);  // attached: always shown

    OpenBattle();
    // 1 m radius, 60 degrees, 1080 pixels high: 5 pixels at about 187 m.
    EXPECT_TRUE(particles.CheckShow(5, Vector3(0, 0, 180)));
    // With a 60 degree view, half the picture height at 180 m is 180 * tan 30, about 103.9 m, so 1
    // m covers 540 / 103.9, about 5.2 pixels. At 190 m it covers about 4.9, just under the limit
    // of 5.
    EXPECT_FALSE(particles.CheckShow(5, Vector3(0, 0, 190)));
    Battle().planes->at(4) = engine::Plane(Vector3(0, 0, 1), -50.0f);  // the near side moves to z 50
    // The sphere's centre may lie outside a plane by up to its radius. At z 40 it is 10 m outside
    // with a 1 m radius, so it is hidden; at z 49.5 it is only 0.5 m outside.
    EXPECT_FALSE(particles.CheckShow(5, Vector3(0, 0, 40)));
    EXPECT_TRUE(particles.CheckShow(5, Vector3(0, 0, 49.5f)));  // the sphere still reaches in
}

TEST_F(EffectsTest, FireAndForgetEffectsRunFromTheFarthestBucketToTheNearest) {
    OpenBattle();
    struct Play {
        float distance, keep;
    };
    // Buckets are 20 m wide: 45 falls in 2, 20 in 1, and 19.9, 5 and 0 in 0. Within a bucket a new
    // play goes in front of the older ones, whatever its end time, so bucket 0, played with keep
    // times 10, 12 and 8, reads 8, 12, 10.
    for (const Play& p : std::vector<Play>{{5, 10}, {45, 5}, {19.9f, 12}, {0, 8}, {20, 9}}) {
        particles.PlayParticlesInPool(3, Vector3(p.distance, 0, 0), Vector3(0, 0, 1), p.keep);
    }
    // The clock stands still between the plays and this read, which is why the end times can be
    // compared exactly.
    const float now = static_cast<float>(harness.engine().realtimeSinceStartup());
    const std::vector<std::pair<int, float>> expected = {
        {2, now + 5}, {1, now + 9}, {0, now + 8}, {0, now + 12}, {0, now + 10}};
    EXPECT_EQ(Unmanaged(), expected);
}

TEST_F(EffectsTest, TheCapEvictsTheFirstEntryReusingItForTheSameId) {
    OpenBattle();
    Cap(2);
    // Plays at x 40, 20 and 0, one in each of the buckets 2, 1 and 0, so the first play ends up at
    // the front of the list.
    for (int i = 0; i < 3; ++i) {
        particles.PlayParticlesInPool(3, Vector3(static_cast<float>(40 - i * 20), 0, 0), Vector3(0, 0, 1));
    }
    ASSERT_EQ(particles.playingUnmanagedParticles().Count(), 3);  // the cap lets one over it
    GameObject* farthest = particles.playingUnmanagedParticles().First()->Value().particles.Get();

    // The front entry has the same id, so its object is moved to the new position instead of
    // passing through the pool; the number in use stays at 3.
    particles.PlayParticlesInPool(3, Vector3(1, 0, 0), Vector3(0, 0, 1));
    EXPECT_EQ(particles.playingUnmanagedParticles().Count(), 3);
    bool listed = false;
    for (auto* node = particles.playingUnmanagedParticles().First(); node != nullptr; node = node->Next()) {
        listed = listed || node->Value().particles.Get() == farthest;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(farthest->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(particles.Pool(3)->GetUsingCount(), 3);

    // Now the front entry belongs to another id and cannot be reused. It is released to pool 3,
    // whose use count drops from 3 to 2, and effect 4 takes the free place in the list.
    particles.PlayParticlesInPool(4, Vector3(2, 0, 0), Vector3(0, 0, 1));
    EXPECT_EQ(particles.playingUnmanagedParticles().Count(), 3);
    EXPECT_EQ(particles.Pool(3)->GetUsingCount(), 2);  // the evicted one went back to its pool
}

TEST_F(EffectsTest, APlayBeforeItsTemplateWaitsForItAndAFailedTemplateNeverPoisonsTheId) {
    kestrow::testing::LogCapture log;
    // From here on no request is answered before Deliver, so a play can be seen waiting for its
    // template.
    deferred = true;
    std::vector<GameObject*> got;
    const auto keep = [&](GameObject* o) { got.push_back(o); };
    particles.PlayParticles(1, Vector3(), Vector3(0, 0, 1), keep, -1.0f, false);
    EXPECT_TRUE(got.empty());
    Deliver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0], nullptr);

    particles.PlayParticles(6, Vector3(), Vector3(0, 0, 1), keep, -1.0f, false);
    Deliver();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], nullptr);  // told, not left waiting
    // A failed load is not remembered as the template's final state: the next play of the same id
    // reaches the loader again. The failure is still logged once, although it happens twice.
    const int before = loads;
    particles.PlayParticles(6, Vector3(), Vector3(0, 0, 1), keep, -1.0f, false);
    EXPECT_EQ(loads, before + 1);  // asked again
    Deliver();
    EXPECT_EQ(log.CountContaining("Effect 6"), 1u);

    // Id 77 has no row in the table. The two calls, one through each entry point, leave a single
    // log line about it.
    particles.PlayParticles(77, Vector3(), Vector3(0, 0, 1), keep, -1.0f, false);
    particles.PlayParticlesInPool(77, Vector3(), Vector3(0, 0, 1));
    EXPECT_EQ(got.back(), nullptr);
    EXPECT_EQ(log.CountContaining("effect 77"), 1u);

    // After Clear a template is requested again.
    particles.Clear();
    // The previous answer was null, so a non-null last entry can only come from this play.
    particles.PlayParticles(1, Vector3(), Vector3(0, 0, 1), keep, -1.0f, false);
    Deliver();
    EXPECT_NE(got.back(), nullptr);
}

TEST_F(EffectsTest, ParticleComponentRestartsOneShotsButLeavesRunningLoops) {
    GameObject& effect = GameObject::Create("effect");
    auto& looping = effect.AddComponent<ParticleSystem>();
    GameObject& child = GameObject::Create("child", &effect.transform());
    auto& once = child.AddComponent<ParticleSystem>();
    looping.main.loop = true;
    // Each system is started on its own, without its children. After 1 s the one-shot is halfway
    // through its 2 s and still running, so the reset below happens because it does not loop, not
    // because it had ended.
    looping.Play(false);
    once.main.loop = false;
    once.main.duration = 2.0f;
    once.Play(false);
    harness.StepSeconds(1.0);

    ParticleComponent::Play(&effect, true);
    EXPECT_GT(looping.totalTime(), 0.9f);     // left running
    EXPECT_FLOAT_EQ(once.totalTime(), 0.0f);  // started over, looping now
    EXPECT_TRUE(once.main.loop);

    // Stopping deactivates the whole object, so the following Play has to activate it again before
    // its systems can run.
    ParticleComponent::Stop(&effect);
    EXPECT_FALSE(effect.activeSelf());
    ParticleComponent::Play(&effect, false);
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_TRUE(once.isPlaying());
}

TEST_F(EffectsTest, QualityCullingKeepsEachLevelsRenderersAndNeverTouchesLateOnes) {
    QualityManager& quality = QualityManager::CreateInstance();
    auto rules = QualityConfig::Parse(R"({"Android": {}, "androidConfigs": [{}]})");
    ASSERT_TRUE(rules);
    quality.CheckQuality(*rules);

    GameObject& effect = GameObject::Create("effect");
    // The effect stays inactive while it is put together, so the component's lists are filled
    // before activation lets it collect the renderers.
    effect.SetActive(false);
    auto make = [&](const char* name) -> engine::rendering::Renderer& {
        GameObject& part = GameObject::Create(name, &effect.transform());
        return part.AddComponent<engine::rendering::MeshRenderer>();
    };
    auto& high = make("high");
    auto& everywhere = make("everywhere");
    auto& unlisted = make("unlisted");
    auto& late = make("late");
    // Switched off on its own object, not just through the inactive parent. That is what marks it
    // as one to leave alone, even though the low level lists it.
    late.gameObject().SetActive(false);
    auto& component = effect.AddComponent<ParticleQualityComponent>();
    component.highQuality.renderers = {{high, everywhere}};
    component.middleQuality.renderers = {{everywhere}};
    component.lowQuality.renderers = {{everywhere, late}};

    quality.SetQuality(Quality::High, false, true);
    effect.SetActive(true);
    EXPECT_TRUE(high.gameObject().activeSelf());
    EXPECT_FALSE(unlisted.gameObject().activeSelf());
    for (Quality level : {Quality::Middle, Quality::Low}) {
        quality.SetQuality(level, false, true);
        // The effect is switched off and on after each level change so that the component applies
        // the new level as it is enabled. At Low, late is listed and still stays inactive.
        effect.SetActive(false);
        effect.SetActive(true);
        EXPECT_FALSE(high.gameObject().activeSelf());
        EXPECT_TRUE(everywhere.gameObject().activeSelf());
        EXPECT_FALSE(late.gameObject().activeSelf());  // inactive when first collected: never switched
    }
}

}  // namespace
}  // namespace kestrow::presentation
