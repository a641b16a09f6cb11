/*
 * Draws the options page and turns its controls into settings. OptionView::OnRefresh copies the
 * stored settings into the controls, and the handlers of OptionModule write changes back through
 * Option. Quality takes a longer way: a pick changes only cachedQuality in the view, and OnClosed
 * hands it to Option before the local data is written. OnInit registers the bind events and click
 * handlers, while OnOpen attaches the control listeners and loads cachedQuality. Whether the
 * player is in battle or in the hall decides which parts show and how quality is applied.
 */
#include "hall/shell/OptionModule.h"

#include <iterator>

#include "app/base/QualityLimitSwitch.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/ui/Toast.h"
#include "config/rows/SharedRows.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/social/SocialServices.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/OptionProxy.h"
#include "hall/shell/ShellFaces.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::hall {
namespace {

using presentation::Quality;

// Without a shell account both this and InHall answer false, so the page treats the player as
// being in neither place.
bool InBattle() {
    const IShellAccount* account = ShellAccount();
    return account != nullptr && account->isInBattle();
}

bool InHall() {
    const IShellAccount* account = ShellAccount();
    return account != nullptr && account->isInHall();
}

// The quality toggles run High, Middle, Low.
int ToggleIndexOf(Quality quality) {
    // Relies on High being 2, Middle 1 and Low 0: High gives toggle 0 and Low gives toggle 2. The
    // table in ListenToSliders is the reverse mapping, so both have to change together.
    return 2 - static_cast<int>(quality);
}

// Sets the value without raising onValueChanged. A redraw that raised it would run the slider
// handlers, which store the value and ask for yet another redraw.
void SetSlider(const engine::Handle<engine::ui::Slider>& slider, float value) {
    if (engine::ui::Slider* control = slider.Get()) {
        control->SetValueWithoutNotify(value);
    }
}

}  // namespace

// When this is true, OnToggleQuality accepts a pick above the device's maximum.
bool OptionView::forceSetQuality() const {
    KESTROW_PATCHABLE(OptionView, forceSetQuality);
    return app::IsFullQualityEnabled();
}

void OptionView::OnRefresh() {
    const data::IOwnAccount* account = data::OwnAccount();
    engine::ui::SetText(ID, account != nullptr ? account->data().idString() : std::string());
    engine::ui::SetText(version, engine::Application::version());

    SetSlider(musicSlider, Option(context()).musicVolume());
    SetSlider(sfxSlider, Option(context()).sfxVolume());
    SetSlider(moveSensitivitySlider, Option(context()).moveSensitivityValue());
    SetSlider(aimSensitivitySlider, Option(context()).aimSensitivityValue());
    SetSlider(sniperSensitivitySlider, Option(context()).sniperSensitivityValue());
    SetSlider(assistSensitivitySlider, Option(context()).assistSensitivityValue());
    if (ui::ToggleSlider* toggle = assistToggle.Get()) {
        toggle->SetIsOn(Option(context()).assist());
    }
    if (ui::ToggleSlider* toggle = quickAimToggle.Get()) {
        toggle->SetIsOn(Option(context()).quickAim());
    }

    for (const auto* row : {&languageObj, &customUIObj}) {
        if (engine::GameObject* object = row->Get()) {
            object->SetActive(InHall());
        }
    }
    if (ui::SelectableBox* box = languageBox.Get()) {
        std::vector<std::pair<int, std::string>> entries;
        // Stays -1 when the stored language matches no row of the table.
        int current = -1;
        if (const auto* languages = config::TableLanguage::GetStringAll()) {
            const std::string chosen = Option(context()).language();
            for (const auto& [key, row] : *languages) {
                if (key == chosen) {
                    current = static_cast<int>(entries.size());
                }
                // The number is the row's position in the table walk, not its key.
                // OnSelectLanguage walks the same table to turn it back into a key, so skipping or
                // sorting rows only here would select the wrong language.
                entries.emplace_back(static_cast<int>(entries.size()), row->text);
            }
        }
        box->SetData(entries, current, nullptr);
    }

    if (ui::ToggleAGroup* group = qualityToggleGroup.Get()) {
        // Shows cachedQuality and not the stored quality, because a pick reaches Option only when
        // the page closes.
        group->Toggle(ToggleIndexOf(cachedQuality));
    }
    if (app::SocialGroup* social = socialGroup.Get()) {
        social->Refresh();
    }
}

