/*
 * Builds one view over a hero made in code, with the services it needs held where a test can
 * change them. ViewRig loads the tables, hands the clips to the loader, builds the hero and then
 * creates the view, in that order. Clip requests wait in the loader until the test answers them,
 * so the state before and after loading can both be checked. Tests steer the view through the
 * owner's plain fields and read results from the animator or the nodes. The cache and the loader
 * are shared by pointer, so a remade view meets what the earlier one left in them.
 */
#pragma once
// A player's view over a small hand-built hero: every named node, the eight hit boxes with their
// colliders on the hit-box layer, the two attach nodes, a skinned body, a lamp and an inactive
// node; an animator on a controller with the base controller's parameters, layers 0-10 and the
// clip slots; a clip loader the test answers; gun, clip-set and skill rows for guns 201
// (animation row 1001 with its own set) and 202 (no animation row: the fallback set).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/actions/PlayerViewBase.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/AnimationClipCache.h"
#include "config/rows/BattleRows.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"
#include "tests/battle/actions/AimWorld.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {

using ViewRigClip = std::shared_ptr<const engine::animation::AnimationClip>;

// The clip gets a name, a length and the loop flag but no curves, which is enough to tell clips
// apart and to work out playing speeds; it moves no bone.
inline ViewRigClip MakeViewRigClip(std::string name, float length) {
    auto clip = std::make_shared<engine::animation::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = true;
    return clip;
}

// The base controller's parameters (name, type) that the animation writes and reads.
inline std::shared_ptr<engine::animation::RuntimeAnimatorController> MakeViewRigController() {
    using Type = engine::animation::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::animation::RuntimeAnimatorController>();
    controller->name = "ViewRigController";
    // The controller knows only the names listed here, so a parameter the animation starts to use
    // has to be added under its own type. None is given a starting value, and some tests count on
    // that, such as the one that expects moveSpeed to be 0 after a skipped request.
    const std::pair<Type, std::vector<const char*>> parameters[] = {
        {Type::Float,
         {"moveDirectionX",
          "moveDirectionZ",
          "stopMoveDirectionX",
          "stopMoveDirectionZ",
          "moveSpeed",
          "runSpeedModify",
          "walkRunLerp",
          "AimPoseX",
          "fireGrenadeWeight",
          "fireAnimationSpeed",
          "reloadAnimationSpeed",
          "reloadRunAnimationSpeed",
          "chamberingSpeed",
          "takeOutSkillSpeed",
          "fireSkillSpeed",
          "weaponTakeSpeed",
          "crossOverSpeed",
          "shield",
          "shieldAim",
          "normalTurnAngleFactor",
          "normalTurnAngle",
          "normalIdleType",
          "rollDirX",
          "rollDirY",
          "landSpeed",
          "leftHandCurve",
          "rollSpeedFactor"}},
        {Type::Int,
         {"weaponType", "professionType", "randomDie", "hitDirection", "crossOverType", "jumpLevel"}},
        {Type::Bool,
         {"putUpGun", "zoomIn", "crouch", "sprint", "alive", "stopMoving", "cancelSkill", "assault", "hook",
          "stagger", "jumpDown", "jumpBack"}},
        {Type::Trigger, {"fire",       "fireRocket", "reload",        "reloadNormal", "reloadEnd",
                         "chambering", "jump",       "falling",       "falling2",     "land",
                         "die",        "hurt",       "hurtShake",     "rollRun",      "Roll",
                         "melee",      "changeGun",  "weaponTakeOut", "crossOver",    "takeOutSkill",
                         "holdSkill",  "fireSkill",  "hunt",          "staggerAgain", "playBattleEndAni",
                         "reloadBegin"}},
    };
    for (const auto& [type, names] : parameters) {
        for (const char* name : names) {
            engine::animation::AnimatorControllerParameter parameter;
            parameter.name = name;
            parameter.type = type;
            controller->parameters.push_back(parameter);
        }
    }
    // A state refers to its clip by slot name; each name used below is also among the base clips
    // pushed at the end. The tag is left out for states that are neither reload nor chambering.
    const auto state = [](const char* name, const char* clip, const char* tag = "") {
        engine::animation::AnimatorState s;
        s.name = name;
        s.clip = clip;
        s.tag = tag;
        return s;
    };
    // Eleven layers, since the bound is included. Layers 0 and 2 have states of their own and the
    // others get a single Idle, so there is a state to ask for on each layer up to 10.
    for (int layer = 0; layer <= 10; ++layer) {
        engine::animation::AnimatorControllerLayer l;
        l.name = "Layer" + std::to_string(layer);
        if (layer == 0) {
            l.states = {state("NormalMotion", "NormalRun"), state("Idle", "NormalIdle")};
        } else if (layer == 2) {
            l.states = {state("Empty", "NormalIdle"), state("Reload", "AimReload", "Reload"),
                        state("Chambering", "Chambering", "Chambering")};
        } else {
            l.states = {state("Idle", "NormalIdle")};
        }
        // Layer 1 alone has the IK pass, so a frame asks the view about the hand for layer index 1
        // and no other.
        l.ikPass = layer == 1;
        controller->layers.push_back(std::move(l));
    }
    // The base clips of the slots a test fills; 1 s each.
    for (const char* slot :
         {"NormalRun", "NormalIdle", "AimReload", "AimReloadRun", "AimShooting", "Chambering", "ReloadBegin",
          "ReloadNormal", "ReloadEnd", "TakeOutSkill", "HoldSkill", "HoldSkillMove", "FireSkill",
          "FireSkillLow", "FireSkillHigh", "WalkLeanLeft"}) {
        // No clip in ViewRigClips is 1 s long, so a speed worked out from a base clip differs from
        // one worked out from a loaded clip.
        controller->clips.push_back(MakeViewRigClip(slot, 1.0f));
    }
    return controller;
}

