// The shared widgets' sample templates as the client reads them: the tip popup picks one of its six
// panels per goods kind and text, the showcase scene wires its stages, cameras and model pools, the goods
// cell fills itself, and every sprite the cells ask for is in the sprite index.
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/templates/TemplateAsset.h"
#include "hall/arsenal/ArsenalModuleClasses.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/TipsPanels.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "ui/Showcase.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

using testing::WidgetFixture;

class SharedWidgetContentTest : public ::testing::Test {
protected:
    // A copy of the sample template at `path`, or null with a failure.
    engine::GameObject* Make(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        if (!bytes) {
            ADD_FAILURE() << path << " is not in the sample content";
            return nullptr;
        }
        const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
        engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        return &engine::Object::Instantiate(templ);
    }
    static std::string ShownPanel(const engine::GameObject& popup) {
        std::string shown;
        for (int i = 0; i < popup.transform().childCount(); ++i) {
            const engine::GameObject& panel = popup.transform().GetChild(i).gameObject();
            shown += panel.activeSelf() ? panel.name() : "";
        }
        return shown;
    }

    WidgetFixture fx;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
};

TEST_F(SharedWidgetContentTest, TheTipPopupShowsThePanelOfEachKindAndTheTextPanel) {
    engine::GameObject* popup = Make("UI/Prefabs/Others/Tips");
    ASSERT_NE(popup, nullptr);
    auto* tips = popup->GetComponent<ui::Tips>();
    ASSERT_NE(tips, nullptr);
    tips->Init();
    EXPECT_FALSE(popup->activeSelf());
    for (engine::Component* panel :
         {tips->normalPanel.Get(), tips->goodsPanel.Get(), tips->chestPanel.Get(), tips->gunPanel.Get(),
          tips->gunPartFragmentPanel.Get(), tips->accessoryPanel.Get()}) {
        ASSERT_NE(dynamic_cast<data::ITipsPanel*>(panel), nullptr);
    }
    data::GoodsDataCollection goods;
    goods.Add(data::GoodsType::CURRENCY, 2, 50);
    tips->Show(goods.goods()[0]);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(ShownPanel(*popup), "PanelGoods");
    auto* panel = dynamic_cast<TipsPanelGoods*>(tips->goodsPanel.Get());
    ASSERT_NE(panel->goodsItem.Get(), nullptr);
    EXPECT_EQ(panel->goodsItem->data(), goods.goods()[0]);
    tips->Show("TIPS_TITLE", "TIPS_TEXT");
    EXPECT_EQ(ShownPanel(*popup), "PanelNormal");
}

TEST_F(SharedWidgetContentTest, TheShowcaseSceneWiresItsStagesAndCameras) {
    // The scene holds the arsenal's gun models too.
    RegisterArsenalTemplateTypes(engine::Engine::Current().templateTypes());
    engine::GameObject* scene = Make("UI/Prefabs/Others/Exhibition");
    ASSERT_NE(scene, nullptr);
    auto* stage = scene->GetComponent<ui::Exhibition>();
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(scene->GetComponent<ui::AvatarContainer>(), nullptr);
    EXPECT_NE(scene->GetComponent<WeaponContainer>(), nullptr);
    ASSERT_TRUE(stage->avatarCamera && stage->weaponCamera && stage->avatarRootTrans &&
                stage->weaponRootTrans);
    EXPECT_NE(stage->avatarCamera->cullingMask & (1 << ui::AvatarModel::kShowcaseLayer), 0);
    EXPECT_NE(stage->avatarCamera->cullingMask & ui::Exhibition::kSceneMask, 0);
    stage->SetForAvatar(false);
    EXPECT_TRUE(stage->avatarExhibition->activeSelf());
    EXPECT_FALSE(stage->weaponExhibition->activeSelf());
    EXPECT_FALSE(stage->sceneObj->activeSelf());
    EXPECT_EQ(stage->avatarCamera->cullingMask & ui::Exhibition::kSceneMask, 0);
    stage->SetForWeapon();
    EXPECT_TRUE(stage->weaponExhibition->activeSelf());
    EXPECT_FALSE(stage->avatarExhibition->activeSelf());
}

TEST_F(SharedWidgetContentTest, TheGoodsCellFillsItselfWithSpritesOfTheIndex) {
    engine::GameObject* cell = Make("UI/Prefabs/Others/Items/GoodsItem");
    ASSERT_NE(cell, nullptr);
    auto* item = cell->GetComponent<GoodsItem>();
    ASSERT_NE(item, nullptr);
    data::GoodsDataCollection goods;
    goods.Add(data::GoodsType::CURRENCY, 2, 50);
    item->SetData(goods.goods()[0]);
    EXPECT_EQ(item->amountText->text(), "x50");  // the cell reads "x" and the amount by default
    const std::string icon = WidgetFixture::Sprite(item->icon.Get());
    const std::string frame = WidgetFixture::Sprite(item->qualityBg.Get());
    EXPECT_FALSE(icon.empty());
    // The sprite index names each of them with its atlas.
    const auto bytes = content.ReadBytes("Atlas/SpritePath");
    ASSERT_TRUE(bytes.has_value());
    const std::string index(bytes->begin(), bytes->end());
    for (const std::string& sprite :
         {icon, frame, std::string("icon_star_gold"), std::string("accessory_type_1")}) {
        EXPECT_NE(index.find("." + sprite + "."), std::string::npos) << sprite;
    }
}

}  // namespace
}  // namespace kestrow::hall