OptionModule::OptionModule(OptionView* view) : UIMediator(view) {
    KESTROW_PATCHABLE_CONSTRUCTOR(OptionModule, view);
}

void OptionModule::SetToast(std::function<void(std::string_view key)> toast) {
    KESTROW_PATCHABLE(OptionModule, SetToast, toast);
    m_toast = std::move(toast);
}

// A callback given through SetToast wins over the shared app::Toast; with neither, the message is
// dropped.
void OptionModule::Toast(std::string_view key) const {
    if (m_toast) {
        m_toast(key);
    } else if (app::Toast* toast = context().get<app::Toast>()) {
        toast->Show(key);
    }
}

void OptionModule::OnInit() {
    KESTROW_PATCHABLE(OptionModule, OnInit);
    UIMediator::OnInit();
    namespace names = app::event::names;
    eventObserver()->Register(names::Account::BIND_FAILED,
                              framework::Callback<>::Bind<&OptionModule::OnBindFailed>(this));
    eventObserver()->Register(names::Account::BIND_SUCCEEDED,
                              framework::Callback<>::Bind<&OptionModule::OnBindSucceeded>(this));
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
    RegisterUIHandler("OnClickCustomUI", [this](framework::UIArgs) { OnClickCustomUI(); });
}

// OnOpen calls this at each opening, but AddListener adds to the listeners already there. Without
// m_slidersListened a second opening would make each slider change run its handler twice.
void OptionModule::ListenToSliders() {
    OptionView* view = innerView();
    if (view == nullptr || m_slidersListened) {
        return;
    }
    m_slidersListened = true;
    // Pairs each slider with its member handler so that one loop can attach them; a slider the
    // view does not have is passed over.
    const std::pair<engine::Handle<engine::ui::Slider>*, void (OptionModule::*)(float)> sliders[] = {
        {&view->musicSlider, &OptionModule::OnSliderMusic},
        {&view->sfxSlider, &OptionModule::OnSliderSfx},
        {&view->moveSensitivitySlider, &OptionModule::OnMoveSliderSensitivity},
        {&view->aimSensitivitySlider, &OptionModule::OnAimSliderSensitivity},
        {&view->sniperSensitivitySlider, &OptionModule::OnSniperSliderSensitivity},
        {&view->assistSensitivitySlider, &OptionModule::OnAssistSliderSensitivity},
    };
    for (const auto& entry : sliders) {
        // A named copy: clang 14 cannot capture a structured binding.
        const auto handler = entry.second;
        if (engine::ui::Slider* control = entry.first->Get()) {
            control->onValueChanged().AddListener([this, handler](float value) { (this->*handler)(value); });
        }
    }
    if (ui::ToggleSlider* toggle = view->assistToggle.Get()) {
        toggle->onValueChanged = [this](bool isOn) { OnToggleAssist(isOn); };
    }
    if (ui::ToggleSlider* toggle = view->quickAimToggle.Get()) {
        toggle->onValueChanged = [this](bool isOn) { OnToggleQuickAim(isOn); };
    }
    if (ui::ToggleAGroup* group = view->qualityToggleGroup.Get()) {
        // The toggles run High, Middle, Low.
        group->onSelect = [this](int index) {
            constexpr Quality kByToggle[] = {Quality::High, Quality::Middle, Quality::Low};
            // Only 0 to 2 have an entry in the table; another index leaves the quality as it is.
            if (index >= 0 && index < static_cast<int>(std::size(kByToggle))) {
                OnToggleQuality(kByToggle[index]);
            }
        };
    }
    if (ui::ToggleAGroup* tabs = view->optionToggleGroup.Get()) {
        // A redraw reaches only the page that shows: the page a tab shows is drawn again.
        tabs->onSelect = [this](int) { Invalidate(); };
    }
}

void OptionModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    OptionView* view = innerView();
    if (view == nullptr) {
        return;
    }
    if (ui::SelectableBox* box = view->languageBox.Get()) {
        box->SetOnSelect([this](int index) { OnSelectLanguage(index); });
    }
    ListenToSliders();
    // The working copy starts at the stored quality, so OnClosed finds a difference only after a
    // new pick was accepted.
    view->cachedQuality = Option(context()).quality();
    if (ui::ToggleAGroup* tabs = view->optionToggleGroup.Get()) {
        tabs->Toggle(0);
    }
    if (app::SocialGroup* social = view->socialGroup.Get()) {
        // The social group is hidden in battle and not refreshed there; OnBindSucceeded keeps to
        // the same rule.
        social->gameObject().SetActive(!InBattle());
        if (!InBattle()) {
            social->Refresh();
        }
    }
}

// Like the other slider handlers, passes each change to Option at once, unlike quality, which
// waits for the page to close.
void OptionModule::OnSliderMusic(float value) {
    KESTROW_PATCHABLE(OptionModule, OnSliderMusic, value);
    Option(context()).SetMusicVolume(value);
    Invalidate();
}
void OptionModule::OnSliderSfx(float value) {
    KESTROW_PATCHABLE(OptionModule, OnSliderSfx, value);
    Option(context()).SetSfxVolume(value);
    Invalidate();
}
void OptionModule::OnMoveSliderSensitivity(float value) {
    KESTROW_PATCHABLE(OptionModule, OnMoveSliderSensitivity, value);
    Option(context()).SetMoveSensitivityValue(value);
    Invalidate();
}
void OptionModule::OnAimSliderSensitivity(float value) {
    KESTROW_PATCHABLE(OptionModule, OnAimSliderSensitivity, value);
    Option(context()).SetAimSensitivityValue(value);
    Invalidate();
}
void OptionModule::OnSniperSliderSensitivity(float value) {
    KESTROW_PATCHABLE(OptionModule, OnSniperSliderSensitivity, value);
    Option(context()).SetSniperSensitivityValue(value);
    Invalidate();
}
void OptionModule::OnAssistSliderSensitivity(float value) {
    KESTROW_PATCHABLE(OptionModule, OnAssistSliderSensitivity, value);
    Option(context()).SetAssistSensitivityValue(value);
    Invalidate();
}

// Stores the choice without asking for a redraw, as OnToggleAssist does too.
void OptionModule::OnToggleQuickAim(bool isOn) {
    KESTROW_PATCHABLE(OptionModule, OnToggleQuickAim, isOn);
    Option(context()).SetQuickAim(isOn);
}

void OptionModule::OnToggleAssist(bool isOn) {
    KESTROW_PATCHABLE(OptionModule, OnToggleAssist, isOn);
    Option(context()).SetAssist(isOn);
}

// Reacts only to being turned on. In a change from Middle to High, the off report of Middle must
// not set a quality.
void OptionModule::OnToggleQualityHigh(bool isOn) {
    KESTROW_PATCHABLE(OptionModule, OnToggleQualityHigh, isOn);
    if (isOn) {
        OnToggleQuality(Quality::High);
    }
}
void OptionModule::OnToggleQualityMiddle(bool isOn) {
    KESTROW_PATCHABLE(OptionModule, OnToggleQualityMiddle, isOn);
    if (isOn) {
        OnToggleQuality(Quality::Middle);
    }
}
void OptionModule::OnToggleQualityLow(bool isOn) {
    KESTROW_PATCHABLE(OptionModule, OnToggleQualityLow, isOn);
    if (isOn) {
        OnToggleQuality(Quality::Low);
    }
}