// Loads clips as the asset loader would: answered when the test says so.
class ViewRigLoader final : public IPlayerResourceLoader {
public:
    struct Request {
        std::vector<std::string> paths;
        std::function<void(PlayerResources)> done;
    };

    void LoadGroup(std::vector<std::string> paths, std::function<void(PlayerResources)> done) override {
        // Copied before the move on the next line, which leaves paths empty. Nothing here shortens
        // asked, so it keeps each path ever requested, repeats included, while requests holds only
        // those still waiting.
        asked.insert(asked.end(), paths.begin(), paths.end());
        requests.push_back({std::move(paths), std::move(done)});
    }
    // Answers a waiting request (the oldest, or the newest): each path with its clip in `clips`,
    // an empty asset for any other.
    void Answer(bool newest = false) {
        // Needs a waiting request, because front and back of an empty deque are undefined. The
        // request leaves the queue before its callback runs: the callback may ask for more clips,
        // and a pop afterwards could then remove the new request.
        Request request = newest ? std::move(requests.back()) : std::move(requests.front());
        if (newest) {
            requests.pop_back();
        } else {
            requests.pop_front();
        }
        PlayerResources loaded;
        for (const std::string& path : request.paths) {
            auto it = clips.find(path);
            // Indexing adds the entry, so even an unknown path is in the reply, with a null clip.
            loaded[path].clip = it != clips.end() ? it->second : nullptr;
        }
        request.done(std::move(loaded));
    }
    void AnswerAll() {
        // The queue is tested again after each answer, so requests made from inside a callback are
        // answered too, oldest first.
        while (!requests.empty()) {
            Answer();
        }
    }

    // Looked up when a request is answered, so a test can still change a clip after the view has
    // asked for it.
    std::map<std::string, ViewRigClip> clips;
    // A deque, since Answer takes from either end; answering the newest first lets replies arrive
    // out of order.
    std::deque<Request> requests;
    std::vector<std::string> asked;
};

