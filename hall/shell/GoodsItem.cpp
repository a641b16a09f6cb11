/*
 * Draws goods as UI cells: the full goods item, a short cost entry, a chest preview and a row of
 * stars, with groups that repeat a cell for a whole collection. GoodsItem::SetData caches the
 * goods and then sets placement, sprites, stars, texts and gradients in turn, skipping handles the
 * template left empty. The image style, amount style and fix tag are read during that call, so a
 * later change shows at the next SetData. The cached goods also feed the tips shown while the item
 * is pressed.
 */
#include "hall/shell/GoodsItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "GameServerInfos.pb.h"
#include "app/text/ColorConfig.h"
#include "app/text/GameText.h"
#include "app/ui/UIColors.h"
#include "app/ui/UIQualityTables.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "ui/Tips.h"
#include "ui/widgets/JumpingNumber.h"

namespace kestrow::hall {
namespace {

// Switches the whole game object, so everything below it goes too. Null is accepted, which lets
// callers pass the result of an empty handle directly.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

// The length test must come first because sizes are unsigned: for the text "ab" and the tail "_qn"
// the subtraction would wrap around and substr would throw.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsCoreItem(const data::GoodsData& goods) {
    const auto* item = dynamic_cast<const data::ItemData*>(&goods);
    return item != nullptr && item->type() == data::ItemType::Core;
}

// Chest qualities 0 to 3 have gradient colours (top over bottom); a higher quality takes the
// last of them.
struct TopBottom {
    std::string_view top;
    std::string_view bottom;
};
// Indexed by quality. SetIconGradient clamps to 0 to 3, so the size of this table and that upper
// bound have to change together.
constexpr std::array<TopBottom, 4> kChestGradients{{
    {"ffffff", "ffffff"},
    {"ffffff", "949598"},
    {"ede6c6", "6a6e43"},
    {"caecf6", "558098"},
}};

// The amount gradient by goods, first test wins; everything else takes `white1` over itself.
struct AmountGradient {
    // A plain function pointer, so the lambdas in the table must not capture anything.
    bool (*test)(const data::GoodsData&);
    TopBottom colors;
};
// The order matters for goods that pass more than one test: they take the colours of the earlier
// row.
constexpr std::array<AmountGradient, 3> kAmountGradients{{
    {[](const data::GoodsData& g) { return g.isFund(); }, {"ffdc00", "ff9001"}},
    {[](const data::GoodsData& g) { return g.isExp(); }, {"9cfff7", "bfeaf8"}},
    {[](const data::GoodsData& g) { return g.isDiamond(); }, {"79c6ff", "5cccd4"}},
}};

}  // namespace

GoodsItem::GoodsItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GoodsItem);
}

void GoodsItem::Awake() {
    RegisterHandlers<GoodsItem>({
        {"OnDown", &GoodsItem::OnDown},
        {"OnUp", &GoodsItem::OnUp},
    });
}

// Looks for the most specific placement row. For sub type 7 a row with 7 wins; failing that, the
// row with sub type -1 of the same type and tag is taken. With neither the result is empty, and
// SetTransformFix falls back to scale 1 and no offset.
config::TableUIItemFix::RowPtr GoodsItem::FindFixRow(std::string_view tag, std::int32_t type,
                                                     std::int32_t subType) {
    KESTROW_PATCHABLE_STATIC(GoodsItem, FindFixRow, tag, type, subType);
    auto exact = config::TableUIItemFix::Get([&](const config::TableUIItemFix& row) {
        return row.type == type && row.subType == subType && row.fixTag == tag;
    });
    if (exact) {
        return exact;
    }
    // Sub type -1 in a row stands for the whole goods type. Goods whose own sub type is -1 were
    // already compared with these rows by the first search.
    return config::TableUIItemFix::Get([&](const config::TableUIItemFix& row) {
        return row.type == type && row.subType == -1 && row.fixTag == tag;
    });
}

// The first cast that fits decides. The number is a gun's type id or the value of one of two
// different enums, so it identifies something only together with the goods type. Goods of other
// classes give -1, which matches just the general rows.
std::int32_t GoodsItem::SubType(const data::GoodsData& goods) {
    KESTROW_PATCHABLE_STATIC(GoodsItem, SubType, goods);
    if (const auto* gun = dynamic_cast<const data::GunData*>(&goods)) {
        return gun->typeID();
    }
    if (const auto* chest = dynamic_cast<const data::ChestData*>(&goods)) {
        return static_cast<std::int32_t>(chest->type());
    }
    if (const auto* item = dynamic_cast<const data::ItemData*>(&goods)) {
        return static_cast<std::int32_t>(item->type());
    }
    return -1;
}

