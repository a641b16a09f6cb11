/*
 * Runs the screen where gun parts are composed from fragments and fragments are decomposed. The
 * data it is opened with sets a part type, a fragment kind and a mode in the view; each redraw
 * first repairs that selection, then fills the type menu, the grid of owned parts, the grid of
 * fragments and the detail panel from it. The mode flag isFragment tells which of the two grids
 * the selection belongs to. Button clicks, those of the two boxes included, reach handlers
 * registered by the module, which check the player's stock and send requests through GunProxy. The
 * replies show what was gained and invalidate the view, so the screen is redrawn from the current
 * data.
 */
#include "hall/arsenal/GunPartComposeModule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Gun.pb.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/goods/RewardPayloads.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/PartScreenHelpers.h"

namespace kestrow::hall {
namespace {

using arsenal::ShowObject;
using arsenal::ShowPart;

// Without an own account the experience reads as 0, so the total on the screen still gets a text.
std::int64_t ComposeScreenGunPartExp() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->data().gunPartExp() : 0;
}

// The first fragment whose part the player owns, of any type, or null.
data::GunPartFragmentData* FirstComposedFragment() {
    const data::IItemInventory* inventory = data::ItemInventory();
    if (inventory == nullptr) {
        return nullptr;
    }
    // The result is held in a local while its first entry is read; the returned pointer is to the
    // fragment itself and may be null, so callers check it.
    const data::IItemInventory::Fragments composed = inventory->ComposedFragments();
    return composed->empty() ? nullptr : composed->front();
}

// Puts a count behind a localized label: a label text of "Owned" and a count of 12 give "Owned:
// 12".
std::string ComposeScreenCountText(std::string_view key, std::int64_t count) {
    return framework::Format("{0}: {1}", app::LT::GetText(key), count);
}

}  // namespace

// ---- GunPartComposePanel ----

void GunPartComposePanel::SetContent(const data::GunPartFragmentData* fragmentData, bool isFragment) {
    // Draws the given fragment or, for null, the first composed one. Only when that is missing too
    // does the panel go to its empty state, so a null argument alone does not blank it.
    KESTROW_PATCHABLE(GunPartComposePanel, SetContent, fragmentData, isFragment);
    const data::GunPartFragmentData* shown = fragmentData != nullptr ? fragmentData : FirstComposedFragment();
    if (shown == nullptr) {
        // Nothing to show: no mark stands for a fragment that is not there.
        engine::ui::SetText(commonName, std::string());
        for (const auto* mark : {&canCompose, &cantCompose, &composed}) {
            ShowObject(*mark, false);
        }
        // The hint stands in for the list of carrying guns, which is emptied just below so that
        // rows of an earlier fragment do not stay beside it.
        ShowObject(noHint, true);
        const std::vector<const data::GunData*> none;
        if (ui::GridLayoutGroup* grid = equipGunsGroup.Get()) {
            grid->SetData<GunPartEquipGunItem>(&none,
                                               [](int, GunPartEquipGunItem&, const data::GunData* const&) {});
        }
        return;
    }
    SetFragmentData(*shown, isFragment);
    SetFragmentProperty(*shown);
    SetEquipGunsParts(*shown);
}

