#pragma once

// The death and hero change screens from the sample templates (the client's own template types)
// over the battle players' proxy: the local player 7 and player 8 in the room, the account's
// diamonds and professions through fakes of the hall's faces, the navigation stack, texts read as
// their keys (or the sample language's), and stand-ins for the joystick and the battle buttons that record
// whether they show.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/text/Localization.h"
#include "battle/hud/ChangeHeroModule.h"
#include "battle/hud/MainPlayerDeadModule.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/GamePlayProxy.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackProxy.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalFakes.h"

namespace kestrow::battle::testing {

// A control the screens hide and show again.
class ScreensControlView final : public engine::Cloneable<ScreensControlView, app::View> {};
class ScreensControlModule final : public framework::UIMediator<ScreensControlView> {
public:
    explicit ScreensControlModule(ScreensControlView* view) : UIMediator(view) {}
    int opens = 0;

protected:
    void OnOpen(const framework::Body&) override { ++opens; }
};

class PlayerScreensFixture : public ::testing::Test {
protected:
    enum class Texts { AsKeys, Sample };

    // With the sample texts, the language is loaded before the screens are made, as the client
    // loads it before a battle: a language loaded later would redraw every screen made before it.
    explicit PlayerScreensFixture(Texts texts = Texts::AsKeys) {
        if (texts == Texts::Sample) {
            language.emplace();
            EXPECT_TRUE(language->ready);
        }
        // Texts read as their keys.
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();
        }
        f.facade->RegisterProxy(stack);
        f.facade->RegisterLogicController("UIStack", std::make_shared<framework::StackController>(), 0);
        GamePlayServices deskServices;
        deskServices.battle = f.battle->Handle();
        desk = std::make_shared<GamePlayProxy>(std::move(deskServices));
        f.facade->RegisterProxy(desk);
        JoinRoom();
        for (const char* id : {"Joystick", "GamePlayButton"}) {
            auto& object = engine::GameObject::Create(id);
            object.transform().SetParent(&canvas.transform(), false);
            auto module = framework::MediatorBase::Create<ScreensControlModule>(
                &object.AddComponent<ScreensControlView>());
            f.facade->RegisterLogicController(id, module, 1);
            module->Open();
            controls.push_back(module);
        }
        deadView = &Place<DeadUIStateView>("UI/Prefabs/Battle/DeadUIStateView");
        dead = framework::MediatorBase::Create<MainPlayerDeadModule>(deadView);
        f.facade->RegisterLogicController("Dead", dead, 1);
        heroView = &Place<ChangeHeroView>("UI/Prefabs/Battle/ChangeHeroView");
        hero = framework::MediatorBase::Create<ChangeHeroModule>(heroView);
        f.facade->RegisterLogicController("ChangeHero", hero, 1);
        heroView->professionButtonTemplete =
            &Place<ui::HeroDisplay>("UI/Prefabs/HUD/Items/ChangeHeroView_template");
        heroView->professionButtonTemplete->gameObject().SetActive(false);
        // Registered closed, as battle loading leaves them.
        deadView->Close();
        heroView->Close();
        f.facade->InitAll();
    }
    ~PlayerScreensFixture() override {
        f.facade->UnRegisterProxy<GamePlayProxy>();
        f.facade->UnRegisterProxy<framework::StackProxy>();
    }

    // The local player 7 and player 8, both carrying gun 101.
    void JoinRoom() {
        f.players.SetMainPlayerFromHall(9001, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(7);
        reply.set_result(true);
        for (int id : {7, 8}) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_playername(id == 8 ? "P<8>" : "Me");
            info.add_weaponlist()->set_weaponid(101);
            info.set_useweaponid(101);
        }
        f.Feed(protocol::ids::SCP_PlayerJoinRoom, reply);
        f.Frame();
        f.proxy->SetSceneLoaded();
        for (int id : {7, 8}) {
            f.world->InstantiatePlayer(id, nullptr);
        }
    }

    template <class T>
    T& Place(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas.transform());
        T* component = copy.GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    data::PlayerData& Own() { return *f.players.GetPlayerData(std::int64_t{7}); }
    // The local player dies, killed by `killer` with `item`; the server revives it in `wait` s.
    void Die(data::PlayerDeadInfo info = {8, 7, 0, 101, data::KillType{}, data::KillWay::killByGun},
             float wait = 5) {
        Own().SetIsAlive(false);
        Own().reviveTotalTime = wait;
        Own().SetReviveTime(f.serverTime + wait);
        PlayerInternal::Dead(7, info).Send(f.facade);
    }
    void Revive() {
        Own().SetIsAlive(true);
        PlayerInternal::Create(PlayerInternal::REVIVE, 7).Send(f.facade);
    }
    bool ControlsShown() const {
        bool shown = true;
        for (const auto& control : controls) {
            shown = shown && control->IsActive();
        }
        return shown;
    }
    int ControlOpens() const {
        int opens = 0;
        for (const auto& control : controls) {
            opens += control->opens;
        }
        return opens;
    }
    bool ControlsHidden() const {
        for (const auto& control : controls) {
            if (control->IsActive()) {
                return false;
            }
        }
        return true;
    }
    // The ids the client sent on the battle connection since the last call.
    std::vector<int> SentIds() {
        const auto sent = f.Sent();
        std::vector<int> ids;
        for (std::size_t i = m_seen; i < sent.size(); ++i) {
            ids.push_back(sent[i].msgType);
        }
        m_seen = sent.size();
        return ids;
    }
    void SetDiamonds(std::int64_t amount) {
        account.account->account.SetOrAddCurrency(app::CurrencyType::DIAMOND,
                                                  amount - account.account->account.diamond());
        f.facade->SendEvent(app::event::names::HallPlayer::INFO_UPDATE);
    }

    PlayersFixture f;
    std::optional<app::testing::SampleLanguage> language;
    data::testing::AccountFakes account;
    data::testing::ArsenalFakes arsenal;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("Canvas");
    std::shared_ptr<framework::StackProxy> stack = std::make_shared<framework::StackProxy>();
    std::shared_ptr<GamePlayProxy> desk;
    std::vector<std::shared_ptr<ScreensControlModule>> controls;
    DeadUIStateView* deadView = nullptr;
    std::shared_ptr<MainPlayerDeadModule> dead;
    ChangeHeroView* heroView = nullptr;
    std::shared_ptr<ChangeHeroModule> hero;

private:
    std::size_t m_seen = 0;
};

}  // namespace kestrow::battle::testing
