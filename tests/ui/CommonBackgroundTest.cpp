// The shared dimmed background: it follows the top-most registered popup one frame after a change.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/CommonBackground.h"

namespace kestrow::ui {
namespace {

using engine::ui::RectTransform;

// The tests register popups of different priorities and check which one the shared background
// image sits beneath, and what a click on that image does. Popup() creates a configured popup
// under a common screen, frames are stepped so that the layer picks up the change, and Under()
// reads the result back from the sibling order. Expectations about a changed popup therefore need
// frames in between, while ClearAll shows at once.
class CommonBackgroundTest : public ::testing::Test {
protected:
    CommonBackgroundTest() {
        RectTransform& layerRect = RectTransform::Create("CommonBackground");
        layer = &layerRect.gameObject().AddComponent<CommonBackgroundLayer>();
        RectTransform& templ = RectTransform::Create("BackgroundTemplate");
        layer->templateImage = &templ.gameObject().AddComponent<engine::ui::Image>();
        screen = &RectTransform::Create("Screen");
    }

    // The object is inactive while the fields are set, so the popup is enabled with its final
    // priorities and alpha. The forced layer priority makes the order depend on the arguments
    // alone.
    CommonBackgroundComponent& Popup(const std::string& name, int sub, int layerPriority,
                                     float alpha = 0.6f) {
        RectTransform& rect = RectTransform::Create(name, screen);
        rect.gameObject().SetActive(false);
        auto& popup = rect.gameObject().AddComponent<CommonBackgroundComponent>();
        popup.subPriority = sub;
        popup.useForceLayerPriority = true;
        popup.forceLayerPriority = layerPriority;
        popup.alpha = alpha;
        rect.gameObject().SetActive(true);
        return popup;
    }
    // The popup the background sits just beneath, or null when it is hidden.
    engine::GameObject* Under() const {
        engine::ui::Image* image = layer->item();
        if (image == nullptr || !image->gameObject().activeSelf()) {
            return nullptr;
        }
        engine::Transform* parent = image->transform().parent();
        // Later siblings are drawn over earlier ones, so the popup just above the background has
        // the next index: with the image at 1, the popup is at 2. An image that is last, or has no
        // parent, gives null.
        const int next = image->transform().GetSiblingIndex() + 1;
        return parent != nullptr && next < parent->childCount() ? &parent->GetChild(next).gameObject()
                                                                : nullptr;
    }

    testing::EngineHarness harness;
    testing::RegistryScope registry;
    CommonBackgroundLayer* layer = nullptr;
    RectTransform* screen = nullptr;
};

TEST_F(CommonBackgroundTest, TheBackgroundSitsUnderTheTopPopupAndFollowsItOneFrameLater) {
    CommonBackgroundComponent& low = Popup("Low", 0, 0);
    // The sub-priority decides within one layer, 1 over 0. The alpha differs from the default of
    // 0.6, so the colour check shows whose value was taken.
    CommonBackgroundComponent& high = Popup("High", 1, 0, 0.3f);
    harness.Step();  // first frame: the popups register
    harness.Step();
    EXPECT_EQ(Under(), &high.gameObject());
    EXPECT_FLOAT_EQ(layer->item()->color().a, 0.3f);

    high.gameObject().SetActive(false);
    EXPECT_EQ(Under(), &high.gameObject());  // unchanged until the next frame
    harness.Step();
    EXPECT_EQ(Under(), &low.gameObject());

    // Another layer wins whatever the sub-priorities.
    CommonBackgroundComponent& other = Popup("OtherLayer", -5, 1);
    harness.StepFrames(2);
    EXPECT_EQ(Under(), &other.gameObject());

    CommonBackgroundLayer::ClearAll();
    EXPECT_EQ(Under(), nullptr);
}

TEST_F(CommonBackgroundTest, AClickClosesOnlyAPopupThatAsksForIt) {
    CommonBackgroundComponent& popup = Popup("Popup", 0, 0);
    int closed = 0;
    // Counts the calls, so that both a missing and a repeated close would show.
    popup.onCloseHandler = [&] { ++closed; };
    harness.StepFrames(2);
    ASSERT_NE(layer->item(), nullptr);
    // The click is raised directly on the image's listener, with no pointer input involved.
    UUIEventListener::Get(layer->item()->gameObject())
        .onClick.Invoke(UUIEventListener::Get(layer->item()->gameObject()));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(popup.gameObject().activeSelf());

    // The popup is switched off and on around the change, so it registers anew with clickClose
    // set, and again needs two frames.
    popup.gameObject().SetActive(false);
    popup.clickClose = true;
    popup.gameObject().SetActive(true);
    harness.StepFrames(2);
    UUIEventListener::Get(layer->item()->gameObject())
        .onClick.Invoke(UUIEventListener::Get(layer->item()->gameObject()));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::ui
