/*
 * Shows the account kinds as buttons, reports clicks on them, and can press through the login by
 * itself. LoginView refreshes its SocialGroup, which fills a list of SocialButtons from the
 * accounts of AccountProxy; each button takes its text and sprites from its account and sends its
 * kind as an event when clicked. AutoLogin works from outside through simulated touches: it finds
 * the button of its kind in an active LoginView, presses it, then presses OK in the box that
 * follows. Its steps advance over successive Update calls.
 */
#include "app/account/SocialButtons.h"

#include <memory>

#include <fmt/format.h>

#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/UnattendedBoxes.h"
#include "app/text/LT.h"
#include "app/ui/SpriteProxy.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace {
// The pattern is known only at run time, hence fmt::runtime, and a malformed one throws.
// "PROMPT_MESSAGE_{0}_AUTHORIZATION_SUCCESS" with "FACEBOOK" gives
// "PROMPT_MESSAGE_FACEBOOK_AUTHORIZATION_SUCCESS".
std::string Pattern(const std::string& pattern, std::string_view word) {
    return fmt::format(fmt::runtime(pattern), word);
}

// The values index both names and m_held and are passed to the sprite service with each request
// and release, so they must stay 0 to 3.
enum Slot { kNormal = 0, kPressed = 1, kDisabled = 2, kIcon = 3 };
}  // namespace

void SocialButton::Awake() {
    if (btnClick) {
        btnClick->onClick().AddListener([this] { OnClick(); });
    }
}

// A negative accountType means no account has been set yet, so there is nothing to send.
void SocialButton::OnClick() {
    if (eventName.empty() || accountType < 0) {
        return;
    }
    // Made from a template: the bus of its client.
    if (auto* bus = framework::ContextOf(*this).events()) {
        bus->SendT<int>(eventName, accountType);
    }
}

// The text is set on each call, but sprites are requested only when the account kind changes, so
// repeated refreshes do not load them again.
void SocialButton::SetContent(const AccountBase& account) {
    if (btnText) {
        btnText->SetText(LT::GetText(Pattern(languagePattern, account.LanguageID())));
    }
    const int type = static_cast<int>(account.GetAccountType());
    if (accountType == type) {
        return;
    }
    // Set ahead of the image checks, so that clicks and AutoLogin know the kind even on a button
    // without images.
    accountType = type;
    if (!hasImage) {
        return;
    }
    // Without the sprite service the button keeps what its template shows.
    SpriteProxy* sprites = framework::ContextOf(*this).get<SpriteProxy>();
    if (sprites == nullptr) {
        return;
    }
    ReleaseSprites();
    const std::string button = Pattern(buttonPattern, account.imageStr());
    std::string names[4];
    if (btnClick) {
        names[kNormal] = button + "_normal";
        names[kPressed] = button + "_pressed";
        names[kDisabled] = button + "_disabled";
    }
    if (iconImage) {
        names[kIcon] = Pattern(iconPattern, account.imageStr());
    }
    // Read after ReleaseSprites has raised it. If the release makes it 5, these callbacks carry 5;
    // the next release makes it 6 and late sprites of the old kind are dropped. Read before the
    // release, it would match none of them.
    const std::uint32_t generation = m_generation;
    for (int slot = 0; slot < 4; ++slot) {
        if (names[slot].empty()) {
            continue;
        }
        // Noted at request time, so that ReleaseSprites can give back the same name and slot even
        // if the sprite has not arrived.
        m_held[slot] = names[slot];
        sprites->GetSprite(
            this, names[slot],
            [this, slot, generation](const engine::ui::SpritePtr& sprite) {
                if (generation == m_generation) {
                    OnSprite(slot, sprite);
                }
            },
            slot);
    }
}

