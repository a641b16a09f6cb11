/*
 * Fills and switches the tabs of an inventory screen and opens another module when a listed thing
 * is pressed. StorageModule turns open data or a saved context into a tab and a scroll position,
 * then calls SetContent and ResetUI on the view, in that order. StorageView keeps the chosen tab
 * in contentType and the shown one in m_lastContentType; OnRefresh compares the two and swaps
 * panels through ShowPanel. The panels filled here rebuild their rows in Fill from a proxy or the
 * inventory, and a pressed row calls back into its panel, which passes the id or uid on through
 * ShowStorageTarget.
 */
#include "hall/arsenal/StorageModule.h"

#include <algorithm>
#include <string>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunPartData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/arsenal/SundryModule.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::FillFilterBox;
using arsenal::ScrollOf;
using arsenal::ShowObject;
using ContentType = StorageView::ContentType;

// Without a registry in the context the request is dropped, so the press has no effect.
void ShowStorageTarget(const framework::Context& context, std::string_view id, const framework::Body& data) {
    if (auto* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(id), data);
    }
}

}  // namespace

// ---- MaterialAndSundryItem ----

MaterialAndSundryItem::MaterialAndSundryItem() {
    RegisterHandlers<MaterialAndSundryItem>({{"OnClickItem", &MaterialAndSundryItem::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(MaterialAndSundryItem);
}

// Binds the row to one goods object in place of an earlier one. Goods, callback and tag are set
// before the null check, so a row given null holds no old goods and its press does nothing. After
// the move only m_data may be read.
void MaterialAndSundryItem::SetData(data::GoodsPtr goods, bool isSelected, OnClickGoods onClickCbk) {
    KESTROW_PATCHABLE(MaterialAndSundryItem, SetData, goods, isSelected, onClickCbk);
    m_data = std::move(goods);
    m_onClick = std::move(onClickCbk);
    ShowObject(selectedTag, isSelected);
    if (m_data == nullptr) {
        return;
    }
    engine::ui::SetText(itemName, m_data->name());
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(m_data->image(), true);
    }
    if (ui::Image* bg = iconBg.Get()) {
        // Items and chips each bring their own iconBg, so the concrete type has to be found by a
        // cast first.
        std::string sprite;
        if (const auto* item = dynamic_cast<const data::ItemData*>(m_data.get())) {
            sprite = item->iconBg();
        } else if (const auto* chip = dynamic_cast<const data::AccessoryData*>(m_data.get())) {
            sprite = chip->iconBg();
        }
        bg->SetSprite(sprite, true);
    }
    if (engine::ui::Text* text = amount.Get()) {
        // An amount of 1 hides the text and 5 shows "x5". The flag is set both ways, so a row
        // bound again from 5 to 1 loses its count.
        text->gameObject().SetActive(m_data->amount() > 1);
        text->SetText("x" + std::to_string(m_data->amount()));
    }
    if (ui::Image* bg = qualityBg.Get()) {
        bg->SetColor(app::UIQualityTables::GetQualityColor(m_data->quality()));
    }
}

void MaterialAndSundryItem::OnClickItem() {
    KESTROW_PATCHABLE(MaterialAndSundryItem, OnClickItem);
    if (m_onClick && m_data != nullptr) {
        m_onClick(m_data);
    }
}

// ---- panels ----

void StoragePanel::Show() {
    gameObject().SetActive(true);
    Fill();
}

void StoragePanel::Hide() {
    gameObject().SetActive(false);
}

// Both filters go back to -1, which lets everything through, so a choice from an earlier visit
// does not carry over. This has to come before Fill, which reads them.
void StorageAccessoryPanel::Show() {
    gameObject().SetActive(true);
    m_filterEquipLevel = -1;
    m_filterSuitId = -1;
    BuildFilters();
    Fill();
}

// The choices come from the config table, not from the owned chips, so one can be offered that
// leaves the list empty. The -1 entry comes first and a value joins at its first row only: levels
// 10, 20, 10 give the entries -1, 10, 20.
void StorageAccessoryPanel::BuildFilters() {
    ui::SelectableBox::Entries levels{{-1, {app::LT::GetText("ALL"), app::LT::GetText("CHIP_STAR_LEVEL")}}};
    ui::SelectableBox::Entries suits{{-1, {app::LT::GetText("ALL"), app::LT::GetText("SUIT")}}};
    if (const auto* rows = config::TableProfessionAccessory::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            const int level = row->professionLevel;
            if (std::none_of(levels.begin(), levels.end(),
                             [level](const auto& e) { return e.first == level; })) {
                levels.push_back({level, {app::LT::GetText("GUN_USEABLE_LV", {level})}});
            }
            // The label comes from the first row with this suit id; later rows of the suit are
            // skipped whatever their suitNameId.
            const int suit = row->suitId;
            if (std::none_of(suits.begin(), suits.end(), [suit](const auto& e) { return e.first == suit; })) {
                suits.push_back({suit, {app::LT::GetText(row->suitNameId)}});
            }
        }
    }
    // Each box changes its own half of the filter and passes on the other half as it stands at the
    // press, so the two choices combine.
    FillFilterBox(levelFilterBox, std::move(levels), [this](int id) { SetFilter(id, m_filterSuitId); });
    FillFilterBox(suitFilterBox, std::move(suits), [this](int id) { SetFilter(m_filterEquipLevel, id); });
}

void StorageAccessoryPanel::SetFilter(int equipLevel, int suitId) {
    m_filterEquipLevel = equipLevel;
    m_filterSuitId = suitId;
    Fill();
}

// Collects the chips that pass both filters, sorts them, then derives the list's entries. Without
// a ProfessionProxy nothing is collected and the hint shows.
void StorageAccessoryPanel::Fill() {
    m_shown.clear();
    // The panels sit in the storage screen's template: they work in the client that shows it.
    const framework::Context context = framework::ContextOf(*this);
    if (const ProfessionProxy* professions = context.proxy<ProfessionProxy>()) {
        for (const auto& [uid, chip] : professions->accessories()) {
            // With level 20 and suit -1, a level 20 chip passes whatever its suit, and a level 10
            // chip does not.
            if ((m_filterEquipLevel == -1 || chip->professionLevel() == m_filterEquipLevel) &&
                (m_filterSuitId == -1 || chip->suitID() == m_filterSuitId)) {
                m_shown.push_back(chip);
            }
        }
    }
    std::sort(m_shown.begin(), m_shown.end(),
              [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    // Taken after the sort, so that entry i and m_shown[i] are the same chip. The row callback
    // relies on this when it looks up the owning pointer by index.
    m_entries.clear();
    for (const auto& chip : m_shown) {
        m_entries.push_back(chip.get());
    }
    if (ui::ListLayoutGroup* list = itemsListLayout.Get()) {
        list->SetData<MaterialAndSundryItem>(
            m_entries, [this](int index, MaterialAndSundryItem& row, const data::AccessoryData* const&) {
                // The rows sit below the panel, so a row's press finds it; its client is read then.
                row.SetData(m_shown.at(static_cast<std::size_t>(index)), false,
                            [this](const data::GoodsPtr& clicked) {
                                ChipsStorageModule::OpenData open;
                                open.uid = clicked != nullptr ? clicked->uid() : 0;
                                ShowStorageTarget(framework::ContextOf(*this), app::Modules::ChipsStorage,
                                                  framework::Body(open));
                            });
            });
    }
    ShowObject(noItemsHint, m_shown.empty());
}

// Without a scroll rect the answer is 1, the same as the base panel's default.
float StorageAccessoryPanel::scrollPosition() const {
    const engine::ui::ScrollRect* scroll = ScrollOf(itemsListLayout);
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 1.0f;
}

void StorageAccessoryPanel::SetScrollPosition(float position) {
    if (engine::ui::ScrollRect* scroll = ScrollOf(itemsListLayout)) {
        scroll->SetVerticalNormalizedPosition(position);
    }
}

PartWithFragmentItem::PartWithFragmentItem() {
    RegisterHandlers<PartWithFragmentItem>({{"OnClickItem", &PartWithFragmentItem::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(PartWithFragmentItem);
}

// Fragment, side and action are stored before the null check, so a null fragment also unbinds the
// row and OnClickItem then does nothing. Radio index 0 is the part face, 1 the fragment face.
void PartWithFragmentItem::SetData(data::GunPartFragmentData* fragment, bool isPart, OnSelect action) {
    KESTROW_PATCHABLE(PartWithFragmentItem, SetData, fragment, isPart, action);
    data = fragment;
    m_isPart = isPart;
    m_action = std::move(action);
    if (ui::RadioObjects* radio = partOrFragmentRadio.Get()) {
        radio->Radio(isPart ? 0 : 1);
    }
    if (fragment == nullptr) {
        return;
    }
    // The faces take no press of their own: the row's selects.
    if (isPart) {
        if (GunPartItem* face = partTemplate.Get()) {
            face->SetData(fragment->composedPart(), false, {}, fragment->UnequipedComposedPartCount());
        }
    } else if (GunFragmentItem* face = fragmentTemplate.Get()) {
        face->SetData(fragment, false, {});
    }
}

void PartWithFragmentItem::OnClickItem() {
    KESTROW_PATCHABLE(PartWithFragmentItem, OnClickItem);
    if (m_action && data != nullptr) {
        m_action(*data, m_isPart);
    }
}

void PartWithFragmentPanel::Show() {
    gameObject().SetActive(true);
    m_filterType = -1;
    m_filterPartType = -1;
    BuildFilters();
    Fill();
}

// In both boxes -1 means no restriction. Ids 0 and 1 of the first box are the values Fill tests
// for parts and fragments, so the two places must change together. Without a GunProxy the second
// box offers only its -1 entry.
void PartWithFragmentPanel::BuildFilters() {
    ui::SelectableBox::Entries types{{-1, {app::LT::GetText("ALL")}},
                                     {0, {app::LT::GetText("GUN_PART_REFORM")}},
                                     {1, {app::LT::GetText("GUN_PART_FRAGMENT")}}};
    ui::SelectableBox::Entries partTypes{{-1, {app::LT::GetText("GUN_PART_REFORM")}}};
    if (const GunProxy* guns = framework::ContextOf(*this).proxy<GunProxy>()) {
        for (const data::GunPartTypeData* type : guns->GetGunPartTypes()) {
            const int id = type->type();
            if (std::none_of(partTypes.begin(), partTypes.end(),
                             [id](const auto& e) { return e.first == id; })) {
                partTypes.push_back({id, {type->name()}});
            }
        }
    }
    FillFilterBox(typeFilterBox, std::move(types), [this](int id) { SetFilter(id, m_filterPartType); });
    FillFilterBox(partTypeFilterBox, std::move(partTypes), [this](int id) { SetFilter(m_filterType, id); });
}

void PartWithFragmentPanel::SetFilter(int type, int partType) {
    m_filterType = type;
    m_filterPartType = partType;
    Fill();
}

// Parts are added before fragments. With type filter -1, a fragment found in both inventory lists
// gets two rows, one for each face; type 0 keeps only the part row and type 1 only the fragment
// row. Without an inventory the hint shows.
void PartWithFragmentPanel::Fill() {
    m_rows.clear();
    const data::IItemInventory* inventory = data::ItemInventory();
    if (inventory != nullptr) {
        // A fragment with no table row has no part type to compare, so it passes only while the
        // part type filter is -1.
        const auto ofPartType = [this](const data::GunPartFragmentData* fragment) {
            return m_filterPartType == -1 ||
                   (fragment->tableGunPart() && fragment->tableGunPart()->type == m_filterPartType);
        };
        if (m_filterType == -1 || m_filterType == 0) {
            for (data::GunPartFragmentData* fragment : inventory->ComposedFragments()) {
                if (ofPartType(fragment)) {
                    m_rows.push_back({fragment, true});
                }
            }
        }
        if (m_filterType == -1 || m_filterType == 1) {
            for (data::GunPartFragmentData* fragment : inventory->AllFragments()) {
                if (ofPartType(fragment)) {
                    m_rows.push_back({fragment, false});
                }
            }
        }
    }
    if (ui::ListLayoutGroup* list = partFragmentGroup.Get()) {
        list->SetData<PartWithFragmentItem>(m_rows, [this](int, PartWithFragmentItem& row, const Row& entry) {
            row.SetData(entry.fragment, entry.isPart,
                        [this](data::GunPartFragmentData& fragment, bool isPart) {
                            OnSelectedFragement(fragment, isPart);
                        });
        });
    }
    ShowObject(noItemsHint, m_rows.empty());
}

// Opens the compose screen for the pressed row. The side is inverted into isFragment, so a part
// row gives false and a fragment row true; typeID is 0 when the fragment has no table row. The
// panel does not own what selected points to.
void PartWithFragmentPanel::OnSelectedFragement(data::GunPartFragmentData& fragment, bool isPart) {
    selected = &fragment;
    GunPartComposeOpenData open;
    open.id = fragment.id();
    open.typeID = fragment.tableGunPart() ? fragment.tableGunPart()->type : 0;
    open.isFragment = !isPart;
    ShowStorageTarget(framework::ContextOf(*this), app::Modules::GunPartCompose, framework::Body(open));
}

// Serves both item tabs: a contentType() of 1 reads the materials, any other value the sundries.
// The inventory lists plain pointers, so each is exchanged by id for a shared one that m_shown
// holds while the item is listed. An item for which ShareItem gives null is left out.
void StorageItemPanel::Fill() {
    m_shown.clear();
    if (const data::IItemInventory* inventory = data::ItemInventory()) {
        const data::IItemInventory::Items items =
            contentType() == 1 ? inventory->OwnMaterialItems() : inventory->OwnSundryItems();
        for (const data::ItemData* item : items) {
            if (auto shared = inventory->ShareItem(item->id())) {
                m_shown.push_back(std::move(shared));
            }
        }
    }
    // Built in the order of m_shown, since the row callback uses one index for both.
    m_entries.clear();
    for (const auto& goods : m_shown) {
        m_entries.push_back(goods.get());
    }
    if (ui::ListLayoutGroup* list = itemGroup.Get()) {
        list->SetData<MaterialAndSundryItem>(
            m_entries, [this](int index, MaterialAndSundryItem& row, const data::GoodsData* const&) {
                // The rows sit below the panel, so a row's press finds it; its client is read then.
                row.SetData(m_shown.at(static_cast<std::size_t>(index)), false,
                            [this, type = contentType()](const data::GoodsPtr& clicked) {
                                SundryModule::OpenData open;
                                // The panel's 1 and 2 are cast straight to the sundry screen's
                                // type, so the two numberings have to stay equal.
                                open.contentType = static_cast<SundryView::ContentType>(type);
                                // No null check is needed, because the row's OnClickItem calls
                                // back only when it holds goods.
                                open.selectedID = clicked->id();
                                ShowStorageTarget(framework::ContextOf(*this), app::Modules::Sundry,
                                                  framework::Body(open));
                            });
            });
    }
    ShowObject(noItemHint, m_shown.empty());
}

// ---- StorageView ----

ContentType StorageView::ContentTypeNamed(std::string_view name) {
    KESTROW_PATCHABLE_STATIC(StorageView, ContentTypeNamed, name);
    // The position in kContentNames is the enum value, so "Material" at index 3 becomes
    // ContentType::Material. The match is exact and case-sensitive: "material" gives None.
    for (std::size_t i = 0; i < std::size(kContentNames); ++i) {
        if (kContentNames[i] == name) {
            return static_cast<ContentType>(i);
        }
    }
    return ContentType::None;
}

std::string_view StorageView::NameOf(ContentType type) {
    KESTROW_PATCHABLE_STATIC(StorageView, NameOf, type);
    // None is -1 and becomes the largest size_t here, so it can never be used as an index.
    const auto index = static_cast<std::size_t>(type);
    return type != ContentType::None && index < std::size(kContentNames) ? kContentNames[index] : "None";
}

StorageView::StorageView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(StorageView);
}

void StorageView::Awake() {
    app::View::Awake();
    if (ui::ToggleAGroup* menu = menuGroup.Get()) {
        menu->onSelect = [this](int index) { OnSubMenuSelected(index); };
    }
}

// Records and announces the tab but shows nothing. The panels change in OnRefresh, so a caller has
// to follow with ResetUI or Invalidate. The event goes out before the panel is up, and again if
// the same tab is set twice.
void StorageView::SetContent(ContentType type) {
    KESTROW_PATCHABLE(StorageView, SetContent, type);
    const std::string_view name = NameOf(type);
    SetName("Storage." + std::string(name));
    contentType = type;
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<std::string>(names::BattleTutorialEvent::STORAGE_VIEW_CONTENT_PART,
                                        std::string(name));
    }
}

void StorageView::ShowPanel(ContentType type, bool shown) {
    // Indexed by ContentType, so the order must follow the enum: Material is 3 and finds
    // materialPanel at panels[3]. Slot 0 is null because the gun panel has its own branch below.
    StoragePanel* panels[] = {nullptr, accessoryPanel.Get(), fragmentPanel.Get(), materialPanel.Get(),
                              sundryPanel.Get()};
    if (type == ContentType::Gun) {
        if (StorageGunPanel* guns = gunPanel.Get()) {
            shown ? guns->Show() : guns->Hide();
        }
        return;
    }
    const auto index = static_cast<std::size_t>(type);
    // None arrives here after a reset, when OnRefresh has no earlier panel to hide.
    if (type == ContentType::None || index >= std::size(panels) || panels[index] == nullptr) {
        return;
    }
    shown ? panels[index]->Show() : panels[index]->Hide();
}

// Brings the screen to contentType from whatever was shown before, so SetContent has to run first.
void StorageView::ResetUI(float scrollPos) {
    KESTROW_PATCHABLE(StorageView, ResetUI, scrollPos);
    if (StorageGunPanel* guns = gunPanel.Get()) {
        guns->Hide();
    }
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (StoragePanel* panel :
         {static_cast<StoragePanel*>(accessoryPanel.Get()), static_cast<StoragePanel*>(fragmentPanel.Get()),
          static_cast<StoragePanel*>(materialPanel.Get()), static_cast<StoragePanel*>(sundryPanel.Get())}) {
        if (panel != nullptr) {
            panel->Hide();
        }
    }
    if (ui::ToggleAGroup* menu = menuGroup.Get()) {
        menu->Toggle(static_cast<int>(static_cast<ContentType>(contentType)));
    }
    // With None here OnRefresh sees a change even if the tab is the same as before. Otherwise it
    // would return early and the panels hidden above would stay hidden.
    m_lastContentType = ContentType::None;
    InvalidateNow();
    // Set after the refresh, because showing a panel refills its list.
    SetScrollPosition(scrollPos);
}

// Only the gun and chip tabs report a scroll. The others give 0, which does no harm on restoring,
// as SetScrollPosition ignores those tabs.
float StorageView::scrollPosition() const {
    KESTROW_PATCHABLE(StorageView, scrollPosition);
    if (contentType == ContentType::Gun) {
        const StorageGunPanel* guns = gunPanel.Get();
        return guns != nullptr ? guns->scrollPosition() : 0.0f;
    }
    if (contentType == ContentType::Accessory) {
        const StorageAccessoryPanel* chips = accessoryPanel.Get();
        return chips != nullptr ? chips->scrollPosition() : 0.0f;
    }
    return 0.0f;
}

void StorageView::SetScrollPosition(float position) {
    KESTROW_PATCHABLE(StorageView, SetScrollPosition, position);
    if (contentType == ContentType::Gun) {
        if (StorageGunPanel* guns = gunPanel.Get()) {
            guns->SetScrollPosition(position);
        }
    } else if (contentType == ContentType::Accessory) {
        if (StorageAccessoryPanel* chips = accessoryPanel.Get()) {
            chips->SetScrollPosition(position);
        }
    }
}

// Leaves m_lastContentType alone, unlike ResetUI, so OnRefresh knows which panel to hide: from Gun
// to Material it hides panel 0 and shows panel 3. An index outside the five names is ignored.
void StorageView::OnSubMenuSelected(int index) {
    KESTROW_PATCHABLE(StorageView, OnSubMenuSelected, index);
    if (index < 0 || index >= static_cast<int>(std::size(kContentNames))) {
        return;
    }
    SetContent(static_cast<ContentType>(index));
    Invalidate();
}

// Runs for tab changes and data changes alike. Both tags are worked out before the early return,
// so a data event updates them while the tab stays the same.
void StorageView::OnRefresh() {
    bool gunUp = false;
    if (const GunProxy* guns = context().proxy<GunProxy>()) {
        for (const auto& [uid, gun] : guns->guns()) {
            if (gun->canUpgrade()) {
                gunUp = true;
                break;
            }
        }
    }
    ShowObject(gunTagUp, gunUp);
    bool chipUp = false;
    const data::IChipFunctionLock* lock = data::ChipFunctionLock();
    // A missing lock service counts as unlocked. While accessories are locked the search is
    // skipped and the tag stays hidden, whatever chips could be upgraded.
    if (lock == nullptr || !lock->IsAccessoryLocked()) {
        if (const ProfessionProxy* professions = context().proxy<ProfessionProxy>()) {
            for (const auto& [uid, chip] : professions->accessories()) {
                if (chip->canUpgrade()) {
                    chipUp = true;
                    break;
                }
            }
        }
    }
    ShowObject(accessoryTagUp, chipUp);
    // Showing the same panel again would rebuild its list and, on the chip and parts tabs, throw
    // away the player's filters.
    if (m_lastContentType == contentType) {
        return;
    }
    ShowPanel(m_lastContentType, false);
    ShowPanel(contentType, true);
    // Recorded after the swap, since the hide above needs the old value.
    m_lastContentType = contentType;
}

// ---- StorageModule ----

void StorageModule::OnInit() {
    KESTROW_PATCHABLE(StorageModule, OnInit);
    StackMediator::OnInit();
    // These gun events can change what canUpgrade answers, so each one asks for a refresh of the
    // tags.
    for (std::string_view name : {names::Gun::DECOMPOSE, names::Gun::LEVEL_UP, names::Gun::OVERDUE}) {
        eventObserver()->Register(name, framework::Callback<>::Bind<&StorageModule::OnDataChanged>(this));
    }
}

void StorageModule::OnDataChanged() {
    Invalidate();
}

// any_cast matches the exact stored type, so each form of text needs its own test and a plain int
// ends at the gun tab. ContentType::Sundry and the text "Sundry" both give Sundry;
// ContentType::None and an empty body give Gun.
ContentType StorageModule::TabOf(const framework::Body& data) {
    KESTROW_PATCHABLE_STATIC(StorageModule, TabOf, data);
    if (const auto* type = std::any_cast<ContentType>(&data)) {
        return *type == ContentType::None ? ContentType::Gun : *type;
    }
    // Only a view into the text held by data, so it must not outlive this call.
    std::string_view name;
    if (const auto* text = std::any_cast<std::string>(&data)) {
        name = *text;
    } else if (const auto* view = std::any_cast<std::string_view>(&data)) {
        name = *view;
    } else if (const auto* chars = std::any_cast<const char*>(&data)) {
        name = *chars;
    } else {
        return ContentType::Gun;
    }
    const ContentType named = StorageView::ContentTypeNamed(name);
    if (named == ContentType::None) {
        // A text naming no tab opens the default one.
        arsenal::Report("Storage opened with \"{0}\", which names no tab", name);
        return ContentType::Gun;
    }
    return named;
}

// A fresh open starts at scroll 1, the top of the list.
void StorageModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (StorageView* view = innerView()) {
        view->SetContent(TabOf(data));
        view->ResetUI(1.0f);
    }
}

// Saves what SetContext needs to rebuild the tab and its scroll. Without a view the context still
// comes back, with its defaults of the gun tab and 1. The chip and parts filters are not saved;
// they return to -1 when their panel is shown.
framework::StackContextPtr StorageModule::GetContext() {
    KESTROW_PATCHABLE(StorageModule, GetContext);
    auto context = std::make_shared<StorageContext>();
    if (StorageView* view = innerView()) {
        context->contentType = view->contentType;
        context->scrollPosition = view->scrollPosition();
    }
    return context;
}

// A null context or one of another type fails the cast and leaves the view as it is. Otherwise
// this takes the same two steps as OnOpen, with the saved scroll in place of 1.
void StorageModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(StorageModule, SetContext, context);
    StackMediator::SetContext(context);
    const auto* saved = dynamic_cast<const StorageContext*>(context.get());
    StorageView* view = innerView();
    if (saved == nullptr || view == nullptr) {
        return;
    }
    view->SetContent(saved->contentType);
    view->ResetUI(saved->scrollPosition);
}

}  // namespace kestrow::hall
