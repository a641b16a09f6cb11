/*
 * Lets the player pick a starting profession, then asks whether to play the teaching battle. The
 * view holds the offered ids and the current one; a click on a choice changes the current id and
 * redraws, and the confirm button passes it to ProfessionProxy to be unlocked. The module listens
 * for the unlock and for account syncs, and either can open NoviceChoice, whose two buttons send
 * true or false through the tutorial driver. The model stage is loaded asynchronously on the first
 * enable, and the choice items and the avatar are drawn only once it exists.
 */
#include "hall/arsenal/ChooseCharacterModule.h"

#include <string>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "config/constants/TutorialConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// The tutorial driver sends the answer; the server's reply moves the profession choice on.
void SendNoviceChoice(const framework::Context& context, bool playTeachingBattle) {
    // The driver is looked up at each send. With none registered the choice is dropped after a
    // warning and nothing is queued for later.
    if (data::ITutorialNoviceChoice* sender = data::TutorialNoviceChoice(context.registryOrNull())) {
        sender->SendNoviceState(playTeachingBattle);
    } else {
        engine::LogWarning("NoviceChoice: no tutorial driver to send the choice");
    }
}

// A missing account also reads as None, so None by itself does not prove that an account is there.
// SyncInfo pairs this with ChoiceAccountHasProfession, which is false without an account.
data::NoviceState ChoiceNoviceState() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->data().noviceState : data::NoviceState::None;
}

bool ChoiceAccountHasProfession() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr && account->build().profession() != nullptr;
}

void OpenNoviceChoice(const framework::Context& context) {
    if (auto* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(app::Modules::NoviceChoice));
    }
}

}  // namespace

// ---- ChooseProfessionItem ----

void ChooseProfessionItem::SetContent(std::int32_t professionID, bool isSelected) {
    // An id the store doesn't know leaves the item untouched: the previous id, icon and selection
    // mark stay, because the lookup comes before any change.
    const data::IProfessionStore* store = data::ProfessionStore();
    const data::ProfessionData* profession = store != nullptr ? store->GetData(professionID) : nullptr;
    if (profession == nullptr) {
        engine::LogWarning(fmt::format("Can't Find Profession {}", professionID));
        return;
    }
    m_id = professionID;
    if (ui::Image* image = professionIcon.Get()) {
        image->SetSprite(profession->imageSmall(), true);
    }
    arsenal::ShowObject(selection, isSelected);
}

// ---- ChooseProfessionSkillItem ----

void ChooseProfessionSkillItem::Awake() {
    // The handler hangs on the button's down event, so a skill reacts when the press starts rather
    // than on release.
    if (ui::Button* button = bgBtn.Get()) {
        button->SetSoundType(app::UISoundType::Normal);
        m_onPress = framework::Callback<>([this] { OnTouchSkill(); });
        button->onDown().Add(m_onPress);
    }
}

// Stores what OnTouchSkill will need later: the id to report, the text of the tip and the handler.
// It has to run with a non-empty handler before the first touch, or that touch is only reported
// and dropped.
void ChooseProfessionSkillItem::SetData(const data::SkillData& skill, bool isSelected,
                                        std::function<void(std::int32_t)> onTouch) {
    KESTROW_PATCHABLE(ChooseProfessionSkillItem, SetData, skill, isSelected, onTouch);
    m_skillID = skill.id();
    m_description = skill.description();
    m_onTouch = std::move(onTouch);
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(skill.icon(), true);
    }
    arsenal::ShowObject(selectTag, isSelected);
}

// Takes the id of the selected skill, not a flag. The same call can therefore go to a whole row of
// items: with id 12, the item holding 12 shows its tag and one holding 15 hides it.
void ChooseProfessionSkillItem::Select(std::int32_t skillID) {
    KESTROW_PATCHABLE(ChooseProfessionSkillItem, Select, skillID);
    arsenal::ShowObject(selectTag, skillID == m_skillID);
}

