// The battle button base pressed by touches on the manual clock: click and down-up buttons, the
// press interval, the frozen player, hiding and resetting a held button, and a drag-enabled button
// that turns the view through the touch pad and follows the finger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/WeaponControls.h"
#include "battle/player/HudButtons.h"
#include "engine/ui/Image.h"
#include "tests/battle/player/FakeTouchPad.h"
#include "tests/battle/player/HudFixture.h"

namespace kestrow::battle::testing {
namespace {

// Records what the base lets through.
class RecordingButton final : public engine::Cloneable<RecordingButton, ButtonBase> {
public:
    std::vector<std::string> sent;

protected:
    void OnClickSendInput() override { sent.push_back("click"); }
    void OnDownSendInput() override { sent.push_back("down"); }
    void OnUpSendInput() override { sent.push_back("up"); }
};

// A touch pad that records the fingers handed to it.
class RecordingTouchPad final : public ITouchPad {
public:
    bool isDragging() const override { return false; }
    void ResetAll() override {}
    void OnBeginDrag(const engine::ui::PointerEventData* data) override {
        calls.push_back(Call("begin", data));
    }
    void OnDrag(const engine::ui::PointerEventData* data) override { calls.push_back(Call("drag", data)); }
    void OnEndDrag(const engine::ui::PointerEventData* data) override { calls.push_back(Call("end", data)); }

    static std::string Call(const char* what, const engine::ui::PointerEventData* data) {
        return std::string(what) + (data != nullptr ? " " + std::to_string(data->pointerId) : " none");
    }
    std::vector<std::string> calls;
};

class ButtonBaseTest : public HudWorldFixture {
protected:
    ButtonBaseTest() {
        framework::GameFacade::instance()->SetService(typeid(ITouchPad), std::shared_ptr<ITouchPad>(pad));
        // The buttons sit in a scaled panel, as the button panel's layout scales them.
        panel.SetSizeDelta({400, 400});
        // A gun in hand, so the fire button has something to fire.
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 101})");
        data::TGunInfo gun;
        gun.gunID = 101;
        gun.fireRate = 10;
        main->mainPlayerData()->SetCarriedWeaponsInfo({gun}, 101);
    }
    ~ButtonBaseTest() override { framework::GameFacade::instance()->TakeService(typeid(ITouchPad)); }

    template <class B>
    B& Make(ButtonType type, bool drag = false) {
        auto& rect = engine::ui::RectTransform::Create("Button", &panel);
        rect.SetSizeDelta({100, 100});
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Image>();
        B& button = rect.gameObject().template AddComponent<B>();
        button.type = type;
        button.enableDrag = drag;
        rect.gameObject().SetActive(true);
        Frame();
        return button;
    }
    std::vector<EInputType> TakenTypes() {
        std::vector<InputState> taken;
        input->PopAll(&taken);
        std::vector<EInputType> types;
        for (const auto& i : taken) {
            types.push_back(i.inputType);
        }
        return types;
    }

    engine::ui::RectTransform& panel = engine::ui::RectTransform::Create("Panel", &canvas.rectTransform());
    std::shared_ptr<RecordingTouchPad> pad = std::make_shared<RecordingTouchPad>();
};

TEST_F(ButtonBaseTest, EachTypeAnswersItsOwnCallsOncePerPress) {
    struct Case {
        ButtonType type;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case{ButtonType::DownUp, {"down", "up"}}, Case{ButtonType::Click, {"click"}},
                          Case{ButtonType::None, {}}}) {
        auto& button = Make<RecordingButton>(c.type);
        tables.engine().clock().Advance(0.2);
        Touch(1, {0, 0});
        EXPECT_EQ(button.isDown(), c.type == ButtonType::DownUp);
        Lift(1, {0, 0});
        EXPECT_EQ(button.sent, c.sent) << static_cast<int>(c.type);
        engine::Object::Destroy(&button.gameObject());
        Frame();
    }
}

