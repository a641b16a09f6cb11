// The battle's button panel from its sample template, over a world with a local player on the
// manual clock: the fire button with a plain and a skill gun, the gun switcher's drags and taps,
// the skill buttons' display and taps, the cancel button, the panel on death and revival, and the
// pick-weapon buff indicator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/actions/Assist.h"
#include "battle/hud/GamePlayButtonModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/OperateButton.h"
#include "battle/hud/TopPanelPickWeaponBuff.h"
#include "battle/hud/TopPanelSkill.h"
#include "battle/hud/WeaponControls.h"
#include "battle/player/ITouchPad.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/player/PlayerHudClasses.h"
#include "battle/player/PlayerInternal.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/events/EventManager.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/support/RegistryScope.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle::testing {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using Slot = message::CustomEnum;

// The gun and skill tables loaded in the fixture's constructor spell these ids as literals, so
// changing an id here means changing its row there too.
constexpr int kPanelRifle = 101;
constexpr int kPanelSniper = 102;
constexpr int kPanelSkillGun = 103;  // fires skill 703 from slot 9
constexpr int kPanelEnergySkill = 701;
constexpr int kPanelCooldownSkill = 702;  // 5 s, a click button
constexpr int kPanelGunSkill = 703;

// Builds a slot message in the normal state with a count of one. The cooldown is in milliseconds
// of time left, so 3200 stands for the 3.2 s the tests expect.
message::SlotInfo PanelSlot(int slotID, int skillID, Slot::SlotType type, int cooldownMs = 0) {
    message::SlotInfo slot;
    slot.set_slotid(slotID);
    slot.set_type(type);
    slot.set_state(Slot::slot_state_normal);
    slot.set_skillid(skillID);
    slot.set_num(1);
    slot.set_skillcooldowntime(cooldownMs);
    return slot;
}

