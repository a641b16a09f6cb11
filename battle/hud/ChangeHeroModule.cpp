/*
 * Fills a list of unlocked professions, tracks which one is selected and sends it to the server
 * when the player confirms. On opening, the module passes the main player's profession id to
 * SetContent, which rebuilds the id list, settles the choice and draws the buttons. Clicks come
 * back through the group's onChange as an index into that same list, so ids and buttons must stay
 * in the same order. The item template loads asynchronously from Awake, and its arrival redraws a
 * list that was asked for too early.
 */
#include "battle/hud/ChangeHeroModule.h"

#include <algorithm>
#include <string>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/hud/PlayerScreens.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/battle/EntityData.h"
#include "data/battle/PlayerData.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

void ChangeHeroView::Awake() {
    GameplayView::Awake();
    LoadRoleTemplate();
}

const data::IProfessionStore* ChangeHeroView::profProxy() const {
    KESTROW_PATCHABLE(ChangeHeroView, profProxy);
    return app::FindFace<const data::IProfessionStore>(context().registryOrNull());
}

const data::ProfessionData* ChangeHeroView::Profession(std::int32_t id) const {
    const data::IProfessionStore* store = profProxy();
    // Id 0 stands for no profession and is not looked up.
    return store != nullptr && id != 0 ? store->GetData(id) : nullptr;
}

void ChangeHeroView::LoadRoleTemplate() {
    KESTROW_PATCHABLE(ChangeHeroView, LoadRoleTemplate);
    auto* loader = app::FindFace<app::ResourceManager>(context().registryOrNull());
    if (loader == nullptr || professionButtonTemplete) {
        return;
    }
    // The callback gets a handle instead of this, because the view may be destroyed before the
    // template arrives; Get then returns null.
    const engine::Handle<ChangeHeroView> self(this);
    app::SceneObjectHelper::AddChildAsync<ui::HeroDisplay>(
        *loader, engine::Handle<engine::Transform>(&transform()), kItemTemplate,
        framework::Callback<ui::HeroDisplay*>([self](ui::HeroDisplay* arrived) {
            ChangeHeroView* view = self.Get();
            if (view == nullptr || arrived == nullptr) {
                return;
            }
            view->professionButtonTemplete = arrived;
            // The list may have been asked for before its item arrived.
            if (!view->allProfessionData.empty() && view->gameObject().activeInHierarchy()) {
                // A view that is not active can skip this, since OnOpen runs SetContent again.
                view->SetChoosePlayerContent();
            }
        }));
}

void ChangeHeroView::SetContent(std::int32_t professionID) {
    KESTROW_PATCHABLE(ChangeHeroView, SetContent, professionID);
    // Rebuilt on each call, so a profession unlocked since the last opening is picked up.
    allProfessionData.clear();
    if (const data::IProfessionStore* store = profProxy()) {
        for (const data::ProfessionData* profession : store->GetAllData()) {
            if (profession != nullptr && !profession->isLocked()) {
                allProfessionData.push_back(profession->id());
            }
        }
    }
    const auto offered = [this](std::int32_t id) {
        return id != 0 && std::ranges::find(allProfessionData, id) != allProfessionData.end();
    };
    // The choice of an earlier opening stays; else the current profession, else the first entry,
    // so a confirm always names an offered profession when there is one.
    if (!offered(curProfession)) {
        // With 3, 5 and 8 unlocked, no earlier choice and professionID 5, the choice becomes 5.
        // Reopened with professionID 3 it stays 5, and if 5 has left the list it falls to 3. An
        // empty list gives 0, for which OnClickOK sends nothing.
        curProfession = offered(professionID)       ? professionID
                        : allProfessionData.empty() ? 0
                                                    : allProfessionData.front();
    }
    SetChoosePlayerContent();
}

// Runs from SetContent and again when the template arrives, so it has to be repeatable: onChange
// is assigned, not added to. Without a template the buttons are skipped, but the caption is still
// set and the group still refreshed.
void ChangeHeroView::SetChoosePlayerContent() {
    KESTROW_PATCHABLE(ChangeHeroView, SetChoosePlayerContent);
    ChangeHeroSwichGroup* group = professionButtonGroup.Get();
    const ui::HeroDisplay* templ = professionButtonTemplete.Get();
    if (group != nullptr && templ != nullptr) {
        std::vector<const data::ProfessionData*> professions;
        for (std::int32_t id : allProfessionData) {
            // An id the store cannot resolve is kept as a null, so button i still matches
            // allProfessionData[i].
            professions.push_back(Profession(id));
        }
        app::SceneObjectHelper::SetListContent(
            *templ, &group->transform(), &m_professionButtons, &professions,
            [](int index, ui::HeroDisplay& item, const data::ProfessionData* profession) {
                if (profession != nullptr) {
                    item.SetContent(*profession, index);
                }
                // Cleared on the items here and set on the chosen one below, so an earlier
                // selection does not linger.
                item.SetIsSelected(false);
            });
        group->onChange = [self = engine::Handle<ChangeHeroView>(this)](const int& index) {
            if (ChangeHeroView* view = self.Get()) {
                view->OnProfessionChanged(index);
            }
        };
    }
    if (engine::ui::Text* caption = confirmBtnText.Get()) {
        caption->SetText(app::LT::GetText("HEROCHANGE_CONFIRM"));
    }
    if (group == nullptr) {
        return;
    }
    const auto chosen = std::ranges::find(allProfessionData, static_cast<std::int32_t>(curProfession));
    const auto index = static_cast<std::size_t>(chosen - allProfessionData.begin());
    // The button list can be shorter than the id list, for instance empty while the template is
    // still loading.
    if (chosen != allProfessionData.end() && index < m_professionButtons.size()) {
        if (ui::HeroDisplay* item = m_professionButtons[index].Get()) {
            item->SetIsSelected(true);
        }
    }
    group->Refresh();
}