void SocialButton::OnSprite(int slot, const engine::ui::SpritePtr& sprite) {
    if (slot == kIcon) {
        if (iconImage) {
            iconImage->SetSprite(sprite);
            // A null sprite hides the icon instead of leaving an empty image on screen.
            iconImage->SetEnabled(sprite != nullptr);
            iconImage->SetNativeSize();
        }
        return;
    }
    engine::ui::Button* button = btnClick.Get();
    if (button == nullptr) {
        return;
    }
    // The sprites arrive one by one, so each call changes one field of the current state; starting
    // from an empty state would lose those already set.
    engine::ui::SpriteState state = button->spriteState();
    if (slot == kNormal) {
        // The normal sprite serves as the highlighted one too, so highlighting does not change the
        // picture.
        state.highlightedSprite = sprite;
        if (auto* image = button->image()) {
            image->SetSprite(sprite);
        }
    } else if (slot == kPressed) {
        state.pressedSprite = sprite;
    } else {
        state.disabledSprite = sprite;
    }
    button->SetSpriteState(state);
}

void SocialButton::ReleaseSprites() {
    // Raised even when nothing is held, which makes callbacks still under way stale.
    ++m_generation;
    SpriteProxy* sprites = framework::ContextOf(*this).get<SpriteProxy>();
    for (int slot = 0; slot < 4; ++slot) {
        if (!m_held[slot].empty() && sprites != nullptr) {
            sprites->RemoveSprite(this, m_held[slot], slot);
        }
        m_held[slot].clear();
    }
}

void SocialButton::OnDestroy() {
    ReleaseSprites();
}

// The template is hidden before the early return, so it does not show up as a button when the
// accounts are missing.
void SocialGroup::Refresh() {
    SocialButton* templ = socialButtonTemplate.Get();
    if (templ != nullptr) {
        templ->gameObject().SetActive(false);
    }
    auto* accounts = framework::ContextOf(*this).proxy<AccountProxy>();
    if (accounts == nullptr || templ == nullptr || !rootTransform) {
        return;
    }
    // Without includeAnonymous, buttons are offered only while the server account is anonymous.
    // For a player on Facebook the list is then empty; for an anonymous one it holds the available
    // kinds from index 1 on.
    const bool offered = includeAnonymous || accounts->serverAccountType() == message::ANONYMOUS;
    const auto& kinds = accounts->accounts();
    SceneObjectHelper::SetListContent<SocialButton>(
        *templ, &rootTransform->transform(), &socialButtons, &kinds,
        [this, offered](int index, const std::unique_ptr<AccountBase>& account) {
            return (index != 0 || includeAnonymous) && offered && account->IsAvailable();
        },
        [](int, SocialButton& button, const std::unique_ptr<AccountBase>& account) {
            button.SetContent(*account);
        });
    // The logout button shows the current account kind and is not subject to the list's filter.
    if (SocialButton* shown = logout.Get()) {
        shown->gameObject().SetActive(true);
        shown->SetContent(accounts->GetAccount(accounts->serverAccountType()));
    }
}

void LoginView::OnRefresh() {
    if (SocialGroup* group = socialGroup.Get()) {
        group->Refresh();
    }
}

// Frames a confirmation box is left to settle (its scale animation) before it is pressed.
constexpr int kBoxSettleFrames = 10;

// The point is kept in m_at because the release in a later Update must hit the same spot.
void AutoLogin::TouchDownOn(engine::InputState& input, const engine::GameObject& target) {
    m_at = PressPoint(target);
    input.TouchDown(0, m_at);
}