// Accepts or refuses a pick without applying it. On a device whose maximum is Middle (1), Low (0)
// and Middle pass the comparison, while High (2) is refused with kLimitMiddle and cachedQuality
// keeps its value, unless forceSetQuality is true.
void OptionModule::OnToggleQuality(Quality quality) {
    KESTROW_PATCHABLE(OptionModule, OnToggleQuality, quality);
    OptionView* view = innerView();
    if (view == nullptr) {
        return;
    }
    const Quality max = DeviceMaxQuality(context());
    if (view->forceSetQuality() || max >= quality) {
        // A pick made in battle is accepted, but OnClosed passes it on as data only if the battle
        // is still running, so the player gets a notice.
        if (InBattle()) {
            Toast(kBattleNotice);
        }
        view->cachedQuality = quality;
    } else if (max == Quality::Middle) {
        Toast(kLimitMiddle);
    } else {
        Toast(kLimitLow);
    }
    // Needed after a refusal as well: the redraw sets the toggle group back to cachedQuality.
    Invalidate();
}

// Turns a list position back into a language key. Without a table, or with an index below 0 or
// past the last row, the candidate stays the current language and the method ends without a
// change.
void OptionModule::OnSelectLanguage(int index) {
    KESTROW_PATCHABLE(OptionModule, OnSelectLanguage, index);
    std::string candidate = Option(context()).language();
    if (const auto* languages = config::TableLanguage::GetStringAll(); languages != nullptr && index >= 0) {
        int position = 0;
        for (const auto& [key, row] : *languages) {
            // For index 1, position 0 does not match and the second row does, which is the
            // numbering OnRefresh gave the entries.
            if (position++ == index) {
                candidate = key;
                break;
            }
        }
    }
    if (candidate == Option(context()).language()) {
        return;
    }
    // Stored before the chat is told, because SendChooseLanguage is not given the language as an
    // argument.
    Option(context()).SetLanguage(candidate);
    // The chat follows the text language.
    if (data::IChatService* chat = data::ChatService()) {
        chat->SendChooseLanguage();
    }
    Invalidate();
}

void OptionModule::OnClickClose() {
    KESTROW_PATCHABLE(OptionModule, OnClickClose);
    Close();
}

void OptionModule::OnClickCustomUI() {
    KESTROW_PATCHABLE(OptionModule, OnClickCustomUI);
    if (framework::GameFacade* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(app::Modules::CustomUI));
    }
}

// Applies the quality held in the view since OnOpen, and only if it differs from the stored one.
// In battle it goes through SetQualityDataOnly instead of SetQuality.
void OptionModule::OnClosed() {
    UIMediator::OnClosed();
    if (const OptionView* view = innerView();
        view != nullptr && Option(context()).quality() != view->cachedQuality) {
        if (InBattle()) {
            Option(context()).SetQualityDataOnly(view->cachedQuality);
        } else {
            Option(context()).SetQuality(view->cachedQuality);
        }
    }
    // Runs whether or not the quality changed, because the other settings went to Option while the
    // page was open.
    Option(context()).WriteLocalData();
}

void OptionModule::OnBindFailed() {
    KESTROW_PATCHABLE(OptionModule, OnBindFailed);
}

// Redraws the social group so that it can show the new binding; without a view there is nothing to
// update.
void OptionModule::OnBindSucceeded() {
    KESTROW_PATCHABLE(OptionModule, OnBindSucceeded);
    OptionView* view = innerView();
    if (InBattle() || view == nullptr) {
        return;
    }
    if (app::SocialGroup* social = view->socialGroup.Get()) {
        social->Refresh();
    }
}

}  // namespace kestrow::hall