TEST_F(ButtonBaseTest, TheIntervalRefusesASecondPressUnlessItIsOff) {
    auto& button = Make<RecordingButton>(ButtonType::Click);
    Touch(1, {0, 0});
    Lift(1, {0, 0});
    Touch(2, {0, 0});
    Lift(2, {0, 0});
    EXPECT_EQ(button.sent, (std::vector<std::string>{"click"})) << "within 0.1 s";
    tables.engine().clock().Advance(0.1);
    Touch(3, {0, 0});
    Lift(3, {0, 0});
    EXPECT_EQ(button.sent.size(), 2u) << "at the end of the interval";
    button.useClickInterval = false;
    Touch(4, {0, 0});
    Lift(4, {0, 0});
    EXPECT_EQ(button.sent.size(), 3u);
}

TEST_F(ButtonBaseTest, AReleaseWhileFrozenClearsThePressAndSendsNothing) {
    auto& fire = Make<FireButton>(ButtonType::DownUp);
    Touch(1, {0, 0});
    EXPECT_EQ(TakenTypes(), std::vector<EInputType>{EInputType::FireButtonPress});
    main->rig.action.state = EActionState::PlaySaving;
    Lift(1, {0, 0});
    EXPECT_FALSE(fire.isDown());
    EXPECT_TRUE(TakenTypes().empty());
    // Frozen, a press is refused too.
    tables.engine().clock().Advance(0.2);
    Touch(2, {0, 0});
    EXPECT_FALSE(fire.isDown());
    EXPECT_TRUE(TakenTypes().empty());
}

TEST_F(ButtonBaseTest, HidingAHeldFireButtonReleasesItFirst) {
    auto& fire = Make<FireButton>(ButtonType::DownUp);
    Touch(1, {0, 0});
    fire.Hide();
    EXPECT_EQ(TakenTypes(),
              (std::vector<EInputType>{EInputType::FireButtonPress, EInputType::FireButtonRelease}));
    EXPECT_FALSE(fire.isDown());
    EXPECT_FALSE(fire.isShow());
    EXPECT_TRUE(fire.gameObject().activeSelf()) << "hidden by scale, still active";
    Lift(1, {0, 0});
    EXPECT_TRUE(TakenTypes().empty()) << "one release per press";
    // Without auto fire the fire button shows itself again on its next frame.
    EXPECT_TRUE(fire.isShow());
    EXPECT_EQ(fire.transform().localScale(), engine::Vector3::one());
}

TEST_F(ButtonBaseTest, ADragEnabledButtonTurnsTheViewAndComesBackToItsAnchor) {
    panel.transform().SetLocalScale({2, 2, 1});
    auto& button = Make<RecordingButton>(ButtonType::DownUp, true);
    auto* rect = engine::ui::RectTransformOf(button.gameObject());
    Touch(1, {0, 0});
    Drag(1, {60, 0});
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"begin 1", "drag 1"}));
    // The finger's 60 px in UI units, halved by the panel's scale of 2.
    EXPECT_NEAR(rect->anchoredPosition().x, 30 * app::UIConfig::realToVirtualRate(), 1e-3f);
    Lift(1, {60, 0});
    EXPECT_EQ(pad->calls.back(), "end 1");
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{}));
    // Held, then reset: released, its drag ended, back at its anchor, the next press at once.
    tables.engine().clock().Advance(0.2);
    Touch(2, {0, 0});
    Drag(2, {20, 0});
    button.ResetState();
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(pad->calls.back(), "end 2");
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{}));
    EXPECT_EQ(button.sent, (std::vector<std::string>{"down", "up", "down", "up"}));
}

// A held drag button that is hidden while the player is frozen still ends its finger's drag: a
// drag left open would turn the view on the next touch.
TEST_F(ButtonBaseTest, AFrozenHideStillEndsTheFingersDrag) {
    auto& button = Make<RecordingButton>(ButtonType::DownUp, true);
    Touch(1, {0, 0});
    main->rig.action.state = EActionState::PlaySaving;
    button.Hide();
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"begin 1", "end 1"}));
    EXPECT_EQ(button.sent, (std::vector<std::string>{"down"}));
}

}  // namespace
}  // namespace kestrow::battle::testing