// Fills the marks, icon and number labels by the state of the fragment. A kind not yet composed
// shows its fragment icon and cost; a composed one shows a count whose meaning depends on
// isFragment.
void GunPartComposePanel::SetFragmentData(const data::GunPartFragmentData& fragment, bool isFragment) {
    const bool isComposed = fragment.isComposed();
    const bool composable = fragment.canCompose();
    engine::ui::SetText(commonName, fragment.name());
    ShowObject(canCompose, composable);
    // The negative mark needs both conditions: a part already composed may also fail canCompose,
    // and it must not be shown as one that cannot be made.
    ShowObject(cantCompose, !isComposed && !composable);
    ShowObject(composed, isComposed);
    if (ui::Image* image = icon.Get()) {
        const auto& row = fragment.tableGunPart();
        // A composed kind is pictured as the finished part, but only if its table row exists;
        // otherwise the fragment's own icon is used, so the row is never read when absent.
        image->SetSprite(isComposed && row ? row->icon : fragment.icon(), true);
    }
    ShowPart(fragmentIcon, !isComposed);
    ShowPart(costNum, !isComposed);
    ShowPart(count, isComposed);
    engine::ui::SetText(costNum,
                        ComposeScreenCountText("GUN_PART_FRAGMENT_USED", fragment.costFragmentNumber()));
    if (!isComposed) {
        engine::ui::SetText(count, ComposeScreenCountText("GUN_PART_REFORM_NUMBER", fragment.amount()));
    } else if (isFragment) {
        // The same composed kind can be picked from either grid. Picked as a fragment it counts
        // the extra fragments; picked as a part, in the branch below, it counts the copies not
        // fitted to a gun.
        engine::ui::SetText(count,
                            ComposeScreenCountText("GUN_PART_FRAGMENT_NUMBER", fragment.extraAmount()));
    } else {
        engine::ui::SetText(
            count, ComposeScreenCountText("GUN_PART_REFORM_NUMBER", fragment.UnequipedComposedPartCount()));
    }
    const GunProxy* guns = framework::ContextOf(*this).proxy<GunProxy>();
    // The order of the tests matters: the table row is checked before its id is read. A composed
    // part carried by no gun still gets the hint, as does a kind without a table row.
    const bool carried = isComposed && guns != nullptr && fragment.tableGunPart() &&
                         !guns->GetAllGunsInlayPart(fragment.tableGunPart()->id).empty();
    ShowObject(noHint, !isComposed || !carried);
}

void GunPartComposePanel::SetFragmentProperty(const data::GunPartFragmentData& fragment) {
    if (ui::GridLayoutGroup* grid = propertyGroup.Get()) {
        grid->SetData<PropertyItem>(
            &fragment.propertySpan().spans(),
            [](int, PropertyItem& row, const data::PropertySpanData& span) { row.SetData(span); });
    }
}

// Lists the guns that carry this part. Without the proxy or a table row the list is empty, and the
// grid is still set so that old rows go away.
void GunPartComposePanel::SetEquipGunsParts(const data::GunPartFragmentData& fragment) {
    const GunProxy* guns = framework::ContextOf(*this).proxy<GunProxy>();
    const std::vector<const data::GunData*> carriers =
        guns != nullptr && fragment.tableGunPart() ? guns->GetAllGunsInlayPart(fragment.tableGunPart()->id)
                                                   : std::vector<const data::GunData*>();
    const std::shared_ptr<const data::GunPartData> part = fragment.composedPart();
    if (ui::GridLayoutGroup* grid = equipGunsGroup.Get()) {
        grid->SetData<GunPartEquipGunItem>(
            &carriers, [this, &part](int, GunPartEquipGunItem& row, const data::GunData* const& gun) {
                // A tapped row goes through OnClickEquipGunItem, which reads onClickEquipGun at
                // the time of the tap, so a handler replaced after the rows were filled is the one
                // that runs.
                row.SetData(*gun, part, [this](const data::GunData& tapped, const data::GunPartData& kind) {
                    OnClickEquipGunItem(tapped, kind);
                });
            });
    }
}

void GunPartComposePanel::OnClickEquipGunItem(const data::GunData& gun, const data::GunPartData& partData) {
    KESTROW_PATCHABLE(GunPartComposePanel, OnClickEquipGunItem, gun, partData);
    // With no handler set, a tap does nothing.
    if (onClickEquipGun) {
        onClickEquipGun(gun, partData);
    }
}

// ---- GunPartComposeView ----

GunPartComposeView::GunPartComposeView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartComposeView);
}

// Looks the fragment up by id on each call, since only the id is kept. The result is null when
// nothing is selected or the id is no longer found, so every caller has to test it.
data::GunPartFragmentData* GunPartComposeView::selected() const {
    KESTROW_PATCHABLE(GunPartComposeView, selected);
    return arsenal::FindFragment(m_selectedID);
}