// Opens the real panel over a local player who is already alive, armed and holding two skill
// slots, so each test starts from a bound panel. Touch, Drag and Lift go in at a control's screen
// position, and what the buttons push is read back from the input queue through Taken or
// TakenTypes. A test that changes the player data afterwards has to run a frame or send the
// matching event before it looks at the panel.
class ButtonPanelTest : public HudWorldFixture {
protected:
    // The order matters: the template types are registered before Open reads the template, the
    // tables are loaded before any gun or slot refers to their rows, and the player's data is
    // complete before the panel opens and binds to it.
    ButtonPanelTest() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        RegisterPlayerHudTemplateTypes(types);
        RegisterBattleHudTemplateTypes(types);
        // Gun 103 is the one row with a skill, which makes its fire button press a skill instead
        // of firing. Guns 101 and 102 differ in type, so switching between them is a change of gun
        // kind as well.
        data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 101}, {"id": 102}, {"id": 103})",
            R"({"id": 101, "gunTypeID": 1, "icon": "gun_icon_101"},)"
            R"({"id": 102, "gunTypeID": 5, "icon": "gun_icon_102"},)"
            R"({"id": 103, "gunTypeID": 1, "icon": "gun_icon_103", "skilID": 703})");
        // The 5000 ms of skill 702 is the total behind the ring value checked later: 3.2 s left of
        // 5 s gives 1 - 3.2 / 5 = 0.36.
        data::testing::DataFixture::Load<config::TableSkill>(
            cols::kTableSkill,
            R"({"id": 701, "skillType": 5, "buttonType": 2, "buttonIcon": "skill_icon_701"},)"
            R"({"id": 702, "skillType": 4, "coolDown": 5000, "buttonType": 1, "buttonIcon": "skill_icon_702"},)"
            R"({"id": 703, "skillType": 4, "buttonType": 1})");
        own().SetIsAlive(true);
        Arm({kPanelRifle, kPanelSniper}, kPanelRifle);
        // 60 of 100 is the charge that the display test reads as "60%" and a 0.6 fill. Tests that
        // need the first skill button ready raise the energy to 100 and run a frame.
        own().maxEnergy = 100;
        own().SetCurrentEnergy(60);
        own().SetSlotInfo(PanelSlot(1, kPanelEnergySkill, Slot::slot_type_skill), 0);
        // A slot's first record counts its cooldown before the skill row's total is known; the
        // second, as the server's updates do, lands on 3.2 s left.
        own().SetSlotInfo(PanelSlot(2, kPanelCooldownSkill, Slot::slot_type_skill_2, 3200), 0);
        own().SetSlotInfo(PanelSlot(2, kPanelCooldownSkill, Slot::slot_type_skill_2, 3200), 0);
        Open();
    }
    // The module is empty when an assertion in Open stopped it early; the destructor still runs
    // then, and there is nothing to unregister.
    ~ButtonPanelTest() override {
        if (module) {
            framework::GameFacade::instance()->UnRegisterLogicController("GamePlayButton");
        }
    }

    data::PlayerData& own() { return *main->mainPlayerData(); }
    // Replaces the whole set of carried guns, each with a full magazine of 30. Every caller passes
    // a held id that is also in the list. A panel already open may need the switchWeaponFinished
    // event before its switcher shows the new set, as the one-gun test does.
    void Arm(const std::vector<int>& guns, int held) {
        std::vector<data::TGunInfo> infos;
        for (int id : guns) {
            data::TGunInfo gun;
            gun.gunID = id;
            gun.fireRate = 10;
            gun.magazineCapacity = 30;
            gun.bulletNumInMagazine = 30;
            infos.push_back(gun);
        }
        own().SetCarriedWeaponsInfo(infos, held);
    }
    // The panel module over a copy of the sample template, opened as the battle opens it.
    void Open() {
        // The assertions below need a function returning void, which a constructor is not. A fatal
        // failure here leaves Open at once, and since it is recorded during construction,
        // GoogleTest skips the test body, so no test runs with a null view.
        const std::string path = "UI/Prefabs/Battle/GamePlayButtonView";
        const auto bytes = content.ReadBytes(path);
        ASSERT_TRUE(bytes) << path;
        const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas.transform());
        view = copy.GetComponent<GamePlayButtonView>();
        ASSERT_NE(view, nullptr);
        copy.SetActive(false);  // closed until the module opens it
        // The module is registered with the facade before OnInit and Open run, and the destructor
        // removes it under the same name. The closing frame gives the panel one update before a
        // test reads it.
        module = framework::MediatorBase::Create<GamePlayButtonModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("GamePlayButton", module, 0);
        module->OnInit();
        module->Open();
        Frame();
    }
    // The control at that path, or of that name anywhere in the panel (a drag-enabled one sits in
    // a holder).
    engine::GameObject& Control(const std::string& name) const {
        // The path is tried first and the search by name second. A miss records a failure but
        // still has to return a reference, so the panel's own object stands in for the control.
        const engine::Transform* found = view->transform().Find(name);
        found = found != nullptr ? found : Below(view->transform(), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? const_cast<engine::GameObject&>(found->gameObject()) : view->gameObject();
    }
    // Searches depth first and returns the first match, testing a child before its descendants;
    // with two controls of one name, the earlier branch wins. It compares single object names, so
    // a path such as "SkillButton/Ring" is found by the path lookup in Control and not here.
    static const engine::Transform* Below(const engine::Transform& parent, const std::string& name) {
        for (int i = 0; i < parent.childCount(); ++i) {
            const engine::Transform& child = parent.GetChild(i);
            if (child.gameObject().name() == name) {
                return &child;
            }
            if (const engine::Transform* deeper = Below(child, name)) {
                return deeper;
            }
        }
        return nullptr;
    }
    template <class T>
    T& Part(const std::string& name) const {
        T* part = Control(name).GetComponent<T>();
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    // A touch's offset from the screen's centre at the middle of a control.
    engine::Vector2 At(const std::string& name) const {
        // Corners 0 and 2 are diagonal opposites, so their average is the middle: (100, 50) and
        // (140, 90) give (120, 70), from which the screen's centre is taken. The value is the
        // control's place at the time of the call, so drag tests store it before the first touch
        // moves the button.
        const auto corners = engine::ui::RectTransformOf(Control(name))->GetWorldCorners();
        return engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2} -
               kHudScreenCentre;
    }
    // The position is worked out again for the lift, so the finger comes up over the control even
    // if the touch has moved it.
    void Tap(int finger, const std::string& name) {
        Touch(finger, At(name));
        Lift(finger, At(name));
    }
    // Empties the queue, so each call returns just what was pushed since the last one. A bare call
    // is used to drop inputs a test does not care about.
    std::vector<InputState> Taken() {
        std::vector<InputState> taken;
        input->PopAll(&taken);
        return taken;
    }
    // Drains the queue like Taken and keeps the types alone; a test that also needs the values has
    // to call Taken instead.
    std::vector<EInputType> TakenTypes() {
        std::vector<EInputType> types;
        for (const InputState& state : Taken()) {
            types.push_back(state.inputType);
        }
        return types;
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    // Points into the copy instantiated under the canvas and does not own it; it stays null until
    // Open has found the component.
    GamePlayButtonView* view = nullptr;
    std::shared_ptr<GamePlayButtonModule> module;
};

TEST_F(ButtonPanelTest, TheFireButtonFiresTheGunOrTheHeldSkillGunsSkill) {
    Touch(1, At("FireButton"));
    Lift(1, At("FireButton"));
    auto taken = Taken();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].inputType, EInputType::FireButtonPress);
    EXPECT_EQ(taken[1].inputType, EInputType::FireButtonRelease);
    EXPECT_EQ(*taken[1].Value<bool>(), false) << "not a release of everything";

    // From here the same button must push skill inputs. The slot number comes from the weapon data
    // and not from a slot record: the player has no slot 9, yet the release has to carry 9
    // together with skill 703.
    Arm({kPanelSkillGun}, kPanelSkillGun);
    own().GetCurrentWeaponData()->SetSkillSlotID(9);
    // Moves the manual clock on, so that the second press is clearly apart from the first.
    tables.engine().clock().Advance(0.2);
    Touch(2, At("FireButton"));
    Lift(2, At("FireButton"));
    taken = Taken();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].inputType, EInputType::SkillButtonPress);
    EXPECT_EQ(taken[1].inputType, EInputType::SkillButtonRelease);
    EXPECT_EQ(*taken[1].Value<SlotUseInputParam>(), (SlotUseInputParam{9, kPanelGunSkill}));
}

