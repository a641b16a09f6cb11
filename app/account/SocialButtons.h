#pragma once
// The account buttons of the login screen and the options screen: one button per account kind,
// made and filled from the account proxy's kinds. A button does not call the proxy: its click
// sends the event set on it in the screen asset with the account kind as the int body, and the
// account module acts on that.

#include <cstdint>
#include <string>
#include <vector>

#include "app/modules/ModuleClasses.h"
#include "app/modules/UiChangeWatch.h"
#include "app/modules/View.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/ui/StackMediator.h"

namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::app {

class AccountBase;

class SocialButton final : public engine::Cloneable<SocialButton> {
public:
    SocialButton() = default;

    engine::Handle<engine::ui::Button> btnClick;
    // The kind the button shows; -1 until the first SetContent.
    int accountType = -1;
    engine::Handle<engine::ui::Text> btnText;
    std::string languagePattern = "GENRAL_LOGIN_{0}";
    bool hasImage = true;
    std::string buttonPattern = "option_{0}_button";
    std::string iconPattern = "option_icon_{0}";
    engine::Handle<engine::ui::Image> iconImage;
    // The event a click sends ("Event.Account.Login", "Event.Account.Bind"); empty sends nothing.
    std::string eventName;

    // The label follows the account every time; sprites and the click body only when the kind
    // changes.
    void SetContent(const AccountBase& account);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    void OnSprite(int slot, const engine::ui::SpritePtr& sprite);
    void ReleaseSprites();

    // The names the button holds at the sprite service, by slot: normal, pressed, disabled, icon.
    std::string m_held[4];
    std::uint32_t m_generation = 0;
};

class SocialGroup final : public engine::Cloneable<SocialGroup> {
public:
    SocialGroup() = default;

    std::vector<engine::Handle<SocialButton>> socialButtons;
    engine::Handle<SocialButton> socialButtonTemplate;
    engine::Handle<engine::ui::RectTransform> rootTransform;
    // Shows the kind the server knows (the options screen's log-out button).
    engine::Handle<SocialButton> logout;
    // The anonymous account gets a button, and the kinds are offered whatever the server knows.
    bool includeAnonymous = false;

    void Refresh();
};

// The login screen (module "Login"): its own content is the account buttons.
class LoginView final : public engine::Cloneable<LoginView, View> {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/Login/LoginView";

    // The buttons are filled when the screen opens, so the screen is redrawn then.
    LoginView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(LoginView);
    }

    engine::Handle<SocialGroup> socialGroup;

protected:
    void OnRefresh() override;
};

// Presses one account kind's button on the login screen as a player would, by a touch through
// the UI input module, once, when the screen shows it, then the OK button of the confirmation box
// that the press brings up: a run without a player gets through the login screen.
class AutoLogin final : public engine::Component {
public:
    void SetKind(int kind) { m_kind = kind; }
    // Presses are still to come. A box that ends the run ends them: nobody is left to confirm.
    bool pending() const { return m_step != Step::Done; }
    // A box it will press is up or about to come: the login button is pressed and its
    // confirmation awaited. While it waits for the login screen, a box that shows is not its own.
    bool pressingBoxes() const { return m_step != Step::Done && m_step != Step::Waiting; }

protected:
    void Update() override;

private:
    enum class Step { Waiting, Pressed, Confirming, ConfirmPressed, Done };
    void PressConfirmation(engine::InputState& input);
    void TouchDownOn(engine::InputState& input, const engine::GameObject& target);
    int m_kind = 0;
    Step m_step = Step::Waiting;
    UiChangeWatch m_watch;
    int m_framesShown = 0;
    engine::Vector2 m_at;
};

// The login screen's mediator: a plain stack screen.
class LoginModule final : public framework::StackMediator<LoginView> {
public:
    explicit LoginModule(LoginView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LoginModule, view);
    }
};

// What the screen templates may hold of the account buttons.
void RegisterAccountTemplateTypes(engine::templates::TemplateTypes& types);
// The account module and the login screen's classes for the module catalogue.
void AddAccountModuleClasses(ModuleClassTable& classes);

}  // namespace kestrow::app
