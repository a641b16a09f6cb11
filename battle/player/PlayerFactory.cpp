/*
 * Turns two loaded templates into player entities. Build delivers nothing until LoadTemplate has
 * brought the player template; before that it answers with an empty handle. Otherwise it copies
 * the template, puts the local or the remote controller on the copy and leaves the answer to the
 * entity's Instantiate. When Instantiate refuses, Build destroys what it made and answers with an
 * empty handle itself.
 */
#include "battle/player/PlayerFactory.h"

#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/NetPlayerCtrl.h"
#include "engine/Object.h"
#include "engine/physics/CharacterController.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

PlayerFactory::PlayerFactory(std::shared_ptr<IBattleAssets> assets,
                             std::shared_ptr<const PlayerServices> services,
                             std::shared_ptr<const LocalPlayerServices> local)
    : m_assets(std::move(assets)),
      m_local(local ? std::move(local) : std::make_shared<const LocalPlayerServices>()) {
    // The services arrive const, so the generator goes into a copy and the caller's object stays
    // as it was. A shared pointer holds the generator because copies of the function would
    // otherwise each carry their own state and repeat the same numbers.
    if (services && !services->randomRange) {
        auto filled = std::make_shared<PlayerServices>(*services);
        auto generator = std::make_shared<std::mt19937>(std::random_device{}());
        filled->randomRange = [generator](float min, float max) {
            return std::uniform_real_distribution<float>(min, max)(*generator);
        };
        services = std::move(filled);
    }
    m_services = std::move(services);
}

void PlayerFactory::LoadTemplate(std::function<void(bool loaded)> loaded) {
    if (m_template) {
        loaded(true);
        return;
    }
    m_assets->LoadTemplates({kTemplatePath, kPhysicTemplatePath}, [this, loaded = std::move(loaded)](
                                                                      const IBattleAssets::Templates& made) {
        // Both handles are set before `loaded` runs, so a Build started inside it finds the
        // capsule's template too. A missing player template leaves `m_template` empty, and the
        // next call asks the assets again.
        const auto physic = made.find(kPhysicTemplatePath);
        m_physicTemplate = physic != made.end() ? physic->second : engine::Handle<engine::GameObject>();
        const auto player = made.find(kTemplatePath);
        m_template = player != made.end() ? player->second : engine::Handle<engine::GameObject>();
        loaded(static_cast<bool>(m_template));
    });
}

engine::GameObject& PlayerFactory::MakePhysicPlayer(int playerID) {
    if (m_physicTemplate) {
        engine::GameObject& physic = engine::Object::Instantiate(*m_physicTemplate);
        physic.SetName("PhysicPlayer" + std::to_string(playerID));
        if (physic.GetComponent<engine::physics::CharacterController>() != nullptr) {
            return physic;
        }
        engine::Object::Destroy(&physic);
    }
    framework::LogComponent::LogException(
        nullptr, "PlayerFactory: {0} has no character controller; a default capsule", kPhysicTemplatePath);
    engine::GameObject& physic = engine::GameObject::Create("PhysicPlayer" + std::to_string(playerID));
    physic.SetLayer(PlayerCtrlBase::kMainPlayerLayer);
    auto& capsule = physic.AddComponent<engine::physics::CharacterController>();
    // Centre 0.9 with height 1.8 spans 0 to 1.8, which puts the capsule's foot at the object's
    // origin.
    capsule.center = engine::Vector3(0, 0.9f, 0);
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    return physic;
}

void PlayerFactory::Build(const data::PlayerDataFace& data,
                          std::function<void(engine::Handle<PlayerEntity>)> done) {
    if (!m_template) {
        done({});
        return;
    }
    engine::GameObject& object = engine::Object::Instantiate(*m_template);
    object.SetName("Player" + std::to_string(data.id));
    PlayerCtrlBase* player = nullptr;
    if (data.isMain()) {
        auto& local = object.AddComponent<LocalPlayerCtrl>(m_services, m_local);
        local.SetPhysicPlayer(MakePhysicPlayer(data.id));
        player = &local;
    } else {
        player = &object.AddComponent<NetPlayerCtrl>(m_services);
    }
    engine::Handle<PlayerEntity> handle(player);
    // The entity's callback and the failure branch below both need `done`, so they share one copy.
    auto answer = std::make_shared<std::function<void(engine::Handle<PlayerEntity>)>>(std::move(done));
    if (!player->Instantiate(data.id, [handle, answer](int) { (*answer)(handle); })) {
        // The capsule was made as an object of its own, so it is destroyed separately.
        if (auto* local = dynamic_cast<LocalPlayerCtrl*>(player);
            local != nullptr && local->physicPlayer() != nullptr) {
            engine::Object::Destroy(local->physicPlayer());
        }
        engine::Object::Destroy(&object);
        (*answer)({});
    }
}

}  // namespace kestrow::battle