// The fire button doubles as a camera drag: held, it follows the thumb, and it goes back to its
// place in its holder on the release.
TEST_F(ButtonPanelTest, TheHeldFireButtonFollowsTheThumbAndComesBack) {
    auto* rect = engine::ui::RectTransformOf(Control("FireButton"));
    ASSERT_NE(rect, nullptr);
    // Taken before the touch, because the button moves under the finger and a later call would
    // return the shifted place.
    const engine::Vector2 at = At("FireButton");
    Touch(1, at);
    Drag(1, at + engine::Vector2{40, 0});
    EXPECT_GT(rect->anchoredPosition().x, 0.0f) << "the button follows the thumb";
    Lift(1, at + engine::Vector2{40, 0});
    // The holder carries the design position, so the button's own offset at rest is zero. The next
    // check compares the place on the screen as well, which would catch a holder that had moved.
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{})) << "back in its holder";
    EXPECT_EQ(At("FireButton"), at);
}

TEST_F(ButtonPanelTest, TheFireIconFollowsTheGunKind) {
    // Several gun types may share an icon, as 5 and 8 do here. Each case rewrites the row of gun
    // 101 with its type.
    struct Case {
        int type;
        const char* icon;
    } const cases[] = {{1, "icon_button_fire_common"},    {5, "icon_button_fire_sniper"},
                       {8, "icon_button_fire_sniper"},    {100, "icon_button_fire_rpg"},
                       {101, "icon_button_fire_grenade"}, {102, "icon_button_fire_rolling_grenade"},
                       {103, "icon_button_fire_mine"}};
    for (const Case& c : cases) {
        data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 101})", R"({"id": 101, "gunTypeID": )" + std::to_string(c.type) + "}");
        // Arming again after the table load gives the player fresh weapon data for the new row.
        // FireIcon is asked directly with that data, so the open panel plays no part in this test.
        Arm({kPanelRifle}, kPanelRifle);
        EXPECT_STREQ(FireButton::FireIcon(*own().GetCurrentWeaponData()), c.icon) << c.type;
    }
}

TEST_F(ButtonPanelTest, TheSwitcherSwitchesOnALongDragAndReloadsOnATap) {
    SwitchWeapon& switcher = Part<SwitchWeapon>("SwitchWeapon");
    ASSERT_EQ(switcher.gunCount(), 2);
    EXPECT_TRUE(Control("SwitchWeapon/Arrow").activeSelf());
    // The switcher's threshold is in UI units while touches are in pixels, so each distance is
    // multiplied by this rate. At a rate of 2, for example, 49 units would be a drag of 98 pixels.
    const float pixels = app::UIConfig::virtualToRealRate();
    const engine::Vector2 at = At("SwitchWeapon");
    // 49 units: no switch, and too far for a tap.
    Touch(1, at);
    Drag(1, at + engine::Vector2{49 * pixels, 0});
    Lift(1, at + engine::Vector2{49 * pixels, 0});
    EXPECT_TRUE(Taken().empty());
    // A second passes between the gestures, so that one cannot be taken as the continuation of the
    // last.
    tables.engine().clock().Advance(1);
    Frame();
    // 50 units: the next gun.
    Touch(2, at);
    // The extra hundredth of a pixel keeps float rounding in the conversion from landing just
    // below 50 units, where the drag would do nothing.
    Drag(2, at + engine::Vector2{50 * pixels + 0.01f, 0});
    Lift(2, at + engine::Vector2{50 * pixels + 0.01f, 0});
    auto taken = Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].inputType, EInputType::SwitchWeapon);
    // The input carries the id of the gun to switch to, 102, and not its place in the list. The
    // size check above also shows that the long drag did not reload on top of switching.
    EXPECT_EQ(*taken[0].Value<std::int32_t>(), kPanelSniper);
    // A tap reloads the held gun.
    tables.engine().clock().Advance(1);
    Frame();
    Tap(3, "SwitchWeapon");
    EXPECT_EQ(TakenTypes(), std::vector<EInputType>{EInputType::Reload});
}

TEST_F(ButtonPanelTest, WithOneGunTheSwitcherShowsNoArrowAndATapReloads) {
    Arm({kPanelRifle}, kPanelRifle);
    // The panel opened with two guns; this event makes the switcher read the carried guns again
    // and rebuild its cards.
    framework::GameFacade::instance()->context().events()->Send(
        framework::DispatchableKeyView(MessageDefine::switchWeaponFinished));
    SwitchWeapon& switcher = Part<SwitchWeapon>("SwitchWeapon");
    EXPECT_EQ(switcher.gunCount(), 1);
    EXPECT_FALSE(Control("SwitchWeapon/Arrow").activeSelf());
    EXPECT_FALSE(Control("SwitchWeapon/Weapon1").activeSelf()) << "the second card is emptied";
    const engine::Vector2 at = At("SwitchWeapon");
    Touch(1, at);
    // 80 units is well past the 50 that switch between two guns. With a single gun there is
    // nothing to switch to, and the drag counts as a reload, however far it goes beyond a tap.
    Drag(1, at + engine::Vector2{80 * app::UIConfig::virtualToRealRate(), 0});
    Lift(1, at + engine::Vector2{80 * app::UIConfig::virtualToRealRate(), 0});
    EXPECT_EQ(TakenTypes(), std::vector<EInputType>{EInputType::Reload}) << "no switch with one gun";
}

