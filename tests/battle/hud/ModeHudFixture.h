#pragma once
// A mode HUD from its sample template over a world with a local player (7, camp A): the battle
// state proxy with the mode's room rule, its clock on a manual server clock and its mode data fed
// records the test writes; the mode module made from the client's class table as battle loading
// makes it, initialised and opened. The view's hint line is the template's.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/modules/ModuleCatalogueFile.h"
#include "app/modules/ModuleClasses.h"
#include "app/text/GameText.h"
#include "app/text/Localization.h"
#include "app/ui/UIShowQueue.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/PlayerHudClasses.h"
#include "battle/session/BattleInfoProxy.h"
#include "config/rows/SharedRows.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle::testing {

class ModeHudFixture : public HudWorldFixture {
protected:
    ModeHudFixture() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterPlayerHudTemplateTypes(types);
        RegisterBattleHudTemplateTypes(types);
        AddPlayerHudModuleClasses(m_classes);
        AddBattleHudModuleClasses(m_classes);
        // The sample's English texts, so that each hint reads as a player sees it.
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();
            m_ownsTexts = true;
        }
        std::ifstream file(std::string(KESTROW_CONTENT_SOURCE_DIR) + "/text/Languages/Text_EN.json");
        const auto texts = nlohmann::json::parse(file);
        std::string rows;
        for (const auto& row : texts.at("rows")) {
            rows += (rows.empty() ? "" : ",") + row.dump();
        }
        data::testing::DataFixture::Load<config::TextData>(texts.at("columns").dump(), rows);
        LoadConstants();
    }
    ~ModeHudFixture() override {
        framework::GameFacade::instance()->UnRegisterLogicControllerByGroup(1);
        framework::GameFacade::instance()->UnRegisterProxy<BattleInfoProxy>();
        if (m_ownsTexts && app::Localization::instance() != nullptr) {
            app::Localization::DestoryInstance();
        }
    }

    // The constants the mode HUDs and their hint line read, and `extra` rows.
    static void LoadConstants(std::string_view extra = {}) {
        std::string rows =
            R"([6033, "teammateNameColor", "Color", "3DA0E7"], [6034, "enemyNameColor", "Color", "E8473C"])";
        if (!extra.empty()) {
            rows += ", " + std::string(extra);
        }
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, rows);
    }

    // The battle of `mode` under a room rule with the JSON members `rule`, its clock running from
    // server time 0 to `end`.
    void Battle(data::EGameMode mode, std::string_view rule, float end = 300) {
        data::testing::SelectRoomRule(*selection, mode, rule);
        BattleInfoServices services;
        services.timeData = std::make_unique<data::BattleTimeData>(clock.timer);
        services.selection = selection;
        services.modeContext.players = players;
        services.battle = battle->Handle();
        services.modeContext.playerRadius = 0.5f;
        services.inGameplayState = [] { return true; };
        info = std::make_shared<BattleInfoProxy>(std::move(services));
        framework::GameFacade::instance()->RegisterProxy(info);
        info->timeData().Init(0, end, true);
    }

    // The module `id` of the catalogue from its sample template, initialised and opened; its view.
    template <class V>
    V* Open(const std::string& id) {
        const auto bytes = content.ReadBytes("Preload/ModuleInfo.json");
        EXPECT_TRUE(bytes);
        const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        for (const app::ModuleInfoFileItem& entry :
             app::ReadModuleInfoList(text, [](const std::string&) {})) {
            if (entry.eModule != id) {
                continue;
            }
            const std::string path = "UI/Prefabs/" + entry.path;
            const auto templBytes = content.ReadBytes(path);
            EXPECT_TRUE(templBytes) << path;
            const engine::Asset asset(path, engine::AssetKind::Template, *templBytes);
            const engine::GameObject& templ =
                engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
            engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas.transform());
            framework::ViewBase* view = m_classes.FindView(entry.viewType)->find(copy);
            auto mediator = m_classes.FindController(entry.moduleType)->make(view);
            view->Close();
            auto& facade = *framework::GameFacade::instance();
            facade.RegisterLogicController(id, mediator, 1);
            facade.InitAll();
            facade.ShowModule(id);
            Frame();
            return dynamic_cast<V*>(view);
        }
        ADD_FAILURE() << id << " is not in the catalogue";
        return nullptr;
    }

    // The battle server's clock.
    float Now() const { return static_cast<float>(clock.clock->Now()); }
    double NowExact() const { return clock.clock->Now(); }
    // Server time `t`, one frame, and the late frame's scale requests.
    void At(double t) {
        clock.clock->Set(t);
        Frame();
        app::UIShowQueue::UpdateShowTransform();
    }
    // The record the battle server sends, taken as a room status at the current server time.
    void Send(const message::BattleModeInfo& record) {
        info->SetModeData(Now(), record);
        Frame();
    }
    // Frames of one thirtieth of a second for `seconds`, the server clock moving with them.
    void Hold(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) {
            At(NowExact() + 1.0 / 30.0);
        }
    }
    static std::string Text(const engine::Handle<engine::ui::Text>& text) {
        return text.Get() != nullptr ? text->text() : "<none>";
    }
    static float Fill(const engine::Handle<engine::ui::Image>& image) {
        return image.Get() != nullptr ? image->fillAmount() : -1.0f;
    }
    // The sprite the image last asked the atlas service for.
    static std::string Sprite(const engine::Handle<ui::Image>& image) {
        const auto* pooled = image.Get() != nullptr ? image->pooledImage() : nullptr;
        return pooled != nullptr ? pooled->spriteName() : std::string();
    }

    data::testing::ManualBattleClock clock;
    // The battle's context on the client's battle clock over that server clock.
    std::unique_ptr<BattleContext> battle = app::MakeBattleContext(
        framework::GameFacade::instance()->context(),
        app::MakeClientBattleClock(framework::GameFacade::instance()->context(), clock.timer));
    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    std::shared_ptr<BattleInfoProxy> info;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};

private:
    app::ModuleClassTable m_classes;
    bool m_ownsTexts = false;
};

}  // namespace kestrow::battle::testing