void ChooseProfessionSkillItem::OnTouchSkill() {
    KESTROW_PATCHABLE(ChooseProfessionSkillItem, OnTouchSkill);
    if (!m_onTouch) {
        arsenal::Report("ChooseProfessionSkillItem: touched before its data was set");
        return;
    }
    // The handler runs before the tip is shown. If the context has no Tips, the touch still
    // reaches the handler and just the tip is left out.
    m_onTouch(m_skillID);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Show(m_description);
    }
}

// ---- ChooseCharacterView ----

ChooseCharacterView::ChooseCharacterView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ChooseCharacterView);
    OfferStartingProfessions();
}

// A copy offers the starting professions as they are when it is made, as a new view does.
void ChooseCharacterView::RemapReferences(const engine::InstantiateMap& /*map*/) {
    OfferStartingProfessions();
}

// The first offered profession starts out selected: ids 101 and 102 give 101. An empty list gives
// -1, which RefreshUI and OnClickSureBtn both recognise by testing for a negative id.
void ChooseCharacterView::OfferStartingProfessions() {
    m_professionIDs = StartingProfessionIDs();
    m_curProfessionID = m_professionIDs.empty() ? -1 : m_professionIDs.front();
}

std::vector<std::int32_t> ChooseCharacterView::StartingProfessionIDs() {
    KESTROW_PATCHABLE_STATIC(ChooseCharacterView, StartingProfessionIDs);
    return config::TutorialConfig::tutorialSelectProfessionID();
}

const std::vector<std::int32_t>& ChooseCharacterView::professionIDs() const {
    KESTROW_PATCHABLE(ChooseCharacterView, professionIDs);
    return m_professionIDs;
}

std::int32_t ChooseCharacterView::curProfessionID() const {
    KESTROW_PATCHABLE(ChooseCharacterView, curProfessionID);
    return m_curProfessionID;
}

// Looked up afresh on each call, so callers must handle null, which comes back when there is no
// store.
const data::ProfessionData* ChooseCharacterView::selectedProfession() const {
    KESTROW_PATCHABLE(ChooseCharacterView, selectedProfession);
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr ? store->GetData(m_curProfessionID) : nullptr;
}

void ChooseCharacterView::OnEnable() {
    View::OnEnable();
    // The flag is set before the request goes out, so hiding and showing the view while the load
    // is still pending does not start a second one. Later enables just show the stage again.
    if (!m_stageRequested) {
        m_stageRequested = true;
        RequestStage();
    } else {
        arsenal::ShowObject(chooseCharacterModelShow, true);
    }
}

// The stage is instantiated without a parent being passed, so the view hides it here and destroys
// it in OnDestroy itself.
void ChooseCharacterView::OnDisable() {
    arsenal::ShowObject(chooseCharacterModelShow, false);
    View::OnDisable();
}

void ChooseCharacterView::OnDestroy() {
    if (engine::GameObject* stage = chooseCharacterModelShow.Get()) {
        engine::Object::Destroy(stage);
    }
    View::OnDestroy();
}

void ChooseCharacterView::RequestStage() {
    // A mismatch is reported but does not stop the load. RefreshChracterShow stops at the shorter
    // of the two lists, so three ids with two items fill two items.
    if (m_professionIDs.size() != items.size()) {
        arsenal::Report("TutorialConfig.tutorialSelectProfessionID.Length != items.Length");
    }
    app::ResourceManager* loader = app::FindFace<app::ResourceManager>();
    if (loader == nullptr) {
        return;
    }
    // The load may finish after the view is gone. The callback holds a handle instead of a bare
    // pointer, finds it null in that case and drops the result.
    engine::Handle<ChooseCharacterView> self(this);
    loader->GetResourceByPathAsync(
        kStagePath, app::ResourceCallback([self](const app::AsyncResourcePtr& res) {
            ChooseCharacterView* view = self.Get();
            if (view == nullptr) {
                return;
            }
            if (!res || !res->loadedAsset) {
                engine::LogWarning(fmt::format("ChooseCharacter: the model stage {} is missing", kStagePath));
                return;
            }
            try {
                // Reading the asset yields a template object that serves only as the source for
                // CreateStage's copy, so it is destroyed right after. An unreadable asset ends in
                // a warning and the screen carries on without a stage.
                engine::GameObject& templ = engine::templates::ReadTemplateAsset(
                    *res->loadedAsset, kStagePath, view->gameObject().engine().templateTypes());
                view->CreateStage(templ);
                engine::Object::Destroy(&templ);
            } catch (const engine::templates::TemplateError& error) {
                engine::LogWarning(
                    fmt::format("ChooseCharacter: the model stage is unreadable: {}", error.what()));
            }
        }));
}