TEST_F(ButtonPanelTest, SkillButtonsShowTheirSlots) {
    SkillSlotBase& energy = Part<SkillSlotBase>("SkillButton");
    SkillSlotBase& cooling = Part<SkillSlotBase>("SkillButton2");
    EXPECT_EQ(energy.state(), SkillSlotState::Charge);
    EXPECT_EQ(Part<engine::ui::Text>("SkillButton/Text").text(), "60%");
    EXPECT_FLOAT_EQ(Part<ui::Image>("SkillButton/Ring").fillAmount(), 0.6f);
    EXPECT_EQ(Part<ui::Image>("SkillButton/Ring").fillMethod(), engine::ui::Image::FillMethod::Vertical);
    // The centre fills over a narrower band than the ring: it is empty at 0.075 of the charge and
    // full at 0.925, a span of 0.85. At 0.6 that gives 0.525 / 0.85, about 0.618.
    EXPECT_NEAR(Part<ui::Image>("SkillButton/Centre").fillAmount(), (0.6f - 0.075f) / 0.85f, 1e-5f);
    EXPECT_TRUE(Control("SkillButton/Topline").activeSelf());
    EXPECT_FALSE(Control("SkillButton/Glow").activeSelf());

    EXPECT_EQ(cooling.state(), SkillSlotState::CD);
    // The seconds left are rounded up, so 3.2 reads as 4 and a running cooldown does not show 0.
    EXPECT_EQ(cooling.cd(), 4) << "3.2 s left";
    EXPECT_EQ(Part<engine::ui::Text>("SkillButton2/Text").text(), "") << "no text while cooling";
    // While cooling, the ring shows the share of the cooldown that has passed, here 0.36, and not
    // the share left.
    EXPECT_NEAR(Part<ui::Image>("SkillButton2/Ring").fillAmount(), 1 - 3.2f / 5, 1e-5f);

    EXPECT_TRUE(Part<SkillSlotBase>("ItemButton").isShown() == false) << "no consumable slot: hidden";
}

TEST_F(ButtonPanelTest, AClickSkillGivesOneReleasePerTapOutsideTheInterval) {
    // The last use is put ten seconds before the clock's zero, longer ago than the skill's 5 s
    // cooldown, so the next frame finds the button ready.
    own().GetSlotInfo(2)->SetLastUsedTime(-10);  // the cooldown has run out
    Frame();
    ASSERT_EQ(Part<SkillSlotBase>("SkillButton2").state(), SkillSlotState::Useable);
    // Each frame of the fixture is 1/30 s: a tap's click comes two frames after the last one.
    Tap(1, "SkillButton2");
    Tap(2, "SkillButton2");
    auto taken = Taken();
    // Two taps but one input: the second click falls inside the button's interval and is dropped.
    // A click skill also pushes no press, just the release that uses the slot.
    ASSERT_EQ(taken.size(), 1u) << "taps 67 ms apart";
    EXPECT_EQ(taken[0].inputType, EInputType::SkillButtonRelease);
    EXPECT_EQ(*taken[0].Value<SlotUseInputParam>(), (SlotUseInputParam{2, kPanelCooldownSkill}));
    tables.engine().clock().Advance(1);
    Tap(3, "SkillButton2");
    // The fourth tap's own two frames add 2/30 s before its click. Advancing by 0.15 - 0.067 =
    // 0.083 s therefore puts the two clicks 150 ms apart.
    tables.engine().clock().Advance(0.15 - 2.0 / 30);
    Tap(4, "SkillButton2");
    EXPECT_EQ(Taken().size(), 2u) << "taps 150 ms apart";
}

// A touch pad that records the fingers a drag skill hands it.
class PanelRecordingPad final : public ITouchPad {
public:
    bool isDragging() const override { return false; }
    void ResetAll() override {}
    void OnBeginDrag(const engine::ui::PointerEventData* data) override {
        calls.push_back(Call("begin", data));
    }
    void OnDrag(const engine::ui::PointerEventData* data) override { calls.push_back(Call("drag", data)); }
    void OnEndDrag(const engine::ui::PointerEventData* data) override { calls.push_back(Call("end", data)); }
    // Writes a call as its kind and finger, such as "drag 1", or "drag none" when there is no
    // event data. Tests compare the whole list, so an extra, missing or misordered call fails
    // them.
    static std::string Call(const char* what, const engine::ui::PointerEventData* data) {
        return std::string(what) + (data != nullptr ? " " + std::to_string(data->pointerId) : " none");
    }
    std::vector<std::string> calls;
};

