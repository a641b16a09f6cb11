/*
 * Draws the screen of one gun with its list of alternatives, skills and parts, and handles
 * equipping, dismantling and the way to the upgrade screens. GunModule receives the open data,
 * events and presses; GunView holds the state and does the work. That state is three fields,
 * gunUID, professionID and isPrimaryGun, from which OnRefresh rebuilds everything shown. Guns are
 * kept by uid and looked up again at each use, because an owned gun can disappear while the screen
 * is open. When no gun is left to show, the view asks the module to close.
 */
#include "hall/arsenal/GunModule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/ui/UIQualityTables.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/profession/ProfessionData.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::LevelText;
using arsenal::ShowObject;
using arsenal::ShowPart;

// Id 0 means that no profession is involved; it gives null, as a missing store does.
const data::ProfessionData* GunScreenProfession(std::int32_t id) {
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr && id != 0 ? store->GetData(id) : nullptr;
}

}  // namespace

// ---- GunItem ----

GunItem::GunItem() {
    RegisterHandlers<GunItem>({{"OnClick", &GunItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(GunItem);
}

void GunItem::SetData(const data::GunData* gun, bool isSelected, OnSelect onSelectCallback) {
    KESTROW_PATCHABLE(GunItem, SetData, gun, isSelected, onSelectCallback);
    // The row keeps the uid and not the pointer, since the gun may be gone by the time the row is
    // pressed.
    m_gunUID = gun != nullptr ? gun->uid() : 0;
    m_onSelect = std::move(onSelectCallback);
    ShowObject(selectImage, isSelected);
    // Without a gun only the uid, the callback and the selection mark change; the texts and
    // pictures are left as they were.
    if (gun == nullptr) {
        return;
    }
    // This is the plain level; the text at the end shows the display level instead.
    level = gun->level();
    engine::ui::SetText(gunNameText, gun->name());
    if (ui::Image* image = gunImage.Get()) {
        image->SetSprite(gun->image(), true);
    }
    const data::ProfessionData* carrier = gun->equipedProfession();
    ShowPart(equipedImage, carrier != nullptr);
    if (ui::Image* image = equipedImage.Get(); image != nullptr && carrier != nullptr) {
        image->SetSprite(carrier->icon(), true);
    }
    ShowObject(tagNew, gun->isNew());
    ShowObject(tagUp, gun->canUpgrade());
    if (ui::UIRepeat* repeat = starCount.Get()) {
        repeat->SetRepeatCount(gun->stage());
    }
    if (ui::Image* mask = qualityMask.Get()) {
        mask->SetColor(app::UIQualityTables::GetQualityColor(gun->quality()));
    }
    engine::ui::SetText(weaponLevelNumberText, LevelText(gun->displayLevel()));
}

void GunItem::OnClick() {
    KESTROW_PATCHABLE(GunItem, OnClick);
    if (m_onSelect) {
        // The lookup happens at the press, so the callback must accept null for a gun no longer
        // owned; OnSelectGun ignores it.
        m_onSelect(arsenal::OwnedGun(m_gunUID));
    }
}

// ---- GunSkillItem ----

GunSkillItem::GunSkillItem() {
    RegisterHandlers<GunSkillItem>({
        {"OnDown", &GunSkillItem::OnDown},
        {"OnUp", &GunSkillItem::OnUp},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(GunSkillItem);
}

void GunSkillItem::SetData(const data::SkillData* skill) {
    KESTROW_PATCHABLE(GunSkillItem, SetData, skill);
    // Kept apart from the description, so a skill whose description is empty still counts as a
    // skill and a row without one opens no tip.
    m_hasSkill = skill != nullptr;
    m_description = skill != nullptr ? skill->description() : std::string();
    if (skill == nullptr) {
        return;
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(skill->icon(), true);
    }
    engine::ui::SetText(skillName, skill->name());
}

void GunSkillItem::OnDown() {
    KESTROW_PATCHABLE(GunSkillItem, OnDown);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>(); tips != nullptr && m_hasSkill) {
        tips->Show(m_description);
    }
}

void GunSkillItem::OnUp() {
    KESTROW_PATCHABLE(GunSkillItem, OnUp);
    // Closes the tip that OnDown opened, without asking for a skill: the row may have been
    // refilled while it was held.
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

// ---- GunView ----

GunView::GunView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunView);
}

// Null once the gun is no longer owned, so callers check the result before using it.
const data::GunData* GunView::Gun() const {
    return arsenal::OwnedGun(gunUID);
}

const data::ProfessionData* GunView::Profession() const {
    return GunScreenProfession(professionID);
}

void GunView::ResetUI() {
    KESTROW_PATCHABLE(GunView, ResetUI);
    if (ui::FadeGroup* fade = fadeGroup.Get()) {
        fade->FadeIn(nullptr);
    }
    if (DecomposeMessageBox* box = decomposeMessageBox.Get()) {
        // Also drops a confirm action left from the last time the screen was shown, so it can't be
        // run for the gun shown now.
        box->HideImmidiate();
    }
    Invalidate();
}

// Keeps the current gun while it is owned. Otherwise it falls back to the gun the profession
// carries in the slot being viewed, or, with no profession, to the first of all sorted guns. The
// result can still be 0 or a uid that finds nothing, which is why OnRefresh looks the gun up again
// afterwards.
void GunView::FixCurrentGun() {
    if (Gun() != nullptr) {
        return;
    }
    if (const data::ProfessionData* profession = Profession()) {
        gunUID = isPrimaryGun ? profession->primaryGunUID() : profession->secondaryGunUID();
        return;
    }
    auto* facade = context().registryOrNull();
    const GunProxy* guns = facade != nullptr ? facade->GetProxy<GunProxy>() : nullptr;
    const std::vector<const data::GunData*> all =
        guns != nullptr ? guns->GetAllSorted() : std::vector<const data::GunData*>();
    gunUID = all.empty() ? 0 : all.front()->uid();
}

void GunView::OnRefresh() {
    FixCurrentGun();
    const data::GunData* gun = Gun();
    if (gun == nullptr) {
        m_listedGuns.clear();
        // GunModule sets this to its own Close, so losing the last gun to show closes the screen.
        // The listed uids are emptied first, and nothing below runs without a gun.
        if (needCloseCallbck) {
            needCloseCallbck();
        }
        return;
    }
    const data::ProfessionData* profession = Profession();

    if (ui::RadioObjects* radio = decomposeRadio.Get()) {
        radio->Radio(gun->canDecompose() ? 1 : 0);
    }
    // The order of the tests decides the entry: with no profession there is nobody to equip, and a
    // gun already carried shows as Carried before CanEquipGun is asked.
    if (profession == nullptr) {
        m_equipEntry = NoProfession;
    } else if (gun->isEquiped()) {
        m_equipEntry = Carried;
    } else {
        m_equipEntry = profession->CanEquipGun(*gun) ? Equip : CannotEquip;
    }
    if (ui::RadioObjects* radio = equipRadio.Get()) {
        radio->Radio(m_equipEntry);
    }

    std::vector<const data::GunData*> list;
    const data::IGunStore* store = data::GunStore();
    // For a profession the list holds the guns that could replace the one in the viewed slot.
    // Without one it holds the owned guns of the shown gun's type, so picking another row keeps
    // the same kind of list.
    if (profession != nullptr) {
        list = isPrimaryGun ? profession->replaceablePrimaryGuns() : profession->replaceableSecondaryGuns();
    } else if (store != nullptr) {
        for (const data::GunData* owned : store->GetList()) {
            if (owned->typeID() == gun->typeID()) {
                list.push_back(owned);
            }
        }
    }
    // Every gun list of the hall is in the one gun order, whoever made it.
    if (store != nullptr) {
        store->SortGuns(list);
    }
    // The uids are copied after sorting, so they follow the order of the rows.
    m_listedGuns.clear();
    for (const data::GunData* listed : list) {
        m_listedGuns.push_back(listed->uid());
    }
    if (ui::ListLayoutGroup* group = gunsGroup.Get()) {
        group->SetData<GunItem>(list, [this](int, GunItem& row, const data::GunData* const& listed) {
            // The mark is set by comparing uids with the view's current gun, so a pick moves it
            // through the refresh that OnSelectGun asks for.
            row.SetData(listed, listed->uid() == gunUID,
                        [this](const data::GunData* picked) { OnSelectGun(picked); });
        });
    }

    std::vector<const data::SkillData*> skills;
    for (const auto& skill : gun->skills()) {
        skills.push_back(skill.get());
    }
    if (ui::GridLayoutGroup* grid = skillsGroup.Get()) {
        grid->SetData<GunSkillItem>(
            &skills, [](int, GunSkillItem& row, const data::SkillData* const& skill) { row.SetData(skill); });
    }

    if (UIWeaponTransfer* model = weaponModel.Get()) {
        model->Show(gun->id(), gun->quality());
    }
    ShowObject(nonSkillHint, skills.empty());
    SetName("gun_view_" + std::to_string(gun->uid()));
    engine::ui::SetText(carryingLevelText, LevelText(gun->carryingLevel()));
    engine::ui::SetText(cantCarryingLevelText, LevelText(gun->carryingLevel()));
    engine::ui::SetText(powerText, arsenal::PowerText(gun->GetPower()));
    engine::ui::SetText(gunName, gun->name());
    if (ui::RadioObjects* radio = upgradeRadio.Get()) {
        // Entry 0 is for a gun that must stage up before it can go on, entry 1 for the ordinary
        // upgrade.
        radio->Radio(gun->needStageUp() ? 0 : 1);
    }
    // The level must reach the carrying level: at 10 required, a profession of level 9 is short
    // and one of level 10 is not. Both texts hold the same number and exactly one of them is
    // shown; with no profession it is the ordinary one.
    const bool levelShort = profession != nullptr && profession->level() < gun->carryingLevel();
    ShowPart(cantCarryingLevelText, levelShort);
    ShowPart(carryingLevelText, !levelShort);
    if (PropertyPanel* panel = propertyPanel.Get()) {
        panel->SetData(&gun->displayProperty());
    }

    // These shared pointers keep the parts alive while the grid is filled from the raw pointers
    // taken below, so they must stay in scope until then.
    const std::vector<std::shared_ptr<data::GunPartData>> held = arsenal::PartSlots(*gun, m_slotsReportedFor);
    std::vector<const data::GunPartData*> slots;
    for (const auto& part : held) {
        slots.push_back(part.get());
    }
    if (ui::GridLayoutGroup* grid = gunParts.Get()) {
        grid->SetData<GunPartTemplate>(
            &slots, [this](int, GunPartTemplate& row, const data::GunPartData* const& part) {
                // The tapped part may be null, which OnSelectedGunPart takes as an empty slot.
                row.SetPartData(part, false,
                                [this](const data::GunPartData* tapped) { OnSelectedGunPart(tapped); });
            });
    }

    const std::vector<std::int32_t>& usable = gun->canUseProfessions();
    if (ui::GridLayoutGroup* grid = enableProfsGroup.Get()) {
        grid->SetData<ui::ImageTextHolder>(
            &usable, [](int, ui::ImageTextHolder& holder, const std::int32_t& id) {
                const data::ProfessionData* user = GunScreenProfession(id);
                if (ui::Image* image = holder.image.Get(); image != nullptr && user != nullptr) {
                    image->SetSprite(user->icon(), true);
                }
            });
    }
}

void GunView::OnSelectGun(const data::GunData* gun) {
    KESTROW_PATCHABLE(GunView, OnSelectGun, gun);
    if (gun == nullptr) {
        return;
    }
    // Must run before gunUID changes, because it marks the gun that gunUID names at that moment:
    // the one being left.
    LastSelectedTagNotNew();
    gunUID = gun->uid();
    InvalidateNow();
}

void GunView::LastSelectedTagNotNew() {
    KESTROW_PATCHABLE(GunView, LastSelectedTagNotNew);
    // Only the Default tag becomes NotNew; a gun with another tag keeps it.
    if (const data::GunData* gun = Gun();
        gun != nullptr && gun->stateTag() == data::GoodsData::StateTag::Default) {
        gun->TagState(data::GoodsData::StateTag::NotNew);
    }
}

void GunView::OnSelectedGunPart(const data::GunPartData* part) {
    KESTROW_PATCHABLE(GunView, OnSelectedGunPart, part);
    // A filled slot opens the upgrade of that part, while an empty one opens the part screen for
    // the gun as a whole.
    if (part != nullptr) {
        OpenScreen(app::Modules::GunPartUpgrade,
                   framework::Body(GunPartUpgradeOpenData{gunUID, part->uid()}));
    } else {
        OpenScreen(app::Modules::GunPart, framework::Body(GunPartOpenData{gunUID}));
    }
}

void GunView::OnClickEquip() {
    KESTROW_PATCHABLE(GunView, OnClickEquip);
    const data::ProfessionData* profession = Profession();
    const data::GunData* gun = Gun();
    if (profession == nullptr || gun == nullptr) {
        return;
    }
    // Tested before CanEquipGun so that a level that is too low gets a toast naming the level
    // needed; a refusal by CanEquipGun ends without a message.
    if (profession->level() < gun->carryingLevel()) {
        const framework::FormatArg args[] = {gun->carryingLevel()};
        ShowScreenToast(context(), toast, "BUTTON_TIP_REQUIRE_HERO_LEVEL", true, args);
        return;
    }
    if (!profession->CanEquipGun(*gun)) {
        return;
    }
    auto* facade = context().registryOrNull();
    if (ProfessionProxy* professions = facade != nullptr ? facade->GetProxy<ProfessionProxy>() : nullptr) {
        // The slot comes from how the screen was opened, not from the gun. The view changes
        // nothing itself: it redraws when BUILD_CHANGED reaches the module.
        if (isPrimaryGun) {
            professions->ChangeBuildGunPrimary(professionID, gun->uid());
        } else {
            professions->ChangeBuildGunSecondary(professionID, gun->uid());
        }
    }
}

void GunView::OnClickDecompose() {
    KESTROW_PATCHABLE(GunView, OnClickDecompose);
    const data::GunData* gun = Gun();
    if (gun == nullptr) {
        return;
    }
    if (!gun->canDecompose()) {
        ShowScreenToast(context(), toast, "GUN_DECOMPSE_WARNING_OF_EQUIPED", true);
        return;
    }
    DecomposeMessageBox* box = decomposeMessageBox.Get();
    if (box == nullptr) {
        return;
    }
    // The confirmation names the gun shown now, even if another is picked meanwhile.
    box->SetData(*gun, [uid = gun->uid(), context = context()] {
        // Looked up and tested again at the confirm, since the gun may have been lost or equipped
        // while the box was open. The action holds the uid and a copy of the context rather than
        // the view.
        const data::GunData* confirmed = arsenal::OwnedGun(uid);
        GunProxy* guns = context.proxy<GunProxy>();
        if (confirmed != nullptr && confirmed->canDecompose() && guns != nullptr) {
            guns->Decompose(uid);
        }
    });
}

void GunView::OnClickUpgrade() {
    KESTROW_PATCHABLE(GunView, OnClickUpgrade);
    OpenAfterFade(app::Modules::GunUpgrade);
}

void GunView::OnClickStageUp() {
    KESTROW_PATCHABLE(GunView, OnClickStageUp);
    OpenAfterFade(app::Modules::GunStageUp);
}

void GunView::OpenAfterFade(std::string_view moduleId) {
    if (Gun() == nullptr) {
        return;
    }
    // The uid is taken at the press, so the next screen gets this gun even if gunUID changes
    // during the fade. The module id is copied into a string for the same wait, as a string_view
    // would not keep its text alive.
    const std::int64_t uid = gunUID;
    auto open = [this, id = std::string(moduleId), uid] { OpenScreen(id, framework::Body(uid)); };
    if (ui::FadeGroup* fade = fadeGroup.Get()) {
        fade->FadeOut(std::move(open));
    } else {
        open();
    }
}

void GunView::OpenScreen(std::string_view moduleId, framework::Body data) {
    // A set openModule takes the place of the facade; with neither present the request is dropped.
    if (openModule) {
        openModule(moduleId, std::move(data));
    } else if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(moduleId), std::move(data));
    }
}

// ---- GunModule ----

void GunModule::OnInit() {
    KESTROW_PATCHABLE(GunModule, OnInit);
    StackMediator::OnInit();
    if (GunView* view = innerView()) {
        // Lets the view close the screen from within a refresh without knowing its module.
        view->needCloseCallbck = [this] { Close(); };
    }
    eventObserver()->Register(names::Profession::BUILD_CHANGED,
                              framework::Callback<>::Bind<&GunModule::OnDataChanged>(this));
    // After a dismantling the shown uid may find no gun; the redraw then lets FixCurrentGun choose
    // another, or closes the screen if there is none.
    eventObserver()->Register(names::Gun::DECOMPOSE,
                              framework::Callback<>::Bind<&GunModule::OnDataChanged>(this));
    RegisterUIHandler("OnClickDecompose", [this](framework::UIArgs) { OnClickDecompose(); });
    RegisterUIHandler("OnClickUpgrade", [this](framework::UIArgs) { OnClickUpgrade(); });
    RegisterUIHandler("OnClickStageUp", [this](framework::UIArgs) { OnClickStageUp(); });
    RegisterUIHandler("OnClickEquip", [this](framework::UIArgs) { OnClickEquip(); });
}

void GunModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The pointer form of any_cast gives null for a body of another type instead of throwing. The
    // view then keeps its fields and is not redrawn.
    const auto* open = std::any_cast<OpenData>(&data);
    if (open == nullptr) {
        arsenal::Report("Gun opened without its open data");
        return;
    }
    // The three fields are set before ResetUI, which asks for the redraw that reads them.
    view->professionID = open->professionID;
    view->gunUID = open->gunUID;
    view->isPrimaryGun = open->isPrimary;
    view->ResetUI();
}