// The upper bound for the count in the decompose box: the amount owned now, never below 0, and 0
// without a selection. It is computed anew on each call, so it follows the stock while the box is
// open.
std::int64_t GunPartComposeView::boxDecomposeMaxCount() const {
    KESTROW_PATCHABLE(GunPartComposeView, boxDecomposeMaxCount);
    const data::GunPartFragmentData* fragment = selected();
    return fragment != nullptr ? std::max<std::int64_t>(fragment->amount(), 0) : 0;
}

// Takes over the type, kind and mode to show. An unknown itemID, such as 0, falls back to the
// first composed fragment, which can be of any type; if it is not in the lists of the given type,
// FixSelected replaces it on the next redraw.
void GunPartComposeView::SetContent(std::int32_t type, std::int32_t itemID, bool fragment) {
    KESTROW_PATCHABLE(GunPartComposeView, SetContent, type, itemID, fragment);
    typeID = type;
    id = itemID;
    isFragment = fragment;
    const data::GunPartFragmentData* chosen = arsenal::FindFragment(itemID);
    if (chosen == nullptr) {
        chosen = FirstComposedFragment();
    }
    m_selectedID = chosen != nullptr ? chosen->id() : 0;
    if (ui::MenuPanel* menu = instantiate.Get()) {
        // The menu's handler is set here and not in RefreshMenu, so this method has to run before
        // tabs can answer clicks.
        menu->SetOnSelect([this](int index) { OnClickMenu(index); });
    }
    Invalidate();
}

// Switches the part type only. The selected id is left as it was, and the redraw lets FixSelected
// move it to a fragment of the new type.
void GunPartComposeView::OnClickMenu(int index) {
    KESTROW_PATCHABLE(GunPartComposeView, OnClickMenu, index);
    const std::vector<const data::GunPartTypeData*> types = arsenal::PartTypes(context());
    if (index < 0 || std::cmp_greater_equal(index, types.size())) {
        return;
    }
    // The index is a position in PartTypes, the same list RefreshMenu fills the tabs from; the two
    // must keep the same order or a tab would open another type.
    typeID = types[static_cast<std::size_t>(index)]->type();
    InvalidateNow();
}

// The id and the mode change together, because the same id can stand in both grids and only the
// mode tells which row is meant.
void GunPartComposeView::OnSelectedFragment(const data::GunPartFragmentData& data, bool fragment) {
    KESTROW_PATCHABLE(GunPartComposeView, OnSelectedFragment, data, fragment);
    m_selectedID = data.id();
    isFragment = fragment;
    InvalidateNow();
}

// A box is an event item of its own and would keep its buttons' clicks: they go on to this view,
// whose module answers them.
void GunPartComposeView::ForwardClicks(app::EventHandleItem& box) {
    box.onClickEvent =
        framework::Callback<const std::string&>([this](const std::string& name) { OnEvent(name, {}); });
}

// Shows or hides the box for one kind of fragment. The count is read from boxDecomposeCount on
// showing, so a caller that wants a fresh start must reset it first, as OnClickExchange does.
void GunPartComposeView::ShowDecomposeBox(bool shown) {
    KESTROW_PATCHABLE(GunPartComposeView, ShowDecomposeBox, shown);
    if (MessageBoxDecompose* box = boxDecompose.Get()) {
        box->gameObject().SetActive(shown);
        if (shown) {
            // Clicks are wired before the box is filled and again on each showing, so a box that
            // is shown always reports to this view.
            ForwardClicks(*box);
            box->SetData(boxDecomposeCount);
        }
    }
}

void GunPartComposeView::ShowDecomposeAllBox(bool shown) {
    KESTROW_PATCHABLE(GunPartComposeView, ShowDecomposeAllBox, shown);
    if (MessageBoxDecomposeAll* box = decomposeAll.Get()) {
        box->gameObject().SetActive(shown);
        if (shown) {
            ForwardClicks(*box);
            box->SetData();
        }
    }
}

