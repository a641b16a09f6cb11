/*
 * Prepares the tables and services that hall widgets read and offers short builders for the
 * objects a widget test needs. The constructor registers the template types, loads the goods
 * tables and installs a fake purse and metal quota where app and data code look them up. purse()
 * and quota() return those same two objects, so a test changes what the widgets see by writing to
 * them. The static helpers keep no state and build on one another, from a bare rect to a component
 * on it to a bar with its fill.
 */
#pragma once
// The shell fixture with the goods tables, a purse, a metal quota and small builders of widget
// objects for the shared hall widgets' tests.

#include <map>
#include <memory>
#include <string>

#include "app/text/Localization.h"
#include "app/ui/Purse.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/WidgetFaces.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"
#include "hall/shell/ShellModuleClasses.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/hall/shell/ShellFixture.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::hall::testing {

// A currency the test has not set reads as 0, and the lookup adds no entry to the map.
struct FakePurse final : app::IPurse {
    std::map<app::CurrencyType, std::int64_t> amounts;
    std::int64_t GetCurrencyAmount(app::CurrencyType type) const override {
        const auto it = amounts.find(type);
        return it != amounts.end() ? it->second : 0;
    }
};

// Only the chest and its price can be set; the quota, its limits and the remaining time read as 0.
struct FakeMetalQuota final : data::IMetalQuota {
    std::int64_t price = 1000;
    data::ChallengeData chest;
    std::int64_t curMetalQuota() const override { return 0; }
    std::int32_t metalMaxLimit() const override { return 0; }
    std::int32_t metalRecoveryCount() const override { return 0; }
    float refreshRemain() const override { return 0.0f; }
    const data::ChallengeData& challenge() const override { return chest; }
    std::int64_t chestPrice() const override { return price; }
};

class WidgetFixture : public ShellFixture {
public:
    // The purse and the quota already exist here, because the members' initialisers run before
    // this body.
    WidgetFixture() {
        // Copies of cells remap their references through the registered fields, as in the game.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        RegisterShellTemplateTypes(types);
        data::testing::LoadGoodsTables();
        // Texts read as their keys.
        if (app::Localization::instance() == nullptr) {
            // The instance is global and may be left from an earlier test, so it is made only
            // once.
            app::Localization::CreateInstance();
        }
        app::SetPurse(m_purse);
        data::SetMetalQuota(m_quota);
    }

    FakePurse& purse() { return *m_purse; }
    FakeMetalQuota& quota() { return *m_quota; }

    static engine::ui::RectTransform& Rect(const std::string& name,
                                           engine::ui::RectTransform* parent = nullptr) {
        return engine::ui::RectTransform::Create(name, parent);
    }
    template <class T>
    static T& Add(const std::string& name, engine::ui::RectTransform* parent = nullptr) {
        return Rect(name, parent).gameObject().AddComponent<T>();
    }
    // A bar with its fill, so that it keeps its value.
    static ui::SimpleSlider& Slider(const std::string& name, engine::ui::RectTransform* parent) {
        auto& bar = Add<ui::SimpleSlider>(name, parent);
        // The fill is a child of the bar and becomes its target graphic.
        bar.targetGraphic = &Add<engine::ui::Image>("Fill", bar.GetComponent<engine::ui::RectTransform>());
        return bar;
    }
    // The sprite an image was last given by name ("" without one).
    static std::string Sprite(const ui::Image* image) {
        // A null image and an image without a pooled one both give "", so a test can compare names
        // without checking first.
        const ui::PooledImage* pooled = image != nullptr ? image->pooledImage() : nullptr;
        return pooled != nullptr ? pooled->spriteName() : std::string();
    }
    static data::GoodsDataCollection Goods(std::initializer_list<message::GainModel> gains) {
        data::GoodsDataCollection goods;
        for (const message::GainModel& gain : gains) {
            goods.Add(&gain);
        }
        return goods;
    }

private:
    // Held by shared pointer, so the installed service and the reference from purse() are one
    // object.
    std::shared_ptr<FakePurse> m_purse = std::make_shared<FakePurse>();
    std::shared_ptr<FakeMetalQuota> m_quota = std::make_shared<FakeMetalQuota>();
};

using data::testing::Gain;

}  // namespace kestrow::hall::testing
