// Hero, gun and clip templates over arbitrary text, through the template reader, the model set-up
// and the sampling. The first byte picks the kind; the rest is the template's text:
//   0: a hero: its animator steps (controller layers, transitions, IK) and its named nodes are found;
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
        return std::make_unique<Engine>();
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

void StepHero(GameObject& hero) {
    if (auto* animator = hero.GetComponent<animation::Animator>()) {
        for (int i = 0; i < 4; ++i) {
            animator->SetTrigger("fire");
            animator->Update(0.25f);
        }
    }
    for (const char* name : {"Bip003", "Bip003 Head", "Bip003 R Hand", "Box_head", "WeaponAttach"}) {
        (void)kestrow::battle::WeaponDisplayBase::FindNode(&hero.transform(), name);
    }
    CheckPose(hero.transform());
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
        case 0:
            StepHero(model);
            Object::DestroyImmediate(&model);
            break;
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