// Answers from plain public fields, so a test can set a field after the view is built and the
// view's next question sees it.
class ViewRigOwner final : public IPlayerViewOwner {
public:
    int PlayerID() const override { return id; }
    bool IsAlive() const override { return alive; }
    float AimAngleForAnimation() const override { return aimAngle; }
    bool CastSkillNeedsAimPose() const override { return castNeedsPose; }
    bool HoldsGunOutsidePutUp() const override { return holdsGun; }

    int id = 7;
    bool alive = true;
    float aimAngle = 0;
    bool castNeedsPose = false;
    bool holdsGun = true;
};

// The hand-built hero. `omit` leaves out one named node (its children hang from its parent);
// `bareBox` names a hit box made without its collider.
inline engine::GameObject& BuildViewRigHero(std::string_view omit = {}, std::string_view bareBox = {},
                                            bool withAnimator = true) {
    engine::GameObject& root = engine::GameObject::Create("hero");
    const auto add = [&](const char* name, engine::Transform* parent,
                         engine::Vector3 at) -> engine::Transform* {
        // Handing back the parent keeps the chain whole: without Bip003 Neck, Bip003 Head hangs
        // from Bip003 Spine1, so the neck is the one node missing.
        if (name == omit) {
            return parent;
        }
        engine::GameObject& node = engine::GameObject::Create(name, parent);
        node.transform().SetLocalPosition(at);
        return &node.transform();
    };
    // The variable pelvis holds Bip003, while the node named Bip003 Pelvis is in hip. With nothing
    // omitted, the heights from Bip003 up through spine and neck to the head add up to 0.95, 1.05,
    // 1.25, 1.53 and 1.63.
    engine::Transform* pelvis = add("Bip003", &root.transform(), {0, 0.95f, 0});
    engine::Transform* hip = add("Bip003 Pelvis", pelvis, {});
    engine::Transform* spine = add("Bip003 Spine", hip, {0, 0.1f, 0});
    engine::Transform* spine1 = add("Bip003 Spine1", spine, {0, 0.2f, 0});
    engine::Transform* neck = add("Bip003 Neck", spine1, {0, 0.28f, 0});
    add("Bip003 Head", neck, {0, 0.1f, 0});
    add("Bip003 L Hand", spine1, {-0.3f, 0, 0.3f});
    add("Bip003 R Hand", spine1, {0.3f, 0, 0.3f});
    add("WeaponAttach", spine1, {0, 0, -0.15f});
    add("SecondWeaponAttach", hip, {0.2f, 0, 0});
    // The boxes hang from the root and not from the bones, so they stay put when this hero's bones
    // move.
    for (const AimWorldHitBox& box : kAimWorldHitBoxes) {
        if (box.name == omit) {
            continue;
        }
        engine::GameObject& node = engine::GameObject::Create(box.name, &root.transform());
        node.SetLayer(ECustomLayerMask::HitBoxLayer);
        node.transform().SetLocalPosition(box.position);
        // The node itself stays, so the refusal has to be about the collider and not about a
        // missing node.
        if (box.name != bareBox) {
            node.AddComponent<engine::physics::BoxCollider>().size = box.size;
        }
    }
    engine::GameObject& body = engine::GameObject::Create("Body", &root.transform());
    body.AddComponent<engine::rendering::SkinnedMeshRenderer>();
    engine::GameObject::Create("Lamp", &root.transform()).AddComponent<engine::rendering::Light>();
    engine::GameObject::Create("Stowed", &root.transform()).SetActive(false);
    if (withAnimator) {
        root.AddComponent<engine::animation::Animator>();
    }
    return root;
}

// A gun model: a gun holder with a skinned renderer and a muzzle, and the two left-hand grips.
inline engine::GameObject& BuildViewRigGun(const char* name = "Rifle") {
    engine::GameObject& root = engine::GameObject::Create(name);
    engine::GameObject& holder = engine::GameObject::Create("Bone_Gun_Holder", &root.transform());
    holder.AddComponent<engine::rendering::SkinnedMeshRenderer>();
    engine::GameObject::Create("Gunfire_fx_point", &holder.transform())
        .transform()
        .SetLocalPosition({0, 0, 0.6f});
    engine::GameObject::Create("leftHandGrab", &holder.transform())
        .transform()
        .SetLocalPosition({0, 0, 0.3f});
    // The two grips differ by 0.05 along z, so a hand pinned to the wrong one shows in its
    // position.
    engine::GameObject::Create("leftHandGrabForGirl", &holder.transform())
        .transform()
        .SetLocalPosition({0, 0, 0.25f});
    return root;
}