// Recognised by the sprite name, and by the one the style in use displays: icon() for Icon,
// image() for Image. The same chest can therefore count in one style and not in the other; in
// SmallIcon none does.
bool GoodsItem::IsRandomGunChest(const data::GoodsData& goods, ImageStyle style) {
    KESTROW_PATCHABLE_STATIC(GoodsItem, IsRandomGunChest, goods, style);
    const auto* chest = dynamic_cast<const data::ChestData*>(&goods);
    if (chest == nullptr || chest->type() != data::ChestType::Gun || style == ImageStyle::SmallIcon) {
        return false;
    }
    return EndsWith(style == ImageStyle::Icon ? chest->icon() : chest->image(), "_qn");
}

void GoodsItem::SetData(data::GoodsPtr data) {
    KESTROW_PATCHABLE(GoodsItem, SetData, data);
    m_cachedData = std::move(data);
    // Null empties the cache but leaves the drawn content alone; pressing the item then shows no
    // tips.
    if (!m_cachedData) {
        return;
    }
    const data::GoodsData& goods = *m_cachedData;
    // Placement goes first, so nativeSizeRate is already set when the later steps give the icon
    // and its background their sprites.
    SetTransformFix(goods);
    SetIcon(goods);
    SetIconGradient(goods);
    SetIconBg(goods);
    SetQualityBg();
    // Goods of unknown kind are only logged; the rest of the item is still filled.
    if (goods.goodsType() == data::GoodsType::UNKNOW) {
        framework::LogComponent::LogException(nullptr, "GoodsItem: goods {0} is of no known kind",
                                              goods.id());
    }
    // A negative stage becomes 0 silently. One above kMaxStars is logged and shows no stars at
    // all, rather than being cut to the maximum as in LevelStarPanel.
    std::int32_t stage = std::max(0, goods.stage());
    if (stage > kMaxStars) {
        framework::LogComponent::LogException(nullptr, "GoodsItem: goods {0} has {1} stars", goods.id(),
                                              stage);
        stage = 0;
    }
    if (ui::UIRepeat* row = stars.Get()) {
        row->SetRepeatCount(stage);
    }
    const auto* chip = dynamic_cast<const data::AccessoryData*>(&goods);
    if (ui::Image* mark = accessoryTypeIcon.Get()) {
        // Hidden explicitly for other goods, so a cell reused after an accessory does not keep its
        // mark.
        SetShown(mark, chip != nullptr);
        if (chip != nullptr) {
            mark->SetSprite(chip->typeIcon(), true);
        }
    }
    SetText(nameText, goods.name());
    SetAmount(goods);
    // Runs after SetAmount, whose text stands wherever no counter applies.
    CountUpAmount(goods);
    SetAmountGradient(goods);
}

void GoodsItem::SetTransformFix(const data::GoodsData& goods) {
    // Without a tag the template's own positions, scale and rotation are kept.
    if (fixTag.empty()) {
        return;
    }
    const auto row = FindFixRow(fixTag, static_cast<std::int32_t>(goods.goodsType()), SubType(goods));
    // Defaults are written out when no row fits, which clears the placement that earlier goods
    // gave this cell.
    const float scale = row ? row->scale : 1.0f;
    const engine::Vector2 offset = row ? engine::Vector2(row->offset.x, row->offset.y) : engine::Vector2();
    engine::Vector2 extra;
    if (imageStyle != ImageStyle::SmallIcon) {
        if (IsRandomGunChest(goods, imageStyle)) {
            extra = {-5, -5};
        } else if (IsCoreItem(goods)) {
            extra = {-4, 5};
        }
    }
    if (ui::Image* picture = icon.Get()) {
        picture->nativeSizeRate = scale;
        // The extra shift is scaled with the picture, the row's offset is not. With scale 0.5 and
        // offset (10, 0), a random gun chest lands at (10 - 2.5, 0 - 2.5) = (7.5, -2.5), while its
        // background below stays at (10, 0).
        const engine::Vector2 at = offset + extra * scale;
        picture->transform().SetLocalPosition({at.x, at.y, 0});
        // Guns are tilted by 20 degrees except as small icons. The identity rotation in the other
        // case undoes the tilt of a gun shown here before.
        const bool turned = goods.isGun() && imageStyle != ImageStyle::SmallIcon;
        picture->transform().SetRotation(turned ? engine::Quaternion::Euler(0, 0, -20)
                                                : engine::Quaternion::identity());
    }
    if (ui::Image* background = iconBg.Get()) {
        background->nativeSizeRate = scale;
        background->transform().SetLocalPosition({offset.x, offset.y, 0});
    }
}