void ChooseCharacterView::CreateStage(engine::GameObject& stageTemplate) {
    KESTROW_PATCHABLE(ChooseCharacterView, CreateStage, stageTemplate);
    // A stage from an earlier call is destroyed first, so the view never holds more than one.
    if (engine::GameObject* old = chooseCharacterModelShow.Get()) {
        engine::Object::Destroy(old);
    }
    engine::GameObject& stage = engine::Object::Instantiate(stageTemplate);
    stage.SetName(std::string(kStageName));
    // The load can complete while the view is hidden. Copying the view's active state keeps the
    // stage hidden then, and the next OnEnable shows it.
    stage.SetActive(gameObject().activeInHierarchy());
    // The handle must be set before the refresh below, which returns at once without a stage. That
    // refresh also makes up for any redraw that came while the stage was still loading.
    chooseCharacterModelShow = engine::Handle<engine::GameObject>(&stage);
    RefreshChracterShow();
}

void ChooseCharacterView::OnRefresh() {
    RefreshUI();
}

// Redraws everything that depends on the current id. With no profession offered it leaves the
// screen as it is. The lock panel, icon and name do not wait for the stage, so they can appear
// before the avatar does.
void ChooseCharacterView::RefreshUI() {
    KESTROW_PATCHABLE(ChooseCharacterView, RefreshUI);
    if (m_curProfessionID < 0) {
        return;
    }
    RefreshChracterShow();
    if (ProfessionLockPanel* panel = lockPanel.Get()) {
        panel->ResetPanel(m_curProfessionID);
    }
    if (const data::ProfessionData* profession = selectedProfession()) {
        if (ui::Image* icon = selectedProfIcon.Get()) {
            icon->SetSprite(profession->icon(), true);
        }
        engine::ui::SetText(selectedProfName, profession->name());
    }
}

// The index is a position in the offered list, not a profession id. With ids 101 and 102, index 1
// selects 102 and index 2 is ignored. Choosing the current profession again returns early, which
// spares reloading the avatar.
void ChooseCharacterView::OnClickChooseChar(std::int32_t index) {
    KESTROW_PATCHABLE(ChooseCharacterView, OnClickChooseChar, index);
    if (index < 0 || static_cast<std::size_t>(index) >= m_professionIDs.size()) {
        return;  // a button the configured list has no profession for
    }
    const std::int32_t id = m_professionIDs[static_cast<std::size_t>(index)];
    if (id == m_curProfessionID) {
        return;
    }
    m_curProfessionID = id;
    RefreshUI();
}

// Both the items and the avatar wait for the stage; until it exists this does nothing, and
// CreateStage calls it again once it does.
void ChooseCharacterView::RefreshChracterShow() {
    KESTROW_PATCHABLE(ChooseCharacterView, RefreshChracterShow);
    if (chooseCharacterModelShow.Get() == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < items.size() && i < m_professionIDs.size(); ++i) {
        if (ChooseProfessionItem* item = items[i].Get()) {
            item->SetContent(m_professionIDs[i], m_professionIDs[i] == m_curProfessionID);
        }
    }
    if (ui::UIModel* model = avatarModel.Get()) {
        const ShownGun gun = ShownGunOf(selectedProfession());
        model->ShowAvatar(m_curProfessionID, gun.id, gun.quality, nullptr);
    }
}

// Hands the current id to the proxy and stops there. The next screen is not opened from here but
// from the module's OnProfessionUnlock, when the UNLOCKED event arrives.
void ChooseCharacterView::OnClickSureBtn() {
    KESTROW_PATCHABLE(ChooseCharacterView, OnClickSureBtn);
    auto* facade = context().registryOrNull();
    ProfessionProxy* professions = facade != nullptr ? facade->GetProxy<ProfessionProxy>() : nullptr;
    if (professions == nullptr || m_curProfessionID < 0) {
        arsenal::Report("ChooseCharacter: nothing to unlock (no profession proxy or no profession offered)");
        return;
    }
    professions->UnlockProfession(m_curProfessionID);
}