// The clip-set tables: gun 201 (animation row 1001, set 1), gun 202 (animation row 999, which
// does not exist: row 1027, set 2), gun 203 (a rocket launcher on set 1); skill 31 with an empty
// hold path.
inline void LoadViewRigTables() {
    namespace cols = ::kestrow::data::testing::columns;
    data::testing::DataFixture::Load<config::TableGun>(
        cols::kTableGun,
        R"({"id": 201, "animationID": 1001, "animationIDFemale": 1001},
           {"id": 202, "animationID": 999, "animationIDFemale": 999},
           {"id": 203, "animationID": 1001, "animationIDFemale": 1001})");
    // gunTypeID 100 is what sets gun 203 apart from 201, as both use animation row 1001; the fire
    // trigger follows from it.
    data::testing::DataFixture::Load<config::TableGunData>(
        cols::kTableGunData,
        R"({"id": 201, "gunTypeID": 1}, {"id": 202, "gunTypeID": 4}, {"id": 203, "gunTypeID": 100})");
    data::testing::DataFixture::Load<config::TableAnimationCfg>(
        R"(["id:int", "name:string", "attachPoint:string", "attachPointEngineer:string", "playerAnimationID:int",
            "weaponIdle:string", "weaponReload:string", "weaponFire:string", "weaponChambering:string"])",
        R"({"id": 1001, "playerAnimationID": 1}, {"id": 1027, "playerAnimationID": 2})");
    // The column list is put together as text: it opens with id, each pass of the loop adds a
    // comma and one string column, and the bracket is closed after the loop. A row below can only
    // fill columns named here.
    std::string columns = R"(["id:int")";
    for (const char* name : {"aimCenterDownPath",
                             "aimCenterCenterPath",
                             "aimCenterUpPath",
                             "NormalFirePoseDownPath",
                             "NormalFirePoseCenterPath",
                             "NormalFirePoseUpPath",
                             "reloadBeginPath",
                             "reloadNormalPath",
                             "reloadEndPath",
                             "aimReloadPath",
                             "reloadBeginRunPath",
                             "reloadNormalRunPath",
                             "reloadEndRunPath",
                             "aimReloadRunPath",
                             "normalShootPath",
                             "normalIdle",
                             "normalIdleSpecial",
                             "normalRun",
                             "normalRunBack",
                             "normalRunLeft",
                             "normalRunRight",
                             "normalRunBackRight",
                             "normalRunBackLeft",
                             "walk",
                             "walkBack",
                             "walkLeft",
                             "walkRight",
                             "walkBackLeft",
                             "walkBackRight",
                             "chambering",
                             "chamberingRun",
                             "aimWalkFrontDown",
                             "aimWalkLeftDown",
                             "aimWalkRightDown",
                             "aimWalkBackDown",
                             "sprint",
                             "CrouchAimAddPose",
                             "CrouchIdle",
                             "CrouchLeft",
                             "CrouchRight",
                             "CrouchForward",
                             "CrouchBack",
                             "CrouchBackLeft",
                             "CrouchBackRight",
                             "CrouchForwardLeft",
                             "CrouchForwardRight",
                             "Roll"}) {
        columns += std::string(R"(, ")") + name + R"(:string")";
    }
    columns += "]";
    // The two sets fill different columns: chambering only in set 2, the running reload and the
    // run only in set 1. Changing from one to the other therefore has to deal with slots that the
    // new set leaves unfilled.
    data::testing::DataFixture::Load<config::TablePlayerAnimation>(
        columns,
        R"({"id": 1, "aimReloadPath": "Clips/RifleReload", "aimReloadRunPath": "Clips/RifleReloadRun",
            "normalShootPath": "Clips/RifleShoot", "normalRun": "Clips/RifleRun"},
           {"id": 2, "aimReloadPath": "Clips/ShotgunReload", "normalShootPath": "Clips/ShotgunShoot",
            "chambering": "Clips/ShotgunPump"})");
    data::testing::DataFixture::Load<config::TableSkill>(
        cols::kTableSkill,
        R"({"id": 31, "preCastAnimation": "Clips/GrenadeTakeOut", "holdAnimation": "",
            "castAnimation": "Clips/GrenadeThrow"})");
}

