// A particle system's sheet sprite held through the sprite atlas service while shown.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/templates/Template.h"
#include "presentation/PresentationServices.h"
#include "presentation/effects/ParticleSpritePool.h"
#include "tests/app/ui/SpriteRig.h"

namespace kestrow::presentation {
namespace {

TEST(ParticleSpritePoolTest, TheSheetShowsTheNamedSpriteWhileActiveAndGivesItBackWhenHidden) {
    kestrow::testing::SpriteRig rig;
    // The index and the atlas are written before Start, so the sprite service finds both when it
    // comes up.
    rig.WriteIndex({"g1.spark.effect.8.8"});
    rig.WriteAtlas("effect", 64, 64, {"spark"});
    app::SpriteProxy& sprites = rig.Start();
    engine::GameObject& go = engine::GameObject::Create("Sparks");
    auto& particle = go.AddComponent<engine::effects::ParticleSystem>();
    particle.textureSheetAnimation.enabled = true;
    // The sheet needs a slot for the pool to fill; it holds no sprite until the atlas has
    // answered.
    particle.textureSheetAnimation.sprites.resize(1);
    auto& pool = go.AddComponent<ParticleSpritePool>();
    pool.SetSprite("spark", false);
    rig.harness.Step();
    EXPECT_FALSE(particle.textureSheetAnimation.enabled) << "off while the atlas loads";
    // The engine step above began the request without completing it. The rig's frame lets the
    // atlas arrive, after which slot 0 is filled and the sheet is switched on again.
    rig.Frame();
    ASSERT_NE(particle.textureSheetAnimation.GetSprite(0), nullptr);
    EXPECT_EQ(particle.textureSheetAnimation.GetSprite(0)->name, "spark");
    EXPECT_TRUE(particle.textureSheetAnimation.enabled);
    EXPECT_TRUE(ParticleSpritePool::CanPool(&particle));
    EXPECT_EQ(sprites.SpriteReferenceCount("spark"), 1);

    // Hiding gives the reference back at once, with no step in between. The slot is emptied too,
    // so the sheet does not keep pointing at a sprite it no longer holds.
    go.SetActive(false);
    EXPECT_EQ(sprites.SpriteReferenceCount("spark"), 0);
    EXPECT_EQ(particle.textureSheetAnimation.GetSprite(0), nullptr);
    EXPECT_FALSE(particle.textureSheetAnimation.enabled);
    EXPECT_FALSE(ParticleSpritePool::CanPool(&particle)) << "an empty sheet has nothing to pool";
}

// An effect's template names the sprite in its sheet; the pool asks the atlas for it by that name.
TEST(ParticleSpritePoolTest, AnEffectTemplateShowsTheSpriteItsSheetNamesAndEachCopyHoldsItsOwnReference) {
    kestrow::testing::SpriteRig rig;
    rig.WriteIndex({"g1.flame.effect.8.8"});
    rig.WriteAtlas("effect", 64, 64, {"flame"});
    app::SpriteProxy& sprites = rig.Start();
    auto& types = rig.harness.engine().templateTypes();
    // The template text names ParticleSpritePool as a component type, so the type has to be
    // registered before the text is read.
    RegisterPresentationTemplateTypes(types);
    engine::GameObject& templ = engine::templates::ReadTemplate(
        R"({"template": 1, "root": {"name": "Fire", "components": [
            {"type": "ParticleSystem", "fields": {"textureSheetAnimation": {"enabled": true, "sprites": [{"name": "flame"}]}}},
            {"type": "ParticleSpritePool"}]}})",
        "Effect/Fire", types);
    // Neither copy gets a SetSprite call; the name each one requests comes from the sheet it
    // inherited from the template.
    engine::GameObject& first = engine::Object::Instantiate(templ);
    engine::GameObject& second = engine::Object::Instantiate(templ);
    first.SetActive(true);
    second.SetActive(true);
    rig.harness.Step();
    rig.Frame();
    for (engine::GameObject* fire : {&first, &second}) {
        const auto& sheet = fire->GetComponent<engine::effects::ParticleSystem>()->textureSheetAnimation;
        ASSERT_NE(sheet.GetSprite(0), nullptr);
        EXPECT_EQ(sheet.GetSprite(0)->name, "flame");
        EXPECT_EQ(sheet.GetSprite(0)->uv.size(), 4u) << "the atlas's outline, not the template's bare name";
        EXPECT_TRUE(sheet.enabled);
    }
    EXPECT_EQ(sprites.SpriteReferenceCount("flame"), 2);
    // Two shown copies hold two references. Hiding one returns only its own, so the count goes
    // from 2 to 1 and the other copy keeps its sheet running.
    second.SetActive(false);
    EXPECT_EQ(sprites.SpriteReferenceCount("flame"), 1);
    EXPECT_TRUE(first.GetComponent<engine::effects::ParticleSystem>()->textureSheetAnimation.enabled);
    second.SetActive(true);
    // Reactivation asks for the sprite anew, and the rig's frame lets that request finish before
    // the count is read.
    rig.Frame();
    EXPECT_EQ(sprites.SpriteReferenceCount("flame"), 2) << "shown again, held again";
}

}  // namespace
}  // namespace kestrow::presentation
