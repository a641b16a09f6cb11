// Hero, gun and clip templates over arbitrary text, through the template reader, the model set-up
// and the sampling. The first byte picks the kind; the rest is the template's text:
//   0: a hero: a player's view takes it as its model (the named nodes, hit boxes and weapon slots,
//      or a refusal naming what is missing) with the sample base controller's shape taken from the
//      template's own animator, holds a built gun, and its animator steps;
//   1: a gun: a weapon display takes it into a fixed hero's hand, plays its clips, drops it and
//      destroys it;
//   2: clips: each Animation clip of the template is added to a fixed hero and sampled.
// Every input must end in a model that steps, or in a TemplateError (or a refused clip) that
// leaves no object behind; nothing may produce a non-finite pose.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "battle/actions/ActionTemplateTypes.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/actions/WeaponDisplay3P.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/detail/World.h"
#include "engine/templates/Template.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow::engine;
namespace tpl = kestrow::engine::templates;

// A small hero: the right hand and the two bones a clip may name.
constexpr std::string_view kHero = R"({"template": 1, "root": {"name": "hero", "children": [
  {"name": "Bip003", "transform": {"localPosition": [0, 0.95, 0]}, "children": [
    {"name": "Bip003 Pelvis", "children": [
      {"name": "Bip003 R Hand", "transform": {"localPosition": [0.4, 0.3, 0.1]}}]}]}]}})";

Engine& TheEngine() {
    static std::unique_ptr<Engine> engine = [] {
        kestrow::fuzz::SilenceLogs();
        auto made = std::make_unique<Engine>();
        kestrow::battle::RegisterActionTemplateTypes(made->templateTypes());
        return made;
    }();
    return *engine;
}

GameObject& HeroTemplate(Engine& engine) {
    static GameObject& hero = tpl::ReadTemplate(kHero, "hero", engine.templateTypes());
    return hero;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckPose(const Transform& t) {
    if (!Finite(t.localPosition()) || !Finite(t.localScale())) {
        std::abort();  // sampling wrote a non-finite pose
    }
    for (const Transform* child : t.children()) {
        CheckPose(*child);
    }
}

// The view's owner: a remote player, alive, aiming level.
class FuzzViewOwner final : public kestrow::battle::IPlayerViewOwner {
public:
    int PlayerID() const override { return 3; }
    bool IsAlive() const override { return true; }
    float AimAngleForAnimation() const override { return 0.0f; }
};

void StepHero(GameObject& hero) {
    auto* animator = hero.GetComponent<animation::Animator>();
    std::shared_ptr<const animation::RuntimeAnimatorController> controller =
        animator != nullptr ? animator->runtimeAnimatorController() : nullptr;
    FuzzViewOwner owner;
    const Handle<GameObject> alive(&hero);
    {
        kestrow::battle::PlayerViewBase view(owner, hero, controller, false, false, 1, 11, {});
        if (!alive) {
            return;  // refused: the view let the model go
        }
        // Under the hero, so it goes with the hero whether the view took it or not.
        GameObject& gun = GameObject::Create("gun", &hero.transform());
        GameObject::Create("Gunfire_fx_point", &gun.transform());
        view.SetWeapon(gun, 0, 101, 1011, std::nullopt, false);
        view.TakeOutWeapon(0, true);
        for (int i = 0; i < 4; ++i) {
            if (animator != nullptr) {
                animator->SetTrigger("fire");
                animator->Update(0.25f);
            }
            view.LateUpdate();
        }
        view.TakeOutWeapon(0, false);
        CheckPose(hero.transform());
        view.DestroyAllWeapon();
    }
}

void SetUpGun(Engine& engine, GameObject& gun) {
    GameObject& hero = Object::Instantiate(HeroTemplate(engine));
    {
        kestrow::battle::WeaponDisplay3P display(&gun, std::nullopt, true);
        display.Init(&hero, 0, 0, false, false);
        display.PlayReload(-1.0f);
        display.PlayChambering(0.0f);
        if (auto* animation = display.animation()) {
            animation->Update(0.3f);
        }
        display.Update();
        display.AttachToPoint(&hero.transform());
        display.Show(true);
        display.Drop();
        display.Update();
        CheckPose(hero.transform());
        display.DestroyModels();
    }
    Object::DestroyImmediate(&hero);
}

void SampleClips(Engine& engine, const GameObject& read) {
    const auto* clips = read.GetComponent<animation::Animation>();
    if (clips == nullptr) {
        return;
    }
    GameObject& hero = Object::Instantiate(HeroTemplate(engine));
    auto& animation = hero.AddComponent<animation::Animation>();
    for (const auto& state : clips->states()) {
        if (state.clip) {
            animation.AddClip(state.clip, state.name);
        }
    }
    for (const auto& state : animation.states()) {
        animation.CrossFade(state.name, 0.1f);
        animation.Update(0.2f);
    }
    CheckPose(hero.transform());
    Object::DestroyImmediate(&hero);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Engine& engine = TheEngine();
    HeroTemplate(engine);
    const std::size_t before = engine.world().objectCount();
    const int kind = data[0] % 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    GameObject* read = nullptr;
    try {
        read = &tpl::ReadTemplate(text, "fuzz", engine.templateTypes());
    } catch (const tpl::TemplateError&) {
        if (engine.world().objectCount() != before) {
            std::abort();  // a refused template left objects behind
        }
        return 0;
    }
    GameObject& model = Object::Instantiate(*read);
    switch (kind) {
        case 0: {
            const Handle<GameObject> hero(&model);
            StepHero(model);
            if (hero) {
                Object::DestroyImmediate(hero.Get());
            }
            engine.Frame();  // the weapon models the view let go
            break;
        }
        case 1:
            SetUpGun(engine, model);  // the display destroys the model at the frame's end
            engine.Frame();
            break;
        default:
            SampleClips(engine, *read);
            Object::DestroyImmediate(&model);
            break;
    }
    Object::DestroyImmediate(read);
    return 0;
}