void GoodsItem::SetIcon(const data::GoodsData& goods) {
    ui::Image* picture = icon.Get();
    if (picture == nullptr) {
        return;
    }
    switch (imageStyle) {
        case ImageStyle::Image:
            picture->SetSprite(goods.image(), true);
            break;
        case ImageStyle::SmallIcon:
            picture->SetSprite(goods.smallIcon(), true);
            break;
        case ImageStyle::Icon:
            // Guns use their full image even in the icon style.
            picture->SetSprite(goods.isGun() ? goods.image() : goods.icon(), true);
            break;
    }
}

void GoodsItem::SetIconGradient(const data::GoodsData& goods) {
    ui::Image* picture = icon.Get();
    if (picture == nullptr) {
        return;
    }
    auto* gradient = picture->GetComponent<ui::Gradient>();
    // Other goods only switch an existing gradient off; the component stays on the object and is
    // enabled again when a random gun chest returns.
    if (!IsRandomGunChest(goods, imageStyle)) {
        if (gradient != nullptr) {
            gradient->SetEnabled(false);
        }
        return;
    }
    // Added on first need, so templates do not have to carry the component.
    if (gradient == nullptr) {
        gradient = &picture->gameObject().AddComponent<ui::Gradient>();
    }
    // Quality 6 reads entry 3 and quality -1 reads entry 0, which keeps the index inside the
    // table.
    const std::size_t q = static_cast<std::size_t>(std::clamp(goods.quality(), 0, 3));
    gradient->SetEnabled(true);
    gradient->SetVertical(app::UIColors::FormatColor(kChestGradients[q].top),
                          app::UIColors::FormatColor(kChestGradients[q].bottom));
}

// The first matching kind names the background, and goods of no listed kind hide it. A random gun
// chest of quality 2 gets "icon_chest_random_gun_bg_q2" in the icon style and
// "chest_random_gun_bg_q2" in the image style.
void GoodsItem::SetIconBg(const data::GoodsData& goods) {
    ui::Image* background = iconBg.Get();
    if (background == nullptr) {
        return;
    }
    std::string sprite;
    if (const auto* chip = dynamic_cast<const data::AccessoryData*>(&goods)) {
        sprite = chip->iconBg();
    } else if (goods.isExp()) {
        sprite = "goods_bg_exp";
    } else if (IsCoreItem(goods)) {
        sprite = "material_core_bg";
    } else if (IsRandomGunChest(goods, imageStyle)) {
        // The format string is picked at run time, so fmt::runtime is needed to pass it past the
        // compile-time check.
        sprite = fmt::format(fmt::runtime(imageStyle == ImageStyle::Icon ? "icon_chest_random_gun_bg_q{}"
                                                                         : "chest_random_gun_bg_q{}"),
                             goods.quality());
    } else {
        SetShown(background, false);
        return;
    }
    // Shown again here because earlier goods in this cell may have hidden it.
    SetShown(background, true);
    background->SetSprite(sprite, true);
}

// Works on the cached goods instead of a parameter, so it does nothing until SetData has stored
// some. Both kinds of experience take a fixed quality frame, 3 for profession and 2 for player;
// other goods name their own.
void GoodsItem::SetQualityBg() {
    KESTROW_PATCHABLE(GoodsItem, SetQualityBg);
    ui::Image* frame = qualityBg.Get();
    if (frame == nullptr || !m_cachedData) {
        return;
    }
    const data::GoodsData& goods = *m_cachedData;
    if (goods.isProfessionExp()) {
        frame->SetSprite(app::UIQualityTables::GetQualityBg(3), true);
    } else if (goods.isPlayerExp()) {
        frame->SetSprite(app::UIQualityTables::GetQualityBg(2), true);
    } else {
        frame->SetSprite(goods.qualityBg(), true);
    }
}