// Keeps the selection valid for the current type and mode, and otherwise picks a new one: the
// first owned part, or the first fragment when no part of the type is owned. With fragments 11 and
// 12 and only 12 composed, a stale id 40 becomes 12 in part mode; with neither composed it becomes
// 11 in fragment mode. With no fragments at all the id is 0.
void GunPartComposeView::FixSelected() {
    const std::vector<data::GunPartFragmentData*> owned = arsenal::FragmentsOfType(typeID, true);
    const std::vector<data::GunPartFragmentData*> all = arsenal::FragmentsOfType(typeID, false);
    const auto holds = [this](const std::vector<data::GunPartFragmentData*>& list) {
        return std::any_of(list.begin(), list.end(),
                           [this](const data::GunPartFragmentData* f) { return f->id() == m_selectedID; });
    };
    // The list searched depends on the mode: a fragment that is not composed is a valid choice in
    // fragment mode but not in part mode.
    if (m_selectedID != 0 && (isFragment ? holds(all) : holds(owned))) {
        return;
    }
    isFragment = owned.empty();
    const std::vector<data::GunPartFragmentData*>& from = owned.empty() ? all : owned;
    m_selectedID = from.empty() ? 0 : from.front()->id();
}

void GunPartComposeView::OnRefresh() {
    // Has to come first: both grids, the panel and the buttons below read the id and the mode it
    // may change.
    FixSelected();
    RefreshMenu();
    RefreshParts();
    RefreshFrements();
    const data::GunPartFragmentData* fragment = selected();
    if (GunPartComposePanel* panel = composePanel.Get()) {
        // A gun carrying the part opens the upgrade screen on its installed copy.
        panel->onClickEquipGun = [this](const data::GunData& gun, const data::GunPartData& kind) {
            const GunProxy* guns = context().proxy<GunProxy>();
            // The panel knows only the kind of part, while the upgrade screen needs the uid of the
            // copy fitted to this gun. If the part was taken off meanwhile, no copy is found and
            // no screen opens.
            if (const data::GunPartData* installed =
                    guns != nullptr ? guns->GetRealEquipPart(gun.uid(), kind.id()) : nullptr) {
                arsenal::OpenPartScreen(context(), openModule, app::Modules::GunPartUpgrade,
                                        framework::Body(GunPartUpgradeOpenData{gun.uid(), installed->uid()}));
            }
        };
        panel->SetContent(fragment, isFragment);
    }
    RefrshOther();
    if (CostItemGroup* group = cost.Get(); group != nullptr && fragment != nullptr) {
        group->SetData(&fragment->collection());
    }
}

void GunPartComposeView::RefreshMenu() {
    ui::MenuPanel* menu = instantiate.Get();
    if (menu == nullptr) {
        return;
    }
    const std::vector<const data::GunPartTypeData*> types = arsenal::PartTypes(context());
    menu->SetData(types, [](int, ui::MenuPanelItem::Data& tab, const data::GunPartTypeData* const& type) {
        tab.title = type->name();
        tab.icon = type->icon();
    });
    const auto at = std::find_if(types.begin(), types.end(), [this](const data::GunPartTypeData* type) {
        return type->type() == typeID;
    });
    // A type that is not in the list leaves the menu's selection alone instead of selecting a
    // position past the end.
    if (at != types.end()) {
        menu->Select(static_cast<int>(at - types.begin()));
    }
}

void GunPartComposeView::RefreshParts() {
    const std::vector<data::GunPartFragmentData*> owned = arsenal::FragmentsOfType(typeID, true);
    if (ui::GridLayoutGroup* grid = partsGroup.Get()) {
        grid->SetData<GunPartItem>(
            &owned, [this](int, GunPartItem& row, data::GunPartFragmentData* const& kind) {
                const std::int32_t kindID = kind->id();
                // The row is marked only in part mode, so that a kind present in both grids is not
                // highlighted twice.
                row.SetData(
                    kind->composedPart(), !isFragment && kindID == m_selectedID,
                    [this, kindID](const data::GunPartData&) {
                        // The callback keeps the id and not the pointer, and looks the fragment up
                        // again on the tap; one that has gone meanwhile is ignored.
                        if (const data::GunPartFragmentData* picked = arsenal::FindFragment(kindID)) {
                            OnSelectedFragment(*picked, false);
                        }
                    },
                    kind->UnequipedComposedPartCount());
            });
    }
}