TEST_F(ButtonPanelTest, ADragSkillTurnsTheViewWhileHeldAndComesBack) {
    auto pad = std::make_shared<PanelRecordingPad>();
    // The recording pad takes the place of the touch pad service for this test and is taken out
    // again at the end, so that later tests do not find it.
    framework::GameFacade::instance()->SetService(typeid(ITouchPad), std::shared_ptr<ITouchPad>(pad));
    own().SetCurrentEnergy(100);
    Frame();
    ASSERT_EQ(Part<SkillSlotBase>("SkillButton").state(), SkillSlotState::Useable);
    auto* rect = engine::ui::RectTransformOf(Control("SkillButton"));
    const engine::Vector2 home = rect->anchoredPosition();
    const engine::Vector2 at = At("SkillButton");
    Touch(1, at);
    Drag(1, at + engine::Vector2{40, 0});
    // The drag is 40 pixels, but the anchored position is in UI units, so the expected shift is
    // converted with the inverse rate.
    EXPECT_NEAR(rect->anchoredPosition().x - home.x, 40 * app::UIConfig::realToVirtualRate(), 1e-3f)
        << "the button follows the finger";
    Lift(1, at + engine::Vector2{40, 0});
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"begin 1", "drag 1", "end 1"}));
    EXPECT_EQ(rect->anchoredPosition(), home) << "back where the design places it";
    EXPECT_EQ(TakenTypes(),
              (std::vector<EInputType>{EInputType::SkillButtonPress, EInputType::SkillButtonRelease}));
    // The panel's reset at a battle's start: the corner anchor alone lies off the screen.
    rect->SetAnchoredPosition(home + engine::Vector2{40, 0});
    // The button was shifted by hand just before, with no finger down, so it is the reset itself
    // that must remember the home position and not the end of a drag.
    Part<SkillSlotBase>("SkillButton").Reset();
    EXPECT_EQ(rect->anchoredPosition(), home) << "a reset brings it back there too, not to its anchor";
    framework::GameFacade::instance()->TakeService(typeid(ITouchPad));
}

TEST_F(ButtonPanelTest, AFrozenPlayersReadyButtonPushesNothing) {
    own().SetCurrentEnergy(100);
    Frame();
    ASSERT_EQ(Part<SkillSlotBase>("SkillButton").state(), SkillSlotState::Useable);
    // Set after the button has proved ready, so the missing input can only come from the player's
    // action state and not from a lack of energy.
    main->rig.action.state = EActionState::PlaySaving;
    Touch(1, At("SkillButton"));
    Lift(1, At("SkillButton"));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(ButtonPanelTest, TheCancelButtonShowsForWhatCanBeCancelled) {
    CancelButton& cancel = Part<CancelButton>("CancelButton");
    // The shield's hold is read through the aim assist, as the rest of the HUD reads it.
    Assist::MakeIn(*framework::GameFacade::instance());
    // Raising and held both count as using the shield; they differ in the flags for the pre-cast
    // and the hold, and only the held shield may show the cancel button.
    enum class Riot { none, raising, held };
    struct Case {
        const char* what;
        int gun;
        EActionState state;
        bool aim;
        Riot riot;
        int casting;
        bool shown;
        EInputType sent;
    } const cases[] = {
        {"nothing to cancel", kPanelRifle, EActionState::Idle, false, Riot::none, 0, false,
         EInputType::CancelSniper},
        {"a sniper scope", kPanelSniper, EActionState::Aim, true, Riot::none, 0, true,
         EInputType::CancelSniper},
        {"a held drag skill", kPanelRifle, EActionState::HoldSkill, false, Riot::none, kPanelEnergySkill,
         true, EInputType::CancelHoldSkill},
        {"a riot shield still going up", kPanelRifle, EActionState::Idle, false, Riot::raising, 0, false,
         EInputType::CancelHoldSkill},
        {"a riot shield held", kPanelRifle, EActionState::Idle, false, Riot::held, 0, true,
         EInputType::CancelHoldSkill},
    };
    // Each round sets every field the button may look at, so nothing is left over from the case
    // before. The tap does not change these fields for the next round to rely on.
    for (const Case& c : cases) {
        Arm({c.gun}, c.gun);
        main->rig.action.state = c.state;
        main->rig.sight.aimMode = c.aim;
        main->rig.action.usingRiot = c.riot != Riot::none;
        main->rig.action.riotPreCast = c.riot == Riot::raising;
        main->rig.action.riotHold = c.riot == Riot::held;
        main->rig.action.skillID = c.casting;
        Frame();
        EXPECT_EQ(cancel.isShow(), c.shown) << c.what;
        // For a hidden button the expected input in the table is never read; that column is just
        // filled to complete the row.
        if (!c.shown) {
            continue;
        }
        tables.engine().clock().Advance(0.2);
        Frame();
        // Drops whatever the frames above may have pushed, so the check below sees the tap on the
        // cancel button alone.
        Taken();
        Touch(1, At("CancelButton"));
        Lift(1, At("CancelButton"));
        EXPECT_EQ(TakenTypes(), std::vector<EInputType>{c.sent}) << c.what;
    }
    Assist::RemoveFrom(*framework::GameFacade::instance());
}

TEST_F(ButtonPanelTest, ThePanelHidesWhileDeadAndRebindsItsSkillsOnRevival) {
    own().SetIsAlive(false);
    Frame();
    EXPECT_FALSE(view->panelShown());
    // The panel is hidden by shrinking its root to zero scale, which is why this checks the scale
    // and not the active flag.
    EXPECT_EQ(view->transform().localScale(), engine::Vector3::zero());
    // A consumable slot arrives while dead; the revival binds it.
    own().SetSlotInfo(PanelSlot(3, kPanelCooldownSkill, Slot::slot_type_consume), 0);
    own().SetIsAlive(true);
    // The revival message for the local player follows the alive flag, so that the data already
    // says alive when the panel handles it and binds the new slot.
    PlayerInternal::Create(PlayerInternal::REVIVE, main->data->id).Send(framework::GameFacade::instance());
    Frame();
    EXPECT_TRUE(view->panelShown());
    EXPECT_EQ(view->transform().localScale(), engine::Vector3::one());
    EXPECT_TRUE(Part<SkillSlotBase>("ItemButton").isShown());
}

// The death as the client tells it lets go of a skill button still under the finger: its drag
// ends, it goes back to its place, and the finger's lift later sends nothing.
TEST_F(ButtonPanelTest, ADeathLetsGoOfAHeldSkillButton) {
    auto pad = std::make_shared<PanelRecordingPad>();
    framework::GameFacade::instance()->SetService(typeid(ITouchPad), std::shared_ptr<ITouchPad>(pad));
    own().SetCurrentEnergy(100);
    Frame();
    SkillSlotBase& skill = Part<SkillSlotBase>("SkillButton");
    ASSERT_EQ(skill.state(), SkillSlotState::Useable);
    auto* rect = engine::ui::RectTransformOf(Control("SkillButton"));
    const engine::Vector2 home = rect->anchoredPosition();
    const engine::Vector2 at = At("SkillButton");
    Touch(1, at);
    Drag(1, at + engine::Vector2{40, 0});
    ASSERT_TRUE(skill.isDown());
    ASSERT_NE(rect->anchoredPosition(), home);
    // Throws away the press, so that later checks deal only with what comes after it.
    Taken();

    // The data is changed first and the message sent second. No frame runs before the checks
    // below, so the button must be let go by the death message itself and not by a later update.
    own().SetIsAlive(false);
    PlayerDeadInfo dead;
    dead.hurtId = main->data->id;
    PlayerInternal::Dead(main->data->id, dead).Send(framework::GameFacade::instance());
    EXPECT_FALSE(skill.isDown());
    // The pad gets its end call with the same finger id although that finger is still down;
    // without it the pad would go on believing in a running drag.
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"begin 1", "drag 1", "end 1"}));
    EXPECT_EQ(rect->anchoredPosition(), home);
    // Clears anything the death pushed, so an input found after the lift can only come from the
    // lift.
    Taken();
    Lift(1, at + engine::Vector2{40, 0});
    EXPECT_TRUE(Taken().empty()) << "the press ended with the death";
    framework::GameFacade::instance()->TakeService(typeid(ITouchPad));
}

