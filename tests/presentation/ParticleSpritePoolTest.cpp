// A particle system's sheet sprite held through the sprite atlas service while shown.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "presentation/effects/ParticleSpritePool.h"
#include "tests/app/ui/SpriteRig.h"

namespace kestrow::presentation {
namespace {

TEST(ParticleSpritePoolTest, TheSheetShowsTheNamedSpriteWhileActiveAndGivesItBackWhenHidden) {
    kestrow::testing::SpriteRig rig;
    rig.WriteIndex({"g1.spark.effect.8.8"});
    rig.WriteAtlas("effect", 64, 64, {"spark"});
    app::SpriteProxy& sprites = rig.Start();
    engine::GameObject& go = engine::GameObject::Create("Sparks");
    auto& particle = go.AddComponent<engine::effects::ParticleSystem>();
    particle.textureSheetAnimation.enabled = true;
    particle.textureSheetAnimation.sprites.resize(1);
    auto& pool = go.AddComponent<ParticleSpritePool>();
    pool.SetSprite("spark", false);
    rig.harness.Step();
    EXPECT_FALSE(particle.textureSheetAnimation.enabled) << "off while the atlas loads";
    rig.Frame();
    ASSERT_NE(particle.textureSheetAnimation.GetSprite(0), nullptr);
    EXPECT_EQ(particle.textureSheetAnimation.GetSprite(0)->name, "spark");
    EXPECT_TRUE(particle.textureSheetAnimation.enabled);
    EXPECT_TRUE(ParticleSpritePool::CanPool(&particle));
    EXPECT_EQ(sprites.SpriteReferenceCount("spark"), 1);

    go.SetActive(false);
    EXPECT_EQ(sprites.SpriteReferenceCount("spark"), 0);
    EXPECT_EQ(particle.textureSheetAnimation.GetSprite(0), nullptr);
    EXPECT_FALSE(particle.textureSheetAnimation.enabled);
    EXPECT_FALSE(ParticleSpritePool::CanPool(&particle)) << "an empty sheet has nothing to pool";
}

}  // namespace
}  // namespace kestrow::presentation
