#include "battle/player/PlayerFactory.h"

#include "battle/player/NetPlayerCtrl.h"
#include "engine/Object.h"

namespace kestrow::battle {

void PlayerFactory::LoadTemplate(std::function<void(bool loaded)> loaded) {
    if (m_template) {
        loaded(true);
        return;
    }
    m_assets->LoadTemplate(kTemplatePath,
                           [this, loaded = std::move(loaded)](engine::Handle<engine::GameObject> made) {
                               m_template = made;
                               loaded(static_cast<bool>(made));
                           });
}

void PlayerFactory::Build(const data::PlayerDataFace& data,
                          std::function<void(engine::Handle<PlayerEntity>)> done) {
    if (!m_template) {
        done({});
        return;
    }
    engine::GameObject& object = engine::Object::Instantiate(*m_template);
    object.SetName("Player" + std::to_string(data.id));
    PlayerCtrlBase* player = data.isMain() ? &object.AddComponent<PlayerCtrlBase>(m_services)
                                           : &object.AddComponent<NetPlayerCtrl>(m_services);
    engine::Handle<PlayerEntity> handle(player);
    auto answer = std::make_shared<std::function<void(engine::Handle<PlayerEntity>)>>(std::move(done));
    if (!player->Instantiate(data.id, [handle, answer](int) { (*answer)(handle); })) {
        engine::Object::Destroy(&object);
        (*answer)({});
    }
}

}  // namespace kestrow::battle