TEST_F(ButtonPanelTest, AResumeReleasesEveryPressedButton) {
    Touch(1, At("FireButton"));
    ASSERT_TRUE(Part<FireButton>("FireButton").isDown());
    Taken();
    framework::GameFacade::instance()->context().events()->Send(
        framework::DispatchableKeyView(app::event::names::Application::RESUME));
    // Checked without a frame in between: the release happens while the resume event is being
    // handled. The finger was never lifted, so the release input below comes from the event too.
    EXPECT_FALSE(Part<FireButton>("FireButton").isDown());
    EXPECT_EQ(TakenTypes(), std::vector<EInputType>{EInputType::FireButtonRelease});
}

// The pick-weapon mode's buff indicator over a small panel of its own.
class PickWeaponBuffTest : public HudWorldFixture {
protected:
    PickWeaponBuffTest() {
        // The test below depends on the last two constants: star heights 10 and 20, and a top
        // level of 16.
        data::testing::DataFixture::Load<config::TableConst>(cols::kTableConst, R"(
            [6124, "joystickRushPower", "float", "0.6"], [6125, "joystickRushAngle", "float", "60"],
            [5006, "tacticalVisorLockTime", "int", "3000"], [104, "pickWeaponStarPos", "float[]", "10,20"],
            [105, "pickWeaponMaxBuffLevel", "int", "16"])");
        auto& root = engine::ui::RectTransform::Create("Buff", &canvas.rectTransform());
        // The root stays inactive while the component is added and its references are filled in,
        // so it does not become active with half of them missing. BuffStripTest builds its panel
        // the same way.
        root.gameObject().SetActive(false);
        buff = &root.gameObject().AddComponent<TopPanelPickWeaponBuff>();
        buff->buffBack = engine::ui::RectTransform::Create("Back", &root).gameObject().GetHandle();
        buff->star = engine::ui::RectTransform::Create("Star", &root).gameObject().GetHandle();
        // Four ranks match the top level of 16, at four levels to a rank.
        for (int i = 0; i < 4; ++i) {
            buff->ranks.push_back(engine::ui::RectTransform::Create("Rank", &root).gameObject().GetHandle());
        }
        root.gameObject().SetActive(true);
    }
    int RanksShown() const {
        int shown = 0;
        for (const auto& rank : buff->ranks) {
            shown += rank->activeSelf() ? 1 : 0;
        }
        return shown;
    }
    float StarY() const { return engine::ui::RectTransformOf(*buff->star)->anchoredPosition().y; }

