/*
 * Shows one profession at a time, chosen by the id that arrives in the Body of the open call. The
 * module takes the id out, gives it to the view with SetContent and then calls ResetUI, which
 * redraws and starts the avatar. The view keeps the id and looks the profession up in the store
 * when it draws. OnRefresh copies the name, and TryGetFieldPathValue hands that copy to the texts.
 */
#include "hall/arsenal/ProfessionNewModule.h"

#include <fmt/format.h>

#include "data/arsenal/ArsenalServices.h"
#include "data/profession/ProfessionData.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/shell/PropertyPanels.h"

namespace kestrow::hall {

void ProfessionNewView::SetContent(std::int32_t id) {
    KESTROW_PATCHABLE(ProfessionNewView, SetContent, id);
    m_profID = id;
}

std::int32_t ProfessionNewView::profID() const {
    KESTROW_PATCHABLE(ProfessionNewView, profID);
    return m_profID;
}

const std::string& ProfessionNewView::professionType() const {
    KESTROW_PATCHABLE(ProfessionNewView, professionType);
    return m_professionType;
}

std::optional<app::PathValue> ProfessionNewView::TryGetFieldPathValue(std::string_view path) const {
    KESTROW_PATCHABLE(ProfessionNewView, TryGetFieldPathValue, path);
    if (path == "professionType") {
        return app::PathValue{app::PathValue::Kind::String, m_professionType};
    }
    return std::nullopt;
}

const data::ProfessionData* ProfessionNewView::prof() const {
    KESTROW_PATCHABLE(ProfessionNewView, prof);
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr ? store->GetData(m_profID) : nullptr;
}

void ProfessionNewView::ResetUI() {
    KESTROW_PATCHABLE(ProfessionNewView, ResetUI);
    // Comes before the model test, so that the rest of the view is redrawn even without an avatar
    // model.
    InvalidateNow();
    ui::UIModel* model = avatarModel.Get();
    if (model == nullptr) {
        return;
    }
    const ShownGun gun = ShownGunOf(prof());
    // The callback may run after the model has gone, so it captures a handle and asks it again
    // instead of keeping the raw pointer.
    engine::Handle<ui::UIModel> shown(model);
    model->ShowAvatar(m_profID, gun.id, gun.quality, [shown] {
        if (ui::UIModel* live = shown.Get()) {
            live->PlayAvatarUpgrade();
        }
    });
}

void ProfessionNewView::OnRefresh() {
    gameObject().SetName(fmt::format("profession_new_view{}", m_profID));
    const data::ProfessionData* profession = prof();
    if (profession == nullptr) {
        arsenal::Report("ProfessionNew: no profession {0}", static_cast<std::int32_t>(m_profID));
        // Returns before anything but the object's name is changed: the type name, icon and
        // properties stay those of the profession drawn before.
        return;
    }
    m_professionType = profession->name();
    if (ui::Image* icon = typeIcon.Get()) {
        icon->SetSprite(profession->icon(), false);
    }
    if (ui::GridLayoutGroup* grid = propertyGroup.Get()) {
        grid->SetData<PropertyItem>(
            &profession->displayPropertySpan().spans(),
            [](int, PropertyItem& item, const data::PropertySpanData& span) { item.SetData(span); });
    }
}

void ProfessionNewModule::OnInit() {
    KESTROW_PATCHABLE(ProfessionNewModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickConfirm", [this](framework::UIArgs) { OnClickConfirm(); });
}

void ProfessionNewModule::Open(const framework::Body& data) {
    KESTROW_PATCHABLE(ProfessionNewModule, Open, data);
    // When the screen already shows, the base Open is skipped and the content is swapped in place.
    if (!IsActive()) {
        StackMediator::Open(data);
        return;
    }
    ShowProfession(data);
}

void ProfessionNewModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    ShowProfession(data);
}

void ProfessionNewModule::ShowProfession(const framework::Body& data) {
    ProfessionNewView* view = innerView();
    // any_cast matches the exact type: an empty Body, or one that holds an int64, gives null and
    // ends in the report below.
    const auto* id = std::any_cast<std::int32_t>(&data);
    if (view == nullptr) {
        return;
    }
    if (id == nullptr) {
        arsenal::Report("ProfessionNew opened without a profession id");
        return;
    }
    // The id goes in first, because ResetUI reads it for both the redraw and the avatar.
    view->SetContent(*id);
    view->ResetUI();
}

void ProfessionNewModule::OnClickConfirm() {
    KESTROW_PATCHABLE(ProfessionNewModule, OnClickConfirm);
    Close();
}

}  // namespace kestrow::hall
