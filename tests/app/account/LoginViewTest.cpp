// The login screen from its template in the sample content: the account buttons the group makes
// from the account proxy's kinds, pressed through the event system as a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/account/AccountProxy.h"
#include "app/account/SocialButtons.h"
#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/ui/SpriteProxy.h"
#include "app/ui/UITemplateTypes.h"
#include "engine/Clock.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationServices.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/support/EngineHarness.h"
#include "ui/UIText.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::app {
namespace {

using engine::Vector2;

// The points in kButtonAt are measured on this screen size: 960, 540 is its exact centre, and the
// other two lie 407 pixels to either side. Another size would move the buttons away from the
// points that Touch() uses.
engine::EngineConfig Screen() {
    engine::EngineConfig config;
    config.screen.width = 1920;
    config.screen.height = 1080;
    return config;
}

// Screen points of the three buttons the layout places side by side in the middle.
constexpr Vector2 kButtonAt[] = {{553, 540}, {960, 540}, {1367, 540}};

// Builds the whole login screen in the constructor, so each test starts with an instantiated view
// and an empty pressed list. The members are constructed in the order they are declared: harness
// comes first, so the engine exists before the others and outlives them.
class LoginViewTest : public ::testing::Test {
protected:
    // The checks here are EXPECT, not ASSERT, because a fatal GoogleTest assertion returns from
    // its function and cannot be used in a constructor. Each test therefore has to cope with a
    // view that may be null.
    LoginViewTest() : harness(Screen()) {
        EXPECT_TRUE(language.ready);
        facade = framework::GameFacade::instance();
        auto& types = harness.engine().templateTypes();
        // ReadTemplate() below is handed this type table, so every Register call, including the
        // later one for the UI root types, has to come before it.
        engine::ui::RegisterUiTemplateTypes(types);
        RegisterModuleTemplateTypes(types);
        RegisterAccountTemplateTypes(types);
        presentation::RegisterPresentationTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);  // the notice line is a rich text
        auto& canvas = engine::ui::Canvas::Create("UI");
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();

        // Both proxies are registered before the screen is instantiated, because the buttons take
        // their kinds from the one and their sprites from the other.
        facade->RegisterProxy(
            std::make_shared<AccountProxy>(harness.engine().preferences(), AccountProxy::Settings{}));
        accounts = facade->GetProxy<AccountProxy>();
        // The buttons' sprites come from the sample atlases through the sprite service.
        RegisterUiRootTemplateTypes(types);
        facade->RegisterProxy(std::make_shared<SpriteProxy>(loader));
        // One update of the loader has to be enough to make the sprite proxy ready; the next line
        // checks this before any view is built.
        loader.Update();
        EXPECT_TRUE(facade->GetProxy<SpriteProxy>()->IsReady());

        const auto text = engine::ReadFileText(KESTROW_SAMPLE_CONTENT_DIR "/UI/Prefabs/Login/LoginView.json");
        EXPECT_TRUE(text.has_value());
        // A missing file has already been recorded as a failure; the empty object only keeps the
        // constructor going to its end.
        engine::GameObject& source = engine::templates::ReadTemplate(text.value_or("{}"), "LoginView", types);
        engine::GameObject& screen = engine::Object::Instantiate(source, &canvas.transform());
        // Only the copy under the canvas is meant to take part. The source goes at once, before
        // the first Frame() could run it.
        engine::Object::DestroyImmediate(&source);
        view = screen.GetComponent<LoginView>();
        // Each LOGIN event appends its kind, so pressed holds both the number of presses and their
        // order.
        framework::EventManager::sharedInstance()->RegisterT<int>(
            event::names::Account::LOGIN,
            framework::Callback<const int&>([this](const int& type) { pressed.push_back(type); }));
    }
    // A destructor's body runs before the members are destroyed, so the sprite proxy leaves the
    // facade while the loader it was built on still exists.
    ~LoginViewTest() override {
        facade->UnRegisterProxy<SpriteProxy>();
        facade->UnRegisterProxy<AccountProxy>();
    }

    // One frame of the game: the engine first, then the loader, then the proxies through the
    // facade.
    void Frame() {
        harness.Step();
        loader.Update();
        facade->Update();
    }
    // Gives the view two full frames after it is invalidated before a test looks at the result.
    void Refresh() {
        view->Invalidate();
        Frame();
        Frame();
    }
    // A press and its release at the same point, with a frame after each, so that the input module
    // meets them in separate frames as it would with a finger.
    void Touch(Vector2 at) {
        harness.input().TouchDown(0, at);
        Frame();
        harness.input().TouchUp(0, at);
        Frame();
    }
    // The kinds of the buttons shown, in list order.
    std::vector<int> Shown() const {
        std::vector<int> kinds;
        for (const auto& button : view->socialGroup->socialButtons) {
            // Empty handles and inactive buttons are skipped, so the result can be shorter than
            // the group's list.
            if (button && button->gameObject().activeSelf()) {
                kinds.push_back(button->accountType);
            }
        }
        return kinds;
    }

    ::kestrow::testing::EngineHarness harness;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    ResourceManager loader{nullptr, content, std::make_shared<engine::ManualClock>()};
    testing::SampleLanguage language;
    framework::GameFacade* facade = nullptr;
    AccountProxy* accounts = nullptr;
    LoginView* view = nullptr;
    std::vector<int> pressed;
};