    TopPanelPickWeaponBuff* buff = nullptr;
};

TEST_F(PickWeaponBuffTest, LevelsShowRanksAndTheStarInItsPlace) {
    // In these cases a rank stands for up to four levels, with a part counting as a whole: level 6
    // shows two ranks and level 12 three. The star appears on full multiples of four, and its
    // place is level / 4, so level 8 uses the second height, 20.
    struct Case {
        int level;
        bool back;
        int ranks;
        bool star;
        float starY;
    } const cases[] = {
        {0, false, 0, false, 0},
        {1, false, 0, false, 0},
        {2, true, 1, false, 0},
        {3, true, 1, false, 0},
        {4, true, 1, true, 10},
        {6, true, 2, false, 10},
        {8, true, 2, true, 20},
        // Star place 3 is past the two-entry list: the star keeps its last place.
        {12, true, 3, true, 20},
        // Above the maximum counts as the maximum (16: four ranks, place 4, still kept).
        {99, true, 4, true, 20},
    };
    // All cases run on one indicator and their order counts: at level 6 the star is hidden but
    // still stands at 10, where level 4 put it.
    for (const Case& c : cases) {
        buff->SetUIState(c.level);
        EXPECT_EQ(buff->buffBack->activeSelf(), c.back) << c.level;
        // With the background hidden the ranks and the star are not checked, so the zeros in those
        // rows say nothing about them.
        if (!c.back) {
            continue;
        }
        EXPECT_EQ(RanksShown(), c.ranks) << c.level;
        EXPECT_EQ(buff->star->activeSelf(), c.star) << c.level;
        EXPECT_EQ(StarY(), c.starY) << c.level;
    }
}

}  // namespace
}  // namespace kestrow::battle::testing

