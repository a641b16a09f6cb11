/*
 * Shows one gun with its part slots and the part kinds of the chosen tab, and sends the request
 * that installs a picked kind. GunPartModule passes the gun's uid from the open data to
 * GunPartView::SetContent, which resets tab and pick. Taps change just the stored type or fragment
 * id and ask for a redraw; OnRefresh then looks gun and pick up again and rebuilds the widgets
 * from them. Part update events lead to the same redraw. An install click first runs CheckOrToast,
 * whose false result is what allows OnClickInlay to use the view, pick and part without testing
 * them.
 */
#include "hall/arsenal/GunPartModule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "framework/text/Format.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/PartScreenHelpers.h"

namespace kestrow::hall {

using arsenal::ShowObject;

// ---- GunPartView ----

GunPartView::GunPartView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartView);
}

data::GunPartFragmentData* GunPartView::selected() const {
    KESTROW_PATCHABLE(GunPartView, selected);
    return arsenal::FindFragment(m_selectedFragmentID);
}

void GunPartView::SetContent(std::int64_t uid) {
    KESTROW_PATCHABLE(GunPartView, SetContent, uid);
    gunUID = uid;
    if (ui::MenuPanel* menu = menuHolder.Get()) {
        menu->SetOnSelect([this](int index) { OnClickMenu(index); });
        menu->Select(0);
    }
    // The type is set here directly, so the screen starts on the first type even when there is no
    // menu panel. With no types at all it is 0.
    const std::vector<const data::GunPartTypeData*> types = arsenal::PartTypes(context());
    selectedType = types.empty() ? 0 : types.front()->type();
    // Clears the pick left from an earlier opening, so a new gun starts without a preview.
    m_selectedFragmentID = 0;
    Invalidate();
}

void GunPartView::OnClickMenu(int index) {
    KESTROW_PATCHABLE(GunPartView, OnClickMenu, index);
    const std::vector<const data::GunPartTypeData*> types = arsenal::PartTypes(context());
    // The index counts in the order of PartTypes, the same list RefreshMenu builds the tabs from,
    // so both must keep using it. The negative test comes first, and cmp_greater_equal compares
    // the signed index with the unsigned size without converting it.
    if (index < 0 || std::cmp_greater_equal(index, types.size())) {
        return;
    }
    selectedType = types[static_cast<std::size_t>(index)]->type();
    InvalidateNow();
}

void GunPartView::OnSelectedFragment(const data::GunPartFragmentData& fragment) {
    KESTROW_PATCHABLE(GunPartView, OnSelectedFragment, fragment);
    m_selectedFragmentID = fragment.id();
    InvalidateNow();
}

void GunPartView::OnSelectedPart(const data::GunPartData* part) {
    KESTROW_PATCHABLE(GunPartView, OnSelectedPart, part);
    // SetSelectedParts passes on the raw pointer of a slot, which is null when the slot holds no
    // part; there is nothing to upgrade then.
    if (part == nullptr) {
        return;
    }
    arsenal::OpenPartScreen(context(), openModule, app::Modules::GunPartUpgrade,
                            framework::Body(GunPartUpgradeOpenData{gunUID, part->uid()}));
}

void GunPartView::OnRefresh() {
    const data::GunData* gun = arsenal::OwnedGun(gunUID);
    // The gun can disappear while the screen is open. The list of kinds is emptied and the module
    // asked to close, and nothing below runs, since the later steps need a live gun.
    if (gun == nullptr) {
        m_listedKinds.clear();
        if (needCloseCallback) {
            needCloseCallback();
        }
        return;
    }
    RefreshGun(*gun);
    RefreshMenu();
    RefreshParts();
    RefreshComposedPartProperty();
    SetSelectedParts(*gun);
    // RefreshComposedPartProperty returns early without a pick and leaves its widgets as they
    // were, so hiding the panel is what keeps the former preview out of sight.
    ShowObject(partPropertyPanelObj, selected() != nullptr);
}