// ---- ChooseCharacterModule ----

void ChooseCharacterModule::OnInit() {
    KESTROW_PATCHABLE(ChooseCharacterModule, OnInit);
    StackMediator::OnInit();
    // Two events can lead on to NoviceChoice: the unlock itself, and a sync of the account info,
    // which covers an account that already owns a profession when its data comes in.
    eventObserver()->Register(names::Profession::UNLOCKED,
                              framework::Callback<>::Bind<&ChooseCharacterModule::OnProfessionUnlock>(this));
    eventObserver()->Register(names::HallInfo::INFO_SYNC,
                              framework::Callback<>::Bind<&ChooseCharacterModule::SyncInfo>(this));
    RegisterUIHandler("OnClickChooseChar1", [this](framework::UIArgs) { OnClickChooseChar1(); });
    RegisterUIHandler("OnClickChooseChar2", [this](framework::UIArgs) { OnClickChooseChar2(); });
    RegisterUIHandler("OnClickSureBtn", [this](framework::UIArgs) { OnClickSureBtn(); });
}

void ChooseCharacterModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (ChooseCharacterView* view = innerView()) {
        view->Invalidate();
    }
}

// Asks the question only while the novice state is None and the tutorial is not over, so unlocking
// a profession later on does not bring it up again.
void ChooseCharacterModule::OnProfessionUnlock() {
    KESTROW_PATCHABLE(ChooseCharacterModule, OnProfessionUnlock);
    if (ChoiceNoviceState() == data::NoviceState::None && !data::Tutorial().isOver()) {
        OpenNoviceChoice(context());
    }
}

// A sync may arrive before any profession is owned, and the player must then stay on the choice.
// Hence the profession test alongside the novice state.
void ChooseCharacterModule::SyncInfo() {
    KESTROW_PATCHABLE(ChooseCharacterModule, SyncInfo);
    if (ChoiceAccountHasProfession() && ChoiceNoviceState() == data::NoviceState::None) {
        OpenNoviceChoice(context());
    }
}

// Button names count from 1 and the view's index from 0, so button 1 passes 0 and button 2 passes
// 1.
void ChooseCharacterModule::OnClickChooseChar1() {
    KESTROW_PATCHABLE(ChooseCharacterModule, OnClickChooseChar1);
    if (ChooseCharacterView* view = innerView()) {
        view->OnClickChooseChar(0);
    }
}

void ChooseCharacterModule::OnClickChooseChar2() {
    KESTROW_PATCHABLE(ChooseCharacterModule, OnClickChooseChar2);
    if (ChooseCharacterView* view = innerView()) {
        view->OnClickChooseChar(1);
    }
}

void ChooseCharacterModule::OnClickSureBtn() {
    KESTROW_PATCHABLE(ChooseCharacterModule, OnClickSureBtn);
    if (ChooseCharacterView* view = innerView()) {
        view->OnClickSureBtn();
    }
}

// ---- NoviceChoiceModule ----

void NoviceChoiceModule::OnInit() {
    KESTROW_PATCHABLE(NoviceChoiceModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickNewSoldier", [this](framework::UIArgs) { OnClickNewSoldier(); });
    RegisterUIHandler("OnClickOldSoldier", [this](framework::UIArgs) { OnClickOldSoldier(); });
}

void NoviceChoiceModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (NoviceChoiceView* view = innerView()) {
        view->Invalidate();
    }
}

// The new soldier asks for the teaching battle and the old soldier below declines it. Neither
// handler closes the screen itself; each one only sends the answer.
void NoviceChoiceModule::OnClickNewSoldier() {
    KESTROW_PATCHABLE(NoviceChoiceModule, OnClickNewSoldier);
    SendNoviceChoice(context(), true);
}

void NoviceChoiceModule::OnClickOldSoldier() {
    KESTROW_PATCHABLE(NoviceChoiceModule, OnClickOldSoldier);
    SendNoviceChoice(context(), false);
}

}  // namespace kestrow::hall