// Lists every fragment kind of the type, composed or not, and marks the selected one only in
// fragment mode, the counterpart of the test in RefreshParts.
void GunPartComposeView::RefreshFrements() {
    const std::vector<data::GunPartFragmentData*> all = arsenal::FragmentsOfType(typeID, false);
    if (ui::GridLayoutGroup* grid = fragmentGroup.Get()) {
        grid->SetData<GunFragmentItem>(
            &all, [this](int, GunFragmentItem& row, data::GunPartFragmentData* const& f) {
                row.SetData(f, isFragment && f->id() == m_selectedID,
                            [this](data::GunPartFragmentData& picked) { OnSelectedFragment(picked, true); });
            });
    }
}

void GunPartComposeView::RefrshOther() {
    const data::GunPartFragmentData* fragment = selected();
    // Decomposing a chosen number is offered in fragment mode only.
    ShowObject(exchangeButton, isFragment);
    ShowObject(composed, fragment != nullptr && fragment->isComposed());
    engine::ui::SetText(totalExpCount, std::to_string(ComposeScreenGunPartExp()));
    // Each redraw closes both boxes, so anything that invalidates the view also ends a decompose
    // dialog in progress. The box for all fragments relies on this to close after a successful
    // reply.
    ShowDecomposeBox(false);
    ShowDecomposeAllBox(false);
    if (engine::ui::RectTransform* rect = verticalTrans.Get()) {
        // The layout is rebuilt last, once the texts and the visibility that decide its size are
        // set.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// ---- GunPartComposeModule ----

void GunPartComposeModule::OnInit() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnInit);
    StackMediator::OnInit();
    namespace names = app::event::names;
    // The body carries a pointer to the reply and not a copy, so OnComposed must cast to exactly
    // that const pointer type; any other type makes the cast give null and no reward is shown.
    eventObserver()->RegisterT<message::GunPartComposeReply>(
        names::Gun::GUN_PART_COMPOSE_SUCCESS,
        framework::Callback<const message::GunPartComposeReply&>(
            [this](const message::GunPartComposeReply& reply) { OnComposed(framework::Body(&reply)); }));
    eventObserver()->RegisterT<message::GunPartFragmentDecomposeReply>(
        names::Gun::PART_FRAGMENT_DECOMPOSE,
        framework::Callback<const message::GunPartFragmentDecomposeReply&>(
            [this](const message::GunPartFragmentDecomposeReply& reply) {
                OnDecomposed(framework::Body(&reply));
            }));
    // Handlers are found by these strings, and ForwardClicks passes a box's button names on
    // unchanged, so a name changed here must change at its button too.
    RegisterUIHandler("OnClickCompose", [this](framework::UIArgs) { OnClickCompose(); });
    RegisterUIHandler("OnClickExchange", [this](framework::UIArgs) { OnClickExchange(); });
    RegisterUIHandler("OnClickMessageBoxAdd", [this](framework::UIArgs) { OnClickMessageBoxAdd(); });
    RegisterUIHandler("OnClickMessageBoxRemove", [this](framework::UIArgs) { OnClickMessageBoxRemove(); });
    RegisterUIHandler("OnClickMessageBoxMax", [this](framework::UIArgs) { OnClickMessageBoxMax(); });
    RegisterUIHandler("OnClickMessageBoxSure", [this](framework::UIArgs) { OnClickMessageBoxSure(); });
    RegisterUIHandler("OnClickMessageBoxCancal", [this](framework::UIArgs) { OnClickMessageBoxCancal(); });
    RegisterUIHandler("OnClickAddFragmentExp", [this](framework::UIArgs) { OnClickAddFragmentExp(); });
    RegisterUIHandler("OnClickMessageAllSure", [this](framework::UIArgs) { OnClickMessageAllSure(); });
    RegisterUIHandler("OnClickMessageAllCancel", [this](framework::UIArgs) { OnClickMessageAllCancel(); });
    RegisterUIHandler("OnClickMessageAllClose", [this](framework::UIArgs) { OnClickMessageAllClose(); });
}

void GunPartComposeModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    GunPartComposeView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The cast succeeds only for a body holding exactly OpenData; an empty body or another type
    // goes on to the defaults below.
    if (const auto* open = std::any_cast<OpenData>(&data)) {
        view->SetContent(open->typeID, open->id, open->isFragment);
        return;
    }
    // Opened from a part: the first owned part's kind; without parts, the first part type.
    const data::IGunStore* store = data::GunStore();
    const std::vector<const data::GunPartData*> parts =
        store != nullptr ? store->GetAllParts() : std::vector<const data::GunPartData*>();
    if (!parts.empty()) {
        const data::GunPartData& first = *parts.front();
        // A part without a table row gives the id 0, which SetContent answers with its own
        // fallback.
        const std::int32_t fragmentID = first.table() ? first.table()->costFragmentID : 0;
        view->SetContent(first.type(), fragmentID, false);
        return;
    }
    const std::vector<const data::GunPartTypeData*> types = arsenal::PartTypes(context());
    // With no part types either, the type is 0 and the screen opens without a kind chosen by the
    // caller.
    view->SetContent(types.empty() ? 0 : types.front()->type(), 0, false);
}

void GunPartComposeModule::OnComposed(const framework::Body& body) {
    const auto* reply = std::any_cast<const message::GunPartComposeReply*>(&body);
    // The reward is shown only while this screen is active and the reply is there. The second null
    // test is for the pointer inside the body, the first for the cast itself.
    if (IsActive() && reply != nullptr && *reply != nullptr) {
        data::GoodsDataCollection gains;
        gains.SetData((*reply)->gains());
        data::RewardDialog::ShowReward(context(), std::move(gains));
    }
    // Done even when the screen is not active, because the composed part has changed the data it
    // draws.
    Invalidate();
}

// Answers the reply to both kinds of decompose request. The box for one kind is closed before the
// reward appears; the redraw asked for at the end closes the other.
void GunPartComposeModule::OnDecomposed(const framework::Body& body) {
    const auto* reply = std::any_cast<const message::GunPartFragmentDecomposeReply*>(&body);
    if (IsActive()) {
        if (GunPartComposeView* view = innerView()) {
            view->ShowDecomposeBox(false);
        }
        if (reply != nullptr && *reply != nullptr) {
            data::GoodsDataCollection gains;
            gains.SetData((*reply)->gains());
            data::RewardDialog::ShowReward(context(), std::move(gains));
        }
    }
    Invalidate();
}

// Checks in turn that the kind is not composed yet, that there are enough fragments and that the
// other costs are covered, and sends the request only then. The first check that fails decides the
// toast, so a player short of both fragments and materials is told about the fragments.
void GunPartComposeModule::OnClickCompose() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickCompose);
    GunPartComposeView* view = innerView();
    const data::GunPartFragmentData* fragment = view != nullptr ? view->selected() : nullptr;
    if (fragment == nullptr || !fragment->tableGunPart()) {
        return;
    }
    if (fragment->isComposed()) {
        ShowScreenToast(context(), toast, "GUN_PART_REFORM_DONE", true);
        return;
    }
    // Having exactly the cost is enough: with a cost of 30, an amount of 30 passes and 29 gives
    // the toast.
    if (fragment->amount() < fragment->costFragmentNumber()) {
        ShowScreenToast(context(), toast, "GUN_PART_FRAGMENT_LESS", true);
        return;
    }
    if (!fragment->collection().isEnough()) {
        // The toast names the missing item, so the name is fetched only after isEnough has failed.
        const std::string name = fragment->collection().notEnoughName();
        const framework::FormatArg args[] = {name};
        ShowScreenToast(context(), toast, "TOAST_DEVELOP_LACK_OF", true, args);
        return;
    }
    if (GunProxy* guns = context().proxy<GunProxy>()) {
        guns->GunPartComposeRequest(fragment->tableGunPart()->id);
    }
}

// Writes the view's count into the box without showing or hiding it; the three buttons that change
// the count end here.
void GunPartComposeModule::ShowBoxCount() {
    GunPartComposeView* view = innerView();
    if (MessageBoxDecompose* box = view != nullptr ? view->boxDecompose.Get() : nullptr) {
        box->SetData(view->boxDecomposeCount);
    }
}