TEST_F(LoginViewTest, TheLoginScreenOffersEveryKindAndAPressSendsItsKind) {
    ASSERT_NE(view, nullptr);
    Refresh();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    // The buttons are copies of this template, which itself stays hidden and so never appears as a
    // fourth button.
    EXPECT_FALSE(view->socialGroup->socialButtonTemplate->gameObject().activeSelf());
    const SocialButton& visitor = *view->socialGroup->socialButtons[0];
    ASSERT_TRUE(visitor.btnClick->image()->sprite());
    EXPECT_EQ(visitor.btnClick->image()->sprite()->name, "option_visitor_button_normal");
    EXPECT_EQ(visitor.btnClick->spriteState().pressedSprite->name, "option_visitor_button_pressed");
    EXPECT_EQ(visitor.btnClick->spriteState().disabledSprite->name, "option_visitor_button_disabled");
    EXPECT_EQ(visitor.iconImage->sprite()->name, "option_icon_visitor");
    // The four sprites are the normal, pressed and disabled pictures and the icon: 3 x 4 = 12
    // references on the one atlas.
    EXPECT_EQ(facade->GetProxy<SpriteProxy>()->AtlasReferenceCount("common"), 12)
        << "three kinds, four sprites each";

    // The kind doubles as the index of the point, as the buttons stand in kind order. Pressing
    // them out of order shows that the event carries the pressed button's own kind and not a
    // running count.
    for (int kind : {2, 0, 1}) {
        Touch(kButtonAt[kind]);
    }
    EXPECT_EQ(pressed, (std::vector<int>{2, 0, 1}));
}

TEST_F(LoginViewTest, TheNoticeLineShowsItsInlineIcon) {
    Refresh();
    // The notice gets two frames more than Refresh() gives before its icon is examined.
    Frame();
    Frame();
    engine::Transform* line = view->transform().Find("Notice");
    ASSERT_NE(line, nullptr);
    const auto* notice = line->gameObject().GetComponent<ui::Text>();
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->imageList().size(), 1u);
    const ui::Image& icon = *notice->imageList()[0].Get();
    EXPECT_TRUE(icon.gameObject().activeSelf());
    ASSERT_TRUE(icon.sprite());
    EXPECT_EQ(icon.sprite()->name, "option_icon_visitor");
}

// The labels are the sample texts of the buttons' keys, never the keys themselves.
TEST_F(LoginViewTest, TheButtonLabelsComeFromTheSampleTexts) {
    Refresh();
    const char* labels[] = {"Play as guest", "Sign in with the games service",
                            "Sign in with the social network"};
    // The loop below uses one number both as list position and as kind, which holds only if all
    // three are shown in this order.
    ASSERT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(view->socialGroup->socialButtons[kind]->btnText->text(), labels[kind]);
    }
}

TEST_F(LoginViewTest, WithoutTheVisitorTheKindsFollowTheServersAccount) {
    SocialGroup& group = *view->socialGroup;
    // Takes kind 0, the visitor, out of the offer, which leaves 1 and 2.
    group.includeAnonymous = false;
    // The test supplies the logout button itself, as a copy of the same template that the group's
    // buttons come from.
    engine::GameObject& shownKind = engine::Object::Instantiate(group.socialButtonTemplate->gameObject());
    group.logout = engine::Handle<SocialButton>(shownKind.GetComponent<SocialButton>());
    Refresh();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));

    // Once the server names a bound account, the group empties its list and shows that account's
    // kind on the logout button instead.
    accounts->SetServerAccountType(message::FACEBOOK);
    Refresh();
    EXPECT_TRUE(Shown().empty()) << "a bound player is offered no kind";
    EXPECT_TRUE(shownKind.activeSelf());
    EXPECT_EQ(group.logout->accountType, message::FACEBOOK);
    EXPECT_EQ(group.logout->btnText->text(), "Sign in with the social network");
}

TEST_F(LoginViewTest, AButtonSetsItsPicturesOncePerKindAndItsLabelEveryTime) {
    Refresh();
    SocialButton& button = *view->socialGroup->socialButtons[1];
    // Both patterns change after Refresh() has filled the button for kind 1, so the next calls
    // show which of them is read again.
    button.buttonPattern = "other_{0}";
    button.languagePattern = "LABEL_{0}";
    button.SetContent(accounts->GetAccount(1));
    // The label is built anew even for the same kind. The new key is shown as it stands.
    EXPECT_EQ(button.btnText->text(), "LABEL_GOOGLEPLAY");
    EXPECT_EQ(button.btnClick->image()->sprite()->name, "option_googleplay_button_normal")
        << "same kind: kept";
    // A new kind makes the button look its pictures up again, now under the changed pattern. The
    // icon's pattern was not touched, so the icon is still found.
    button.SetContent(accounts->GetAccount(2));
    EXPECT_EQ(button.btnClick->image()->sprite(), nullptr) << "a name the atlases do not list shows nothing";
    EXPECT_EQ(button.iconImage->sprite()->name, "option_icon_facebook");
}

TEST_F(LoginViewTest, AnUnattendedRunPressesTheChosenButtonOnceTheScreenShows) {
    // The component sits on an object of its own, outside the view, so hiding the view does not
    // stop it.
    engine::GameObject::Create("Run").AddComponent<AutoLogin>().SetKind(2);
    view->gameObject().SetActive(false);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_TRUE(pressed.empty()) << "no screen, no press";

    view->gameObject().SetActive(true);
    Refresh();
    // These extra frames would let a repeated press show up; the list must still hold a single 2.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(pressed, std::vector<int>{2}) << "one press, through the event system";
}

}  // namespace
}  // namespace kestrow::app