void ChangeHeroView::OnProfessionChanged(int index) {
    KESTROW_PATCHABLE(ChangeHeroView, OnProfessionChanged, index);
    // An index outside the list leaves the earlier choice in place.
    if (index >= 0 && static_cast<std::size_t>(index) < allProfessionData.size()) {
        curProfession = allProfessionData[static_cast<std::size_t>(index)];
    }
}

void ChangeHeroView::OnGunItemClick(std::int64_t gunUID) {
    KESTROW_PATCHABLE(ChangeHeroView, OnGunItemClick, gunUID);
    const auto* guns = app::FindFace<const data::IGunStore>(context().registryOrNull());
    const data::GunData* gun = guns != nullptr ? guns->GetData(gunUID) : nullptr;
    // isPrim picks the slot; the other slot keeps its uid, and OnClickOK sends both.
    if (gun != nullptr && gun->isPrim()) {
        selectedFirstGunUID = gunUID;
    } else {
        selectedSeconedGunUID = gunUID;
    }
}

// --- module ---

void ChangeHeroModule::OnInit() {
    KESTROW_PATCHABLE(ChangeHeroModule, OnInit);
    StackMediator::OnInit();
    const auto* world = GetProxy<BattleSceneProxy>();
    const int mainId = world != nullptr ? world->MainPlayerID() : BattleSceneProxy::kNoMainPlayerID;
    // The listener is tied to the main player id as it is at this moment; a later change of id
    // would not move it.
    eventObserver()->Register(
        PlayerInternal::REVIVE.At(data::kEntityTypePlayer, mainId),
        framework::Callback<const framework::Body&>::Bind<&ChangeHeroModule::OnMainPlayerReborn>(this));
    if (ChangeHeroView* view = innerView(); view != nullptr && view->OKButton) {
        // Callback and button are both kept, so that OnDestroy can take this same callback off
        // this same button even when the view is gone.
        m_okClick = framework::Callback<>::Bind<&ChangeHeroModule::OnClickOK>(this);
        view->OKButton->onClick().Add(m_okClick);
        m_boundButton = view->OKButton;
    }
}

void ChangeHeroModule::OnDestroy() {
    KESTROW_PATCHABLE(ChangeHeroModule, OnDestroy);
    if (ui::Button* button = m_boundButton.Get()) {
        button->onClick().Remove(m_okClick);
    }
    StackMediator::OnDestroy();
}

void ChangeHeroModule::OnMainPlayerReborn(const framework::Body& evt) {
    KESTROW_PATCHABLE(ChangeHeroModule, OnMainPlayerReborn, evt);
    Close();
}

void ChangeHeroModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (ChangeHeroView* view = innerView()) {
        const data::PlayerData* own = ScreensMainPlayerData(context());
        // Without player data 0 is passed, which SetContent treats as not offered: an earlier
        // choice stays, else the first entry is taken.
        view->SetContent(own != nullptr ? ProfessionIDOf(*own) : 0);
    }
    // OnClosed is the counterpart that brings the controls back, so both overrides have to stay
    // paired.
    HideBattleControls(context().registryOrNull());
}

void ChangeHeroModule::OnClosed() {
    StackMediator::OnClosed();
    ShowBattleControlsUnlessScreens(context().registryOrNull());
}

void ChangeHeroModule::OnClickOK() {
    KESTROW_PATCHABLE(ChangeHeroModule, OnClickOK);
    // Closing comes first, so the screen goes away even when there is no choice to send. OnClosed
    // leaves the view's fields alone, so the choice can still be read below.
    Close();
    const ChangeHeroView* view = innerView();
    if (view == nullptr || view->curProfession == 0) {
        return;
    }
    if (auto* desk = GetProxy<GamePlayProxy>()) {
        desk->SendChangeHero(view->curProfession, view->selectedFirstGunUID, view->selectedSeconedGunUID);
    }
}

}  // namespace kestrow::battle
