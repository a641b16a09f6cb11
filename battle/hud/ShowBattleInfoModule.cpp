/*
 * Shows the scoreboard module on a press and hides it on release, while the module keeps the press
 * state. OnInit wires the two UI handlers and the two observer events, and resuming shares the
 * release handler. The end of the battle sets a flag that turns both handlers into no-ops.
 */
#include "battle/hud/ShowBattleInfoModule.h"

#include <string>

#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "battle/session/BattleInfoProxy.h"
#include "data/base/TutorialFacts.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {
namespace names = app::event::names;
using app::Modules;
}  // namespace

void ShowBattleInfoView::OnEnable() {
    GameplayView::OnEnable();
    if (!m_firstShown) {
        m_firstShown = true;
        // Runs on the first enable only; later ones leave the button as it is.
        HideInTeaching();
    }
}

void ShowBattleInfoView::HideInTeaching() {
    KESTROW_PATCHABLE(ShowBattleInfoView, HideInTeaching);
    const framework::GameFacade* registry = context().registryOrNull();
    const auto* tutorial = app::FindFace<const data::ITutorialFacts>(registry);
    const auto* info = context().proxy<BattleInfoProxy>();
    const bool teaching = info != nullptr && info->gameMode() == data::EGameMode::Teach;
    // Without tutorial facts or battle info the button stays visible.
    if (teaching && tutorial != nullptr && !tutorial->isOverTeachBattle()) {
        if (ui::Button* shown = button.Get()) {
            shown->gameObject().SetActive(false);
        }
    }
}

void ShowBattleInfoModule::OnInit() {
    KESTROW_PATCHABLE(ShowBattleInfoModule, OnInit);
    HUDMediator::OnInit();
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->Register(names::Battle::Info::ENDED,
                           framework::Callback<>::Bind<&ShowBattleInfoModule::OnBattleEnd>(this));
        // Resuming counts as letting go, so a scoreboard held open when the application left is
        // hidden even if no release arrives.
        observer->Register(names::Application::RESUME,
                           framework::Callback<>::Bind<&ShowBattleInfoModule::OnUpShowBattleInfo>(this));
    }
    RegisterUIHandler("OnDownShowBattleInfo", [this](framework::UIArgs) { OnDownShowBattleInfo(); });
    RegisterUIHandler("OnUpShowBattleInfo", [this](framework::UIArgs) { OnUpShowBattleInfo(); });
}

void ShowBattleInfoModule::OnOpen(const framework::Body& data) {
    HUDMediator::OnOpen(data);
    // Cleared on opening and on closing, so a press never carries over from one showing to the
    // next.
    m_isBtnDown = false;
}

void ShowBattleInfoModule::OnClosed() {
    HUDMediator::OnClosed();
    m_isBtnDown = false;
}

void ShowBattleInfoModule::OnDownShowBattleInfo() {
    KESTROW_PATCHABLE(ShowBattleInfoModule, OnDownShowBattleInfo);
    if (m_isBattleEnd) {
        return;
    }
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->ShowModule(std::string(Modules::BattleRecord));
    }
    m_isBtnDown = true;
}

void ShowBattleInfoModule::OnUpShowBattleInfo() {
    KESTROW_PATCHABLE(ShowBattleInfoModule, OnUpShowBattleInfo);
    if (m_isBattleEnd) {
        return;
    }
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->HideModule(std::string(Modules::BattleRecord));
    }
    m_isBtnDown = false;
}

void ShowBattleInfoModule::OnBattleEnd() {
    KESTROW_PATCHABLE(ShowBattleInfoModule, OnBattleEnd);
    if (!IsActive()) {
        return;
    }
    // Once this is set, OnUpShowBattleInfo() returns at once, so a scoreboard still held open has
    // to be hidden here and not by the release.
    m_isBattleEnd = true;
    Close();
    if (framework::GameFacade* registry = context().registryOrNull()) {
        registry->HideModule(std::string(Modules::BattleRecord));
    }
}

}  // namespace kestrow::battle