void GunPartComposeModule::OnClickExchange() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickExchange);
    if (GunPartComposeView* view = innerView()) {
        // The count is reset before the box is shown, since ShowDecomposeBox fills the box from
        // it; otherwise it would open with the number from last time.
        view->boxDecomposeCount = 0;
        view->ShowDecomposeBox(true);
    }
}

void GunPartComposeModule::OnClickMessageBoxAdd() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageBoxAdd);
    GunPartComposeView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // With 3 fragments owned, three presses reach 3 and a fourth leaves the count there and shows
    // a toast with the bound 3. With none owned the first press already gives the toast.
    const std::int64_t bound = view->boxDecomposeMaxCount();
    if (view->boxDecomposeCount < bound) {
        ++view->boxDecomposeCount;
    } else {
        const framework::FormatArg args[] = {bound};
        ShowScreenToast(context(), toast, "GUN_PART_FRAGMENT_GRADE", true, args);
    }
    ShowBoxCount();
}

void GunPartComposeModule::OnClickMessageBoxRemove() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageBoxRemove);
    // The count stops at 0, so it never turns negative.
    if (GunPartComposeView* view = innerView(); view != nullptr && view->boxDecomposeCount > 0) {
        --view->boxDecomposeCount;
    }
    ShowBoxCount();
}

void GunPartComposeModule::OnClickMessageBoxMax() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageBoxMax);
    if (GunPartComposeView* view = innerView()) {
        view->boxDecomposeCount = view->boxDecomposeMaxCount();
    }
    ShowBoxCount();
}

void GunPartComposeModule::OnClickMessageBoxSure() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageBoxSure);
    GunPartComposeView* view = innerView();
    const data::GunPartFragmentData* fragment = view != nullptr ? view->selected() : nullptr;
    // The view needs no null test of its own here: a null view gives a null fragment, and the
    // first condition then returns before the view is read.
    if (fragment == nullptr || view->boxDecomposeCount <= 0) {
        return;
    }
    // A count chosen before the fragments dwindled is held to what is owned now.
    const std::int64_t count = std::min<std::int64_t>(view->boxDecomposeCount, view->boxDecomposeMaxCount());
    // With 5 chosen and 2 left the request is for 2; with none left nothing is sent. The box stays
    // open until the reply arrives and OnDecomposed closes it.
    if (GunProxy* guns = context().proxy<GunProxy>(); guns != nullptr && count > 0) {
        guns->GunPartFragmentDecomposeRequest(false, fragment->id(), count);
    }
}

void GunPartComposeModule::OnClickMessageBoxCancal() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageBoxCancal);
    if (GunPartComposeView* view = innerView()) {
        view->ShowDecomposeBox(false);
    }
}

void GunPartComposeModule::OnClickAddFragmentExp() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickAddFragmentExp);
    if (GunPartComposeView* view = innerView()) {
        view->ShowDecomposeAllBox(true);
    }
}

void GunPartComposeModule::OnClickMessageAllSure() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageAllSure);
    // With no extra fragments there is nothing to decompose, so no request goes out and the box
    // stays as it is.
    if (arsenal::ExtraFragments().empty()) {
        return;
    }
    if (GunProxy* guns = context().proxy<GunProxy>()) {
        // The flag true asks for all extra fragments at once, so no kind or count is given and
        // both are 0.
        guns->GunPartFragmentDecomposeRequest(true, 0, 0);
    }
}

void GunPartComposeModule::OnClickMessageAllCancel() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageAllCancel);
    if (GunPartComposeView* view = innerView()) {
        view->ShowDecomposeAllBox(false);
    }
}

// Closing the box is the same as cancelling it; sharing the handler keeps the two buttons alike.
void GunPartComposeModule::OnClickMessageAllClose() {
    KESTROW_PATCHABLE(GunPartComposeModule, OnClickMessageAllClose);
    OnClickMessageAllCancel();
}

}  // namespace kestrow::hall