// The rig's clips: each path's clip is named for its path, with its length in seconds.
inline std::map<std::string, ViewRigClip> ViewRigClips() {
    std::map<std::string, ViewRigClip> clips;
    for (const auto& [path, length] : std::vector<std::pair<std::string, float>>{
             {"Clips/RifleReload", 2.0f},
             {"Clips/RifleReloadRun", 1.5f},
             {"Clips/RifleShoot", 0.5f},
             {"Clips/RifleRun", 0.8f},
             {"Clips/ShotgunReload", 3.0f},
             {"Clips/ShotgunShoot", 0.9f},
             {"Clips/ShotgunPump", 0.7f},
             {"Clips/GrenadeTakeOut", 0.6f},
             {"Move", 1.2f},
             {"Clips/GrenadeThrow", 0.8f},
             {"Clips/GrenadeThrowLow", 0.8f},
             {"Clips/GrenadeThrowHigh", 0.8f},
         }) {
        clips[path] = MakeViewRigClip(path, length);
    }
    return clips;
}

// The defaults are a remote, male player of profession 3. Tests fill this with designated
// initialisers, which must follow the order of the fields, so reordering them breaks those calls.
struct ViewRigOptions {
    bool isMain = false;
    int profession = 3;
    bool female = false;
    std::string omit{};
    std::string bareBox{};
};

struct ViewRig {
    explicit ViewRig(ViewRigOptions options = {}) {
        LoadViewRigTables();
        loader->clips = ViewRigClips();
        model = &BuildViewRigHero(options.omit, options.bareBox);
        view = std::make_unique<PlayerViewBase>(owner, *model, controller, options.isMain, options.female,
                                                options.profession, 0, Services());
    }

    // A new view over the same model (after the test changed the rig's cache, say).
    void Remake() {
        // The old view goes first, so two views never work on the same model. The new one is
        // remote, male and of profession 3, whatever options the rig was made with.
        view.reset();
        view = std::make_unique<PlayerViewBase>(owner, *model, controller, false, false, 3, 0, Services());
    }

    PlayerViewServices Services() {
        PlayerViewServices services;
        services.animation.clipCache = cache;
        services.animation.loader = loader;
        return services;
    }
    // Only for a rig whose model was accepted, since it dereferences both the model and its
    // animator.
    engine::animation::Animator& animator() const {
        return *model->GetComponent<engine::animation::Animator>();
    }
    PlayerAnimationController& animation() const { return view->playerAnimationController(); }
    PlayerModelController& models() const { return view->modelController(); }
    engine::Transform* Node(std::string_view name) const {
        return WeaponDisplayBase::FindNode(&model->transform(), name);
    }

    // Declared first and so destroyed last: the model and the view live in its engine. The view is
    // declared last, so it goes while the owner, the controller and the services it uses still
    // exist.
    data::testing::DataFixture fixture;
    std::shared_ptr<engine::animation::RuntimeAnimatorController> controller = MakeViewRigController();
    std::shared_ptr<AnimationClipCache> cache = std::make_shared<AnimationClipCache>();
    std::shared_ptr<ViewRigLoader> loader = std::make_shared<ViewRigLoader>();
    ViewRigOwner owner;
    engine::GameObject* model = nullptr;
    std::unique_ptr<PlayerViewBase> view;
};

}  // namespace kestrow::battle::testing