void GoodsItem::SetAmount(const data::GoodsData& goods) {
    switch (amountStyle) {
        case TextStyle::Amount:
            SetText(amountText, std::to_string(goods.amount()));
            break;
        case TextStyle::AmountAndOwn:
            SetText(amountText, goods.ownInfo());
            break;
        case TextStyle::X_Amount:
            SetText(amountText,
                    goods.isProfessionExp() ? fmt::format("+{}", goods.amount()) : goods.xamount());
            break;
    }
}

// An amount text that carries a counter (the reward dialog's) counts up to the amount, in the
// counter's time and colours.
void GoodsItem::CountUpAmount(const data::GoodsData& goods) {
    auto* shown = dynamic_cast<app::GameText*>(amountText.Get());
    const auto* counter = shown != nullptr ? shown->GetComponent<ui::JumpingNumber>() : nullptr;
    // Profession experience is left out because the counter writes "x{0}", which would replace its
    // plus sign. The other amount styles are left out for the same reason: their texts have
    // another form.
    if (counter == nullptr || amountStyle != TextStyle::X_Amount || goods.isProfessionExp()) {
        return;
    }
    // The counter works in int, so the amount is clamped before the cast: 3000000000 counts up to
    // 2147483647, and a negative amount to 0.
    const auto target =
        static_cast<int>(std::clamp<std::int64_t>(goods.amount(), 0, std::numeric_limits<int>::max()));
    ui::JumpingNumber::Play(shown, 0, target, counter->duration, counter->normalColor, counter->increaseColor,
                            counter->decreaseColor, "x{0}");
}

void GoodsItem::SetAmountGradient(const data::GoodsData& goods) {
    ui::Gradient* gradient = amountGradient.Get();
    // In the other image styles the gradient stays as the template or an earlier call left it.
    if (gradient == nullptr || imageStyle != ImageStyle::Icon) {
        return;
    }
    gradient->SetEnabled(true);
    for (const AmountGradient& row : kAmountGradients) {
        if (row.test(goods)) {
            gradient->SetVertical(app::UIColors::FormatColor(row.colors.top),
                                  app::UIColors::FormatColor(row.colors.bottom));
            return;
        }
    }
    // The same colour at both ends gives a flat white and overwrites the gradient of goods shown
    // earlier.
    const engine::Color white = app::ColorConfig::white1();
    gradient->SetVertical(white, white);
}

// Goods items come from the templates of many screens: the tips are those of the client showing it.
void GoodsItem::OnDown() {
    KESTROW_PATCHABLE(GoodsItem, OnDown);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>(); tips != nullptr && m_cachedData) {
        tips->Show(m_cachedData);
    }
}

void GoodsItem::OnUp() {
    KESTROW_PATCHABLE(GoodsItem, OnUp);
    // Closes without looking at the cached goods, so tips opened by the press also go away if the
    // item was emptied meanwhile.
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

GoodsItemGroup::GoodsItemGroup() {}

void GoodsItemGroup::Awake() {
    // The template cell serves only as a model for the cells made from it, so it must not be seen
    // itself.
    SetShown(itemTemplate.Get(), false);
}

void GoodsItemGroup::RemapReferences(const engine::InstantiateMap& map) {
    // In a cloned group both handles have to lead to the clone's own objects; otherwise it would
    // build its cells from and under those of the original.
    root = map.Remap(root);
    itemTemplate = map.Remap(itemTemplate);
}

void GoodsItemGroup::SetData(const data::GoodsDataCollection* cost) {
    GoodsItem* templ = itemTemplate.Get();
    if (templ == nullptr) {
        return;
    }
    // Without a root the cells go directly under the group itself.
    engine::Transform* parent = root ? root.Get() : &transform();
    app::SceneObjectHelper::SetListContent(
        *templ, parent, &m_items, cost != nullptr ? &cost->goods() : nullptr,
        [](int, GoodsItem& item, const data::GoodsPtr& goods) { item.SetData(goods); });
}

void GoodsItemGroup::SetGains(std::span<const message::GainModel> gains) {
    // Starts from an empty collection, so a second call replaces the earlier gains instead of
    // adding to them. The member keeps the converted goods after the call.
    m_gains = data::GoodsDataCollection();
    for (const message::GainModel& gain : gains) {
        m_gains.Add(&gain);
    }
    SetData(&m_gains);
}

CostItem::CostItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(CostItem);
}

