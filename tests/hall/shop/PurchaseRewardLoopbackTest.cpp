// A purchase seen through the shared widgets, end to end against the loopback hall server: the
// shop proxy buys a pack of diamonds and fund, the reward dialog (the sample template) lists the
// gains while the counters hold the old amounts, and a touch on its button flies the diamonds
// first and the fund 2 s later, each counter rolling to the account's amount.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/modules/Modules.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Device.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/RewardDialogModule.h"
#include "tests/hall/shop/LoopbackShopHall.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"
#include "ui/UIImage.h"

namespace kestrow::hall {
namespace {

using Pos = data::CurrencyEffectPos;
using engine::ui::RectTransform;

constexpr std::int32_t kPack = 1403;  // 50 diamonds and 100 fund for 2 event tickets

class PurchaseRewardLoopbackTest : public testing::LoopbackShopHall {
protected:
    PurchaseRewardLoopbackTest() {
        engine::Screen::SetResolution(1920, 1080);
        canvas = &engine::ui::Canvas::Create("Canvas");
        canvas->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();

        // The dialog from the sample content, registered closed as the catalogue leaves it.
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        const std::string path = "UI/Prefabs/Hall/RewardDialogView";
        const auto bytes = content.ReadBytes(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (bytes) {
            const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
            const engine::GameObject& templ =
                engine::templates::ReadTemplateAsset(asset, path, client.engine().templateTypes());
            view = engine::Object::Instantiate(templ, &canvas->transform()).GetComponent<RewardDialogView>();
        }
        if (view != nullptr) {
            view->gameObject().SetActive(false);
            dialog = framework::MediatorBase::Create<RewardDialogModule>(view);
            facade->RegisterLogicController(std::string(app::Modules::RewardDialog), dialog, 0);
        }

        auto& fly = RectTransform::Create("Fly", &canvas->rectTransform());
        manager = &fly.gameObject().AddComponent<CurrencyFlyManager>();
        auto& effect =
            RectTransform::Create("Effect", &fly).gameObject().AddComponent<ui::CurrencyFlyEffect>();
        effect.imgs.emplace_back(&RectTransform::Create("Head", effect.GetComponent<RectTransform>())
                                      .gameObject()
                                      .AddComponent<ui::Image>());
        manager->effect = &effect;

        // What a shop screen does with a purchase: the dialog with its gains.
        framework::EventManager::sharedInstance()->RegisterT<ShopPurchasedData>(
            app::event::names::Shop::PURCHASED,
            framework::Callback<const ShopPurchasedData&>([](const ShopPurchasedData& p) {
                data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), p.gains);
            }));
    }

    // Counters made in the hall, showing what the account holds.
    void MakeCounters() {
        for (const Pos pos : {Pos::Diamond, Pos::Fund}) {
            auto& rect = RectTransform::Create("Counter", &canvas->rectTransform());
            rect.gameObject().SetActive(false);
            rect.gameObject().AddComponent<engine::ui::Text>();
            auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
            counter.type = pos;
            rect.gameObject().SetActive(true);
            counters[pos] = &counter;
        }
    }
    std::string Shown(Pos pos) { return counters[pos]->GetComponent<engine::ui::Text>()->text(); }
    void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            clock->Advance(0.02);
            client.engine().Frame();
        }
    }
    // A finger down and up on the centre of the dialog's button.
    void Touch(const std::string& name) {
        RectTransform* button = nullptr;
        for (RectTransform* rect : view->GetComponentsInChildren<RectTransform>(true)) {
            button = rect->gameObject().name() == name ? rect : button;
        }
        ASSERT_NE(button, nullptr) << name;
        // The canvas draws 1:1 with its centre on the screen's.
        const engine::Vector3 offset =
            button->transform().TransformPoint(engine::Vector3(button->rect().center())) -
            canvas->transform().position();
        const engine::Vector2 at(960 + offset.x, 540 + offset.y);
        client.engine().input().TouchDown(0, at);
        Frames(0.04);
        client.engine().input().TouchUp(0, at);
        Frames(0.04);
    }
    int ShownCells() const {
        int n = 0;
        for (GoodsItem* cell : view->GetComponentsInChildren<GoodsItem>(false)) {
            n += cell->data() ? 1 : 0;
        }
        return n;
    }

    engine::ui::Canvas* canvas = nullptr;
    RewardDialogView* view = nullptr;
    std::shared_ptr<RewardDialogModule> dialog;
    CurrencyFlyManager* manager = nullptr;
    std::map<Pos, ui::CurrencyJumpNumber*> counters;
};

TEST_F(PurchaseRewardLoopbackTest, ThePacksGainsWaitInTheDialogThenFlyDiamondsFirstAndFundTwoSecondsLater) {
    ASSERT_NE(view, nullptr);
    ReachHall();
    MakeCounters();
    EXPECT_EQ(Shown(Pos::Diamond), "80");
    EXPECT_EQ(Shown(Pos::Fund), "1200");
    const data::ShopGoodsData* pack = Shops()->GetShop(data::ShopType::Consumable)->GetShopGoods(kPack);
    ASSERT_NE(pack, nullptr);

    Shops()->SendPurchase(*pack, 0);
    ASSERT_TRUE(Until([this] { return !purchases.empty(); }));
    EXPECT_EQ(Account().data().diamond(), 130);
    EXPECT_EQ(Account().data().fund(), 1300);
    ASSERT_TRUE(dialog->IsActive());
    ASSERT_TRUE(view->content());
    EXPECT_EQ(view->content()->data.goods().size(), 2u);
    Frames(0.1);
    EXPECT_EQ(ShownCells(), 2);
    // The counters hold what the account had while the dialog is open.
    EXPECT_EQ(Shown(Pos::Diamond), "80");
    EXPECT_EQ(Shown(Pos::Fund), "1200");
    Frames(3.0);
    EXPECT_EQ(Shown(Pos::Diamond), "80");

    Touch("OK");
    EXPECT_FALSE(dialog->IsActive());
    Frames(2.7);  // the diamonds flew and rolled up; the fund waits its 2 s
    EXPECT_EQ(Shown(Pos::Diamond), "130");
    EXPECT_EQ(Shown(Pos::Fund), "1200");
    Frames(2.0);
    EXPECT_EQ(Shown(Pos::Fund), "1300");
    EXPECT_TRUE(manager->effects().empty());
    for (const auto& unhandled : server.Unhandled()) {
        ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
    }
}

}  // namespace
}  // namespace kestrow::hall
