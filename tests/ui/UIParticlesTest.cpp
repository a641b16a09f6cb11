// Particles in the UI: the staggered trigger delays and the effect ids an item refuses.
#include <gtest/gtest.h>

#include "presentation/effects/EffectTrigger.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "ui/UIParticles.h"

namespace kestrow::ui {
namespace {

TEST(UIParticles, TriggersUnderTheAdapterStartOneIntervalApart) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    engine::GameObject& root = engine::GameObject::Create("Effects");
    // The root sleeps while triggers and adapter are set up, so delay and interval are in place
    // before the adapter wakes.
    root.SetActive(false);
    std::vector<presentation::ParticleTrigger*> triggers;
    for (int i = 0; i < 3; ++i) {
        triggers.push_back(&engine::GameObject::Create("Trigger", &root.transform())
                                .AddComponent<presentation::ParticleTrigger>());
    }
    triggers[2]->gameObject().SetActive(false);  // inactive ones are not collected
    auto& adapter = root.AddComponent<ParticleEffectAdaptar>();
    adapter.delay = 0.2f;
    adapter.interval = 0.5f;
    root.SetActive(true);
    adapter.SetWaitTime();
    // The n-th collected trigger waits delay + n * interval: 0.2 + 0 * 0.5 = 0.2 and 0.2 + 1 * 0.5
    // = 0.7.
    EXPECT_FLOAT_EQ(triggers[0]->waitForSeconds, 0.2f);
    EXPECT_FLOAT_EQ(triggers[1]->waitForSeconds, 0.7f);
    // Had the inactive trigger been collected it would wait 1.2; it keeps 0.
    EXPECT_FLOAT_EQ(triggers[2]->waitForSeconds, 0.0f);
}

TEST(UIParticles, AnIdWithoutARowIsForgottenAndIdZeroShowsNothing) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    testing::TableScope tables;
    // Both ids end the same way: the stored id becomes -1 and no effect counts as loaded.
    for (const int id : {0, 42}) {
        SCOPED_TRACE(id);
        engine::GameObject& go = engine::GameObject::Create("Item");
        // Asleep until the id is set, so the item wakes with it.
        go.SetActive(false);
        auto& item = go.AddComponent<UIParticleItem>();
        item.m_particleID = id;
        go.SetActive(true);
        harness.Step();
        EXPECT_EQ(item.m_particleID, -1);
        EXPECT_FALSE(item.effectLoaded());
        bool told = false;
        item.OnEffectLoaded([&] { told = true; });
        // With no effect to wait for, registering must not call back at once.
        EXPECT_FALSE(told);
    }
}

}  // namespace
}  // namespace kestrow::ui