namespace kestrow::battle::testing {
namespace {

// The top panel's buff strip over a small panel of its own, its item template inside it.
class BuffStripTest : public HudWorldFixture {
protected:
    BuffStripTest() {
        // Each row serves one expectation: 12 differs in buffType and is the harmful one, and 14
        // has isShowOnUI off, so three of the four buffs appear.
        data::testing::DataFixture::Load<config::TableSkillBuff>(
            ::kestrow::data::testing::columns::kTableSkillBuff,
            R"({"id": 11, "buffType": 1, "icon": "buff_11", "isShowOnUI": true},)"
            R"({"id": 12, "buffType": 2, "icon": "buff_12", "isShowOnUI": true},)"
            R"({"id": 13, "buffType": 1, "icon": "buff_13", "isShowOnUI": true},)"
            R"({"id": 14, "buffType": 1, "icon": "buff_14", "isShowOnUI": false})");
        auto& root = engine::ui::RectTransform::Create("Strip", &canvas.rectTransform());
        root.gameObject().SetActive(false);
        auto& item = engine::ui::RectTransform::Create("Item", &root);
        // The template sits inside the strip, so it is kept inactive to stay out of sight; the
        // items shown are expected to be active.
        item.gameObject().SetActive(false);
        auto& templ = item.gameObject().AddComponent<TopPanelSkillBuffItem>();
        templ.bg = &engine::ui::RectTransform::Create("Bg", &item).gameObject().AddComponent<ui::Image>();
        templ.icon = &engine::ui::RectTransform::Create("Icon", &item).gameObject().AddComponent<ui::Image>();
        strip = &root.gameObject().AddComponent<TopPanelSkill>();
        strip->m_skillItemTemplate = &templ;
        root.gameObject().SetActive(true);
    }
    TopPanelSkill* strip = nullptr;
};

TEST_F(BuffStripTest, ShowsOneItemPerVisibleBuffRedWhenHarmful) {
    auto& buffs = main->mainPlayerData()->skillBuffData();
    for (int buff : {11, 12, 13, 14}) {
        // Adding 900 gives every buff an instance id of its own, 911 to 914, apart from its table
        // id.
        buffs.AddBuff(900 + buff, buff, 1, 0, -1);
    }
    Frame();
    ASSERT_EQ(strip->shownCount(), 3u) << "the fourth is not shown on the HUD";
    // Counts the red backgrounds instead of testing a given position, so the test does not depend
    // on the order in which the strip lists its buffs.
    int red = 0;
    for (std::size_t i = 0; i < strip->shownCount(); ++i) {
        const TopPanelSkillBuffItem* item = strip->items()[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->gameObject().activeSelf());
        red += item->bgSprite() == TopPanelSkill::kHarmfulBg ? 1 : 0;
    }
    EXPECT_EQ(red, 1);
}

}  // namespace

// --- rescue and execution ---

// The downed player the panel's rescue button offers: the nearest within reach on the ground,
// rescued when a mate, finished when an enemy; nobody standing, dead, out of reach or the own
// player, and nothing while the own player is down or dead.
TEST(OperateButtonChoice, TheNearestDownedPlayerInReachIsRescuedOrFinished) {
    const auto context = kestrow::testing::CurrentContext();
    const auto nearDeath = static_cast<data::EPlayerState>(4);
    // Returns the owner of the new player. The case table below holds raw pointers, so these
    // owners have to live until the loop is done.
    const auto player = [&](int id, data::ECamp camp, data::EPlayerState state, bool alive = true) {
        auto made = std::make_unique<data::PlayerData>(context);
        made->id = id;
        made->SetCamp(camp);
        made->playerState = state;
        made->SetIsAlive(alive);
        return made;
    };
    const auto own = player(1, data::ECamp::TeamA, data::EPlayerState::normal);
    const auto mate = player(3, data::ECamp::TeamA, nearDeath);
    const auto enemy = player(4, data::ECamp::TeamB, nearDeath);
    const auto standing = player(5, data::ECamp::TeamB, data::EPlayerState::normal);
    // Carries the same downed state as the mate and the enemy, so only the alive flag can rule
    // this one out.
    const auto dead = player(6, data::ECamp::TeamB, nearDeath, false);
    const engine::Vector3 at{0, 0, 0};
    using Type = data::OperatePlayerType;
    // Distances are measured from the origin. In the case of the nearer of the two, the enemy at 1
    // beats the mate at 2, so nearness decides and not the side. In the height case the mate is
    // about 3.6 away in a straight line but 2 along the ground, and the ground distance is what
    // counts.
    struct Case {
        const char* name;
        std::vector<std::pair<const data::PlayerData*, engine::Vector3>> players;
        Type type;
        int target;
    } const cases[] = {
        {"a downed mate at hand", {{mate.get(), {1, 0, 1}}}, Type::save, 3},
        {"a downed enemy at hand", {{enemy.get(), {0, 0, 2}}}, Type::execute, 4},
        {"the nearer of the two", {{mate.get(), {0, 0, 2}}, {enemy.get(), {1, 0, 0}}}, Type::execute, 4},
        {"height does not count", {{mate.get(), {0, 3, 2}}}, Type::save, 3},
        {"beyond reach", {{mate.get(), {0, 0, OperateButton::kReach + 0.1f}}}, Type::none, 0},
        {"standing, or dead", {{standing.get(), {0, 0, 1}}, {dead.get(), {0, 0, 1}}}, Type::none, 0},
        {"the own player", {{own.get(), {0, 0, 0}}}, Type::none, 0},
    };
    for (const Case& c : cases) {
        const data::TOperatePlayer chosen = OperateButton::Choose(*own, at, c.players);
        EXPECT_EQ(chosen.operateType, c.type) << c.name;
        EXPECT_EQ(chosen.targetPlayerID, c.target) << c.name;
    }
    // The same mate would be rescued by a standing player; here the own player's state alone turns
    // the offer off.
    const auto downedOwn = player(1, data::ECamp::TeamA, nearDeath);
    EXPECT_EQ(OperateButton::Choose(*downedOwn, at, {{mate.get(), {0, 0, 1}}}).operateType, Type::none);
}

// The panel's treatment hint: the bar shows with its title and fill while a rescue runs; its end
// names the mate, and a living mate brings the success result, which hides itself again.
TEST_F(ButtonPanelTest, TheTreatmentHintShowsTheBarThenTheResultOfALivingMate) {
    auto& hint = Part<TreatmentHint>("TreatmentHint");
    EXPECT_FALSE(hint.barShown());
    EXPECT_FALSE(hint.resultShown());
    // With nobody to help, the button is hidden by its scale, so a scale above zero would mean it
    // is on offer.
    EXPECT_FALSE(Control("OperateButton").transform().localScale().x > 0) << "nobody downed";
    hint.ShowBar("saving");
    hint.UpdateBarFill(0.5f);
    EXPECT_TRUE(hint.barShown());
    EXPECT_FLOAT_EQ(hint.barFill.Get()->value(), 0.5f);
    // Replaces the lookup of living players, so the test needs no real mate: id 3 is alive and
    // every other id is not.
    hint.playerAlive = [](std::int32_t id) { return id == 3; };
    hint.lastTreatPlayerID = 3;
    // No rescue is really running, so this one frame takes the bar down and treats the rescue of
    // player 3 as over. The id then goes back to -1, which keeps the same result from being shown
    // again on later frames.
    Frame();
    EXPECT_FALSE(hint.barShown());
    EXPECT_TRUE(hint.resultShown());
    EXPECT_EQ(hint.lastTreatPlayerID, -1);
    // Shown, held a second, then shrunk away.
    for (int i = 0; i < 80; ++i) {
        // 80 steps of 0.02 s move the clock by at least 1.6 s, enough for the result to appear,
        // stay for its second and shrink away. Small steps let the animation pass through each
        // stage in turn.
        tables.engine().clock().Advance(0.02);
        Frame();
    }
    EXPECT_FALSE(hint.resultShown());
}

}  // namespace kestrow::battle::testing