void AutoLogin::Update() {
    auto& input = gameObject().engine().input();
    // Waiting or confirming, it looks only once a box or screen changed.
    const bool searching = m_step == Step::Waiting || m_step == Step::Confirming;
    if (searching && !m_watch.Look(*this)) {
        return;
    }
    // Checked before any press, so that a box that ends the run is not confirmed by
    // PressConfirmation.
    if (m_step == Step::Waiting || m_step == Step::Confirming) {
        for (MessageBox* box : engine::Object::FindObjectsOfType<MessageBox>()) {
            if (box->isShowing() && box->endsRun()) {
                engine::LogInfo("Login: a box ends the run; nothing left to press");
                m_step = Step::Done;
                return;
            }
        }
    }
    switch (m_step) {
        // The touch is released one Update after it went down. The frame count restarts here
        // because Confirming uses the same counter for the box.
        case Step::Pressed:
            input.TouchUp(0, m_at);
            m_step = Step::Confirming;
            m_framesShown = 0;
            return;
        case Step::ConfirmPressed:
            input.TouchUp(0, m_at);
            m_step = Step::Done;
            return;
        case Step::Confirming:
            PressConfirmation(input);
            return;
        case Step::Done:
            return;
        case Step::Waiting:
            break;
    }
    for (LoginView* view : engine::Object::FindObjectsOfType<LoginView>()) {
        SocialGroup* group = view->socialGroup.Get();
        if (group == nullptr || !view->gameObject().activeInHierarchy()) {
            continue;
        }
        for (const auto& button : group->socialButtons) {
            if (!button || button->accountType != m_kind || !button->gameObject().activeInHierarchy()) {
                continue;
            }
            // A button made this frame is placed by the layout at the frame's end.
            if (button->gameObject().GetComponent<engine::ui::RectTransform>() == nullptr ||
                ++m_framesShown < 2) {
                // The first sighting counts 1 and returns, the second reaches 2 and presses.
                // Without LookAgain, the next Update could stop at the watch, as nothing else has
                // changed.
                m_watch.LookAgain();
                return;
            }
            engine::LogInfo(
                fmt::format("Login: pressing the {} button", button->btnText ? button->btnText->text() : ""));
            TouchDownOn(input, button->gameObject());
            m_step = Step::Pressed;
            return;
        }
    }
}

// Handles the first showing box with an active OK button. Updates 1 to 9 only count; from the 10th
// on it presses once the box is shown whole.
void AutoLogin::PressConfirmation(engine::InputState& input) {
    for (MessageBox* box : engine::Object::FindObjectsOfType<MessageBox>()) {
        engine::GameObject* ok = box->btnOK.Get();
        if (!box->isShowing() || ok == nullptr || !ok->activeInHierarchy() ||
            ok->GetComponent<engine::ui::RectTransform>() == nullptr) {
            continue;
        }
        // Frames alone may pass quicker than the box grows in.
        if (++m_framesShown < kBoxSettleFrames || !box->isShownWhole()) {
            m_watch.LookAgain();
            return;
        }
        engine::LogInfo("Login: confirming with the box's OK button");
        TouchDownOn(input, *ok);
        m_step = Step::ConfirmPressed;
        return;
    }
}

// Ties the names used in templates to members. accountType and socialButtons are not registered,
// since SetContent and Refresh fill them at run time.
void RegisterAccountTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<SocialButton>("SocialButton")
        .Field("btnClick", &SocialButton::btnClick)
        .Field("btnText", &SocialButton::btnText)
        .Field("languagePattern", &SocialButton::languagePattern)
        .Field("hasImage", &SocialButton::hasImage)
        .Field("buttonPattern", &SocialButton::buttonPattern)
        .Field("iconPattern", &SocialButton::iconPattern)
        .Field("iconImage", &SocialButton::iconImage)
        .Field("eventName", &SocialButton::eventName);
    types.Add<SocialGroup>("SocialGroup")
        .Field("socialButtonTemplate", &SocialGroup::socialButtonTemplate)
        .Field("rootTransform", &SocialGroup::rootTransform)
        .Field("logout", &SocialGroup::logout)
        .Field("includeAnonymous", &SocialGroup::includeAnonymous);
    types.Add<LoginView>("LoginView").Field("socialGroup", &LoginView::socialGroup);
}

void AddAccountModuleClasses(ModuleClassTable& classes) {
    classes.AddLogic<AccountModule>("AccountModule");
    classes.AddView<LoginView>("LoginView");
    classes.AddMediator<LoginModule, LoginView>("LoginModule");
}

}  // namespace kestrow::app