void CostItem::SetData(const data::GoodsData& data) {
    KESTROW_PATCHABLE(CostItem, SetData, data);
    if (ui::Image* picture = icon.Get()) {
        picture->SetSprite(isSmall ? data.textIcon() : data.smallIcon(), true);
    }
    // Small entries and funds show just the price. The others show owned before needed, in that
    // argument order, so with 3 owned and 5 needed the format receives 3, then 5.
    if (isSmall || data.isFund()) {
        SetText(text, std::to_string(data.amount()));
    } else {
        SetText(text, fmt::format(fmt::runtime(kCostFormat), data.ownAmount(), data.amount()));
    }
    if (ui::Image* glow = glowBg.Get()) {
        glow->SetColor(app::UIColors::FormatColor(data.isFund() ? "ffa200" : "46bffe"));
    }
}

CostItemGroup::CostItemGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(CostItemGroup);
}

void CostItemGroup::Awake() {
    SetShown(itemTemplate.Get(), false);
}

void CostItemGroup::RemapReferences(const engine::InstantiateMap& map) {
    root = map.Remap(root);
    itemTemplate = map.Remap(itemTemplate);
}

void CostItemGroup::SetData(const data::GoodsDataCollection* cost) {
    KESTROW_PATCHABLE(CostItemGroup, SetData, cost);
    CostItem* templ = itemTemplate.Get();
    if (templ == nullptr) {
        return;
    }
    engine::Transform* parent = root ? root.Get() : &transform();
    app::SceneObjectHelper::SetListContent(
        *templ, parent, &m_items, cost != nullptr ? &cost->goods() : nullptr,
        [](int, CostItem& item, const data::GoodsPtr& goods) { item.SetData(*goods); });
}

LevelStarPanel::LevelStarPanel() {}

// Lists the sprites from left to right, lit stars first. Level 2 of 3 gives two gold and one
// empty. A level above the maximum widens the row: 3 of 0 gives three gold. Negative values count
// as 0, and a row longer than kMaxStars is logged and cut.
std::vector<std::string_view> LevelStarPanel::StarSprites(std::int32_t level, std::int32_t maxLevel) {
    const std::int32_t lit = std::max(0, level);
    std::int32_t count = std::max({0, lit, maxLevel});
    if (count > GoodsItem::kMaxStars) {
        framework::LogComponent::LogException(nullptr, "LevelStarPanel: {0} of {1} stars", level, maxLevel);
        count = GoodsItem::kMaxStars;
    }
    std::vector<std::string_view> sprites;
    sprites.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // The views point at string literals, so they stay valid after the vector is returned.
        sprites.push_back(i < lit ? "icon_star_gold" : "icon_star_empty");
    }
    return sprites;
}

void LevelStarPanel::SetData(std::int32_t level, std::int32_t maxLevel) {
    ui::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (grid == nullptr) {
        return;
    }
    const std::vector<std::string_view> sprites = StarSprites(level, maxLevel);
    grid->SetData<ui::ImageTextHolder>(&sprites,
                                       [](int, ui::ImageTextHolder& cell, const std::string_view& sprite) {
                                           if (ui::Image* star = cell.image.Get()) {
                                               star->SetSprite(std::string(sprite), true);
                                           }
                                       });
}

ChestPreviewItem::ChestPreviewItem() {}

void ChestPreviewItem::SetData(const data::ChestPreviewData& data) {
    if (ui::Image* picture = icon.Get()) {
        picture->SetSprite(data.icon(), true);
    }
    if (ui::Image* background = iconBg.Get()) {
        background->SetSprite(data.iconBg(), true);
    }
    if (engine::ui::Text* line = title.Get()) {
        line->SetText(data.name());
        line->SetColor(app::UIQualityTables::GetQualityColor4GoodsItem(data.quality()));
    }
    if (ui::Image* frame = qualityBg.Get()) {
        frame->SetSprite(app::UIQualityTables::GetQualityBg(data.quality()), true);
    }
    // Equal bounds are drawn as stars, different ones as text: 3 and 3 select radio 0 and repeat
    // three stars, 2 and 4 select radio 1 and write "2-4". Only the chosen form is filled.
    const bool single = data.starMin() == data.starMax();
    if (ui::RadioObjects* radio = useStarRagne.Get()) {
        radio->Radio(single ? 0 : 1);
    }
    if (single) {
        if (ui::UIRepeat* row = stars.Get()) {
            // A negative star count is drawn as none.
            row->SetRepeatCount(std::max(0, data.starMax()));
        }
    } else {
        SetText(starRange, fmt::format("{}-{}", data.starMin(), data.starMax()));
    }
}

}  // namespace kestrow::hall