void GunModule::Close() {
    KESTROW_PATCHABLE(GunModule, Close);
    if (GunView* view = innerView()) {
        // Leaving the screen counts as having seen the gun, just as picking another one does. It
        // has to come before the base close and does nothing when the gun is already gone.
        view->LastSelectedTagNotNew();
    }
    StackMediator::Close();
}

// Saves the three fields that define the screen, and SetContext puts them back. Lists and texts
// are not saved, because a refresh rebuilds them.
framework::StackContextPtr GunModule::GetContext() {
    KESTROW_PATCHABLE(GunModule, GetContext);
    auto context = std::make_shared<GunViewContext>();
    if (GunView* view = innerView()) {
        context->gunUID = view->gunUID;
        context->professionID = view->professionID;
        context->isPrimaryGun = view->isPrimaryGun;
    }
    return context;
}

void GunModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(GunModule, SetContext, context);
    StackMediator::SetContext(context);
    // A context of another type gives null here and leaves the view as it is.
    const auto* saved = dynamic_cast<const GunViewContext*>(context.get());
    GunView* view = innerView();
    if (saved == nullptr || view == nullptr) {
        return;
    }
    view->gunUID = saved->gunUID;
    view->professionID = saved->professionID;
    view->isPrimaryGun = saved->isPrimaryGun;
    // If the saved gun was lost in the meantime, this refresh replaces it through FixCurrentGun.
    view->InvalidateNow();
}

// Both registered events end here. The handler carries no details of the change, so the whole view
// is redrawn from the current data.
void GunModule::OnDataChanged() {
    if (GunView* view = innerView()) {
        view->Invalidate();
    }
}

// This and the press handlers below only pass the press on; the checks on gun, profession and
// level are made in the view.
void GunModule::OnClickDecompose() {
    KESTROW_PATCHABLE(GunModule, OnClickDecompose);
    if (GunView* view = innerView()) {
        view->OnClickDecompose();
    }
}

void GunModule::OnClickUpgrade() {
    KESTROW_PATCHABLE(GunModule, OnClickUpgrade);
    if (GunView* view = innerView()) {
        view->OnClickUpgrade();
    }
}

void GunModule::OnClickStageUp() {
    KESTROW_PATCHABLE(GunModule, OnClickStageUp);
    if (GunView* view = innerView()) {
        view->OnClickStageUp();
    }
}

void GunModule::OnClickEquip() {
    KESTROW_PATCHABLE(GunModule, OnClickEquip);
    if (GunView* view = innerView()) {
        view->OnClickEquip();
    }
}

}  // namespace kestrow::hall