void GunPartView::RefreshGun(const data::GunData& gun) {
    if (PropertyPanel* panel = gunProperty.Get()) {
        if (const data::GunPartFragmentData* picked = selected()) {
            // The span is kept in a member because the panel is handed its address; a local would
            // be gone once this method returns.
            m_installSpan = gun.GetPartInstallSpanData(picked->composedPart());
            panel->SetData(&m_installSpan);
        } else {
            panel->SetData(&gun.displayProperty());
        }
    }
    if (UIWeaponTransfer* model = weaponModel.Get()) {
        model->Show(gun.id(), gun.quality());
    }
}

void GunPartView::RefreshMenu() {
    ui::MenuPanel* menu = menuHolder.Get();
    if (menu == nullptr) {
        return;
    }
    menu->SetData(arsenal::PartTypes(context()),
                  [](int, ui::MenuPanelItem::Data& tab, const data::GunPartTypeData* const& type) {
                      // The number on the tab counts part kinds, not copies: a type named "Scope"
                      // with three listed kinds reads "Scope(3)", however many copies of each the
                      // player has.
                      const auto kinds = arsenal::FragmentsOfType(type->type(), true);
                      tab.title = framework::Format("{0}({1})", type->name(), kinds.size());
                      tab.icon = type->icon();
                  });
}

void GunPartView::RefreshParts() {
    const std::vector<data::GunPartFragmentData*> kinds = arsenal::FragmentsOfType(selectedType, true);
    // Rebuilt before the widget is tested, so listedKinds() matches the current tab even when no
    // list layout is attached.
    m_listedKinds.clear();
    for (const data::GunPartFragmentData* kind : kinds) {
        m_listedKinds.push_back(kind->id());
    }
    ShowObject(noPartsHint, kinds.empty());
    if (ui::ListLayoutGroup* list = composedPartsGroup.Get()) {
        list->SetData<GunPartTemplate>(kinds, [this](int, GunPartTemplate& row,
                                                     data::GunPartFragmentData* const& kind) {
            row.SetFragmentData(kind, kind->id() == m_selectedFragmentID,
                                [this](data::GunPartFragmentData& picked) { OnSelectedFragment(picked); });
        });
    }
}

void GunPartView::RefreshComposedPartProperty() {
    const data::GunPartFragmentData* picked = selected();
    if (picked == nullptr) {
        return;
    }
    const std::shared_ptr<data::GunPartData> preview = picked->composedPart();
    if (ui::GridLayoutGroup* grid = composedPartPropertyGroup.Get()) {
        grid->SetData<PropertyItem>(
            &preview->property().properties(),
            [](int, PropertyItem& row, const data::PropertyData& property) { row.SetData(property); });
    }
    if (GunPartSelectedItem* shown = item.Get()) {
        // The null action makes taps on the preview do nothing, while holding it still opens the
        // tip. The -1 shows the preview's own amount.
        shown->SetData(preview, false, nullptr, -1);
    }
}

void GunPartView::SetSelectedParts(const data::GunData& gun) {
    const std::vector<std::shared_ptr<data::GunPartData>> slots = arsenal::PartSlots(gun, m_slotsReportedFor);
    if (ui::GridLayoutGroup* grid = equipParts.Get()) {
        grid->SetData<GunPartTemplate>(
            &slots, [this](int, GunPartTemplate& row, const std::shared_ptr<data::GunPartData>& part) {
                row.SetPartData(part.get(), false,
                                [this](const data::GunPartData* tapped) { OnSelectedPart(tapped); });
            });
    }
}

// ---- GunPartModule ----

void GunPartModule::OnInit() {
    KESTROW_PATCHABLE(GunPartModule, OnInit);
    StackMediator::OnInit();
    // The event serves just as a signal to redraw; OnPartsChanged needs no data from it, because
    // OnRefresh looks everything up again by id.
    eventObserver()->Register(app::event::names::Gun::INFO_UPDATE_GUN_PART,
                              framework::Callback<>::Bind<&GunPartModule::OnPartsChanged>(this));
    RegisterUIHandler("OnClickInlay", [this](framework::UIArgs) { OnClickInlay(); });
}

void GunPartModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunPartView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // Set before SetContent asks for a redraw, because that redraw may find the gun no longer
    // owned and needs the callback to close the screen.
    view->needCloseCallback = [this] { Close(); };
    const auto* open = std::any_cast<OpenData>(&data);
    if (open == nullptr) {
        arsenal::Report("GunPart opened without its open data");
        return;
    }
    view->SetContent(open->gunUID);
}

void GunPartModule::OnPartsChanged() {
    if (GunPartView* view = innerView()) {
        view->Invalidate();
    }
}

// True means stop. That includes two cases without a toast: no view, and a gun that is no longer
// owned. The order matters, as the later checks dereference the pick and the gun that earlier ones
// found, and the first failure decides which message is shown.
bool GunPartModule::CheckOrToast() {
    KESTROW_PATCHABLE(GunPartModule, CheckOrToast);
    GunPartView* view = innerView();
    if (view == nullptr) {
        return true;
    }
    const auto fail = [this, view](std::string_view key) {
        ShowScreenToast(context(), view->toast, key, true);
        return true;
    };
    const data::IItemInventory* inventory = data::ItemInventory();
    // A missing inventory is treated like one without composed fragments and gives the same
    // message.
    if (inventory == nullptr || inventory->ComposedFragments()->empty()) {
        return fail("GUN_PART_SELECT_1");
    }
    // Other tabs may still have kinds when this one is empty, so the test above does not cover it.
    if (arsenal::FragmentsOfType(view->selectedType, true).empty()) {
        return fail("GUN_PART_SELECT_1");
    }
    const data::GunPartFragmentData* picked = view->selected();
    if (picked == nullptr) {
        return fail("GUN_PART_SELECT");
    }
    const data::GunData* gun = arsenal::OwnedGun(view->gunUID);
    if (gun == nullptr) {
        return true;  // the screen closes at its next redraw
    }
    if (gun->isPartSlotFull()) {
        return fail("GUN_PART_INSTALL_SLOT_FULL");
    }
    // Taken from the pick rather than from selectedType: changing the tab leaves the pick in
    // place, so the two can differ.
    const std::int32_t type = arsenal::FragmentPartType(*picked);
    const auto& installed = gun->parts();
    // A gun takes one part of a type. If it carries a live part of type 2, a pick of type 2 is
    // refused while one of type 3 goes on. The gun holds weak pointers, so expired entries are
    // skipped.
    if (std::any_of(installed.begin(), installed.end(), [type](const std::weak_ptr<data::GunPartData>& part) {
            const std::shared_ptr<data::GunPartData> live = part.lock();
            return live && live->type() == type;
        })) {
        return fail("GUN_PART_INSTALL_ERROR");
    }
    // The kind is owned, but no copy is free to install.
    if (picked->firstUnequipedComposedPart() == nullptr) {
        return fail("GUN_PART_ALL_INSTALLED");
    }
    return false;
}

void GunPartModule::OnClickInlay() {
    KESTROW_PATCHABLE(GunPartModule, OnClickInlay);
    if (CheckOrToast()) {
        return;
    }
    GunPartView* view = innerView();
    // Both dereferences rely on CheckOrToast having just found the view, the pick and a free copy.
    // Dropping or loosening a check there would let a null through here.
    const data::GunPartData* part = view->selected()->firstUnequipedComposedPart();
    if (GunProxy* guns = context().proxy<GunProxy>()) {
        // Sends the request and leaves the screen alone; the redraw comes through OnPartsChanged
        // when the part update event arrives.
        guns->GunPartInstallRequest(view->gunUID, part->uid());
    }
}

}  // namespace kestrow::hall
