/*
 * Holds a shop's goods lines with their prices, discounts and states, filled from server messages
 * and joined with config tables. ShopData::SetData passes the goods to SetGoods, which builds one
 * ShopGoodsData per accepted line; that line loads its own discount and state rows. Those rows are
 * collected once, sorted by end time, and the active one is picked against the server clock on
 * each read, so a discount starts and ends without a new message. A purchase reply goes through
 * SetPurchaseReply, which keeps the line's count and the discount's count equal. Pointers to lines
 * last until the next SetGoods.
 */
#include "data/shop/ShopData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Shop.pb.h"
#include "app/text/LT.h"
#include "app/ui/Purse.h"
#include "app/ui/UIColors.h"
#include "app/ui/UITimeTexts.h"
#include "config/format/FormatHelper.h"
#include "data/base/MissingService.h"
#include "data/base/ServerClock.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using framework::DateTime;

struct ShopTypeNameRow {
    ShopType type;
    const char* name;
};

// Read in both directions, by ShopTypeName and ShopTypeFromName, so types and names must both stay
// unique; the first match wins.
constexpr std::array kShopTypeNames = std::to_array<ShopTypeNameRow>({
    {ShopType::None, "None"},
    {ShopType::Material, "Material"},
    {ShopType::Season, "Season"},
    {ShopType::SupplyTicket, "SupplyTicket"},
    {ShopType::Activity, "Activity"},
    {ShopType::Fund, "Fund"},
    {ShopType::Diamond, "Diamond"},
    {ShopType::Promotion, "Promotion"},
    {ShopType::Consumable, "Consumable"},
    {ShopType::SupplyCommon, "SupplyCommon"},
    {ShopType::SupplyRare, "SupplyRare"},
    {ShopType::ChallengeChest, "ChallengeChest"},
    {ShopType::ALL, "ALL"},
});

// How each price currency is paid: from the purse, through billing (always enough, priced with
// its code), or not at all.
enum class Payment { Purse, Billing };
struct PriceCurrency {
    app::CurrencyType type;
    Payment payment;
    const char* code;
};

// A currency left out of this table is never enough, is not IAP and has an empty money symbol.
constexpr std::array kPriceCurrencies = std::to_array<PriceCurrency>({
    {app::CurrencyType::FUND, Payment::Purse, ""},
    {app::CurrencyType::DIAMOND, Payment::Purse, ""},
    {app::CurrencyType::METAL, Payment::Purse, ""},
    {app::CurrencyType::EVENT_TICKET, Payment::Purse, ""},
    {app::CurrencyType::CNY, Payment::Billing, "CNY"},
    {app::CurrencyType::USD, Payment::Billing, "USD"},
});

const PriceCurrency* FindPriceCurrency(app::CurrencyType type) {
    const auto it = std::ranges::find(kPriceCurrencies, type, &PriceCurrency::type);
    return it != kPriceCurrencies.end() ? &*it : nullptr;
}

// ParseDate gives the zero time for a text it cannot read.
template <class Row>
TimedRow<Row> Timed(typename Row::RowPtr row) {
    // The row is moved in first, so the dates below must be read through timed.row; the parameter
    // is empty by then.
    TimedRow<Row> timed{std::move(row), {}, {}, false};
    timed.begin = config::FormatHelper::ParseDate(timed.row->beginTime);
    timed.end = config::FormatHelper::ParseDate(timed.row->endTime);
    // A row with an unreadable date stays in the list but is skipped by both Active and Upcoming.
    timed.valid = timed.begin.Ticks() != 0 && timed.end.Ticks() != 0;
    return timed;
}

template <class Row, class Keep>
std::vector<TimedRow<Row>> RowsOf(Keep keep) {
    std::vector<TimedRow<Row>> rows;
    if (const auto* all = Row::GetIntAll()) {
        for (const auto& [key, row] : *all) {
            if (keep(*row)) {
                rows.push_back(Timed<Row>(row));
            }
        }
    }
    // Active and Upcoming take the first match, so this order decides between overlapping windows:
    // the one that ends first wins. The stable sort keeps the table's order for equal ends.
    std::ranges::stable_sort(rows, {}, [](const TimedRow<Row>& r) { return r.end.Ticks(); });
    return rows;
}

// The window includes its begin and excludes its end, so of two windows that touch, only the later
// one is active at the shared instant. The pointer leads into `rows` and lasts only as long as
// that list is unchanged.
template <class Row>
const TimedRow<Row>* Active(const std::vector<TimedRow<Row>>& rows, DateTime now) {
    const auto it = std::ranges::find_if(rows, [&](const TimedRow<Row>& r) {
        return r.valid && r.begin.Ticks() <= now.Ticks() && now.Ticks() < r.end.Ticks();
    });
    return it != rows.end() ? &*it : nullptr;
}

// Of several future windows this gives the one that ends first, since the list is ordered by end.
template <class Row>
typename Row::RowPtr Upcoming(const std::vector<TimedRow<Row>>& rows, DateTime now) {
    const auto it = std::ranges::find_if(
        rows, [&](const TimedRow<Row>& r) { return r.valid && r.begin.Ticks() > now.Ticks(); });
    return it != rows.end() ? it->row : nullptr;
}

// The ticks are subtracted as integers and narrowed to float only at the end, because a full tick
// count is too large for a float to hold exactly.
float SecondsUntil(DateTime end, DateTime now) {
    return static_cast<float>(static_cast<double>(end.Ticks() - now.Ticks()) / DateTime::kTicksPerSecond);
}

}  // namespace

std::string ShopTypeName(ShopType type) {
    const auto it = std::ranges::find(kShopTypeNames, type, &ShopTypeNameRow::type);
    return it != kShopTypeNames.end() ? it->name : std::to_string(static_cast<std::int32_t>(type));
}

std::optional<ShopType> ShopTypeFromName(std::string_view name) {
    const auto it = std::ranges::find(kShopTypeNames, name,
                                      [](const ShopTypeNameRow& row) { return std::string_view(row.name); });
    return it != kShopTypeNames.end() ? std::optional<ShopType>(it->type) : std::nullopt;
}

// Keeps all windows of the goods, past and future ones too, so that table() and
// nextDiscountTable() can choose among them later.
void ShopGoodsDiscountData::SetData(std::int32_t id, std::int32_t purchaseCount) {
    m_purchaseTimes = purchaseCount;
    m_id = id;
    m_tableList = RowsOf<config::TableShopGoodsDiscount>(
        [id](const config::TableShopGoodsDiscount& row) { return row.goodsID == id; });
}

config::TableShopGoodsDiscount::RowPtr ShopGoodsDiscountData::table() const {
    const auto* active = Active(m_tableList, ServerNowUtc());
    return active != nullptr ? active->row : nullptr;
}

config::TableShopGoodsDiscount::RowPtr ShopGoodsDiscountData::nextDiscountTable() const {
    return Upcoming(m_tableList, ServerNowUtc());
}

// The factor on the price, where 1 is the full price. With discount 0.5, discountIncr 0.1 and
// discountTimes 3, the first three purchases cost 0.5, 0.6 and 0.7 of it, and from the fourth on
// the factor is 1. The cap stops the increments from raising the price above the original.
float ShopGoodsDiscountData::discout() const {
    const auto row = table();
    if (!row || m_purchaseTimes >= row->discountTimes) {
        return 1.0f;
    }
    return std::min(1.0f, row->discount + row->discountIncr * static_cast<float>(m_purchaseTimes));
}

std::int32_t ShopGoodsDiscountData::maxDiscountTimes() const {
    const auto row = table();
    return row ? row->discountTimes : 0;
}

std::int32_t ShopGoodsDiscountData::discountTimesLeft() const {
    const auto row = table();
    return row ? row->discountTimes - m_purchaseTimes : 0;
}

float ShopGoodsDiscountData::timeLeftSeconds() const {
    // One clock reading serves both the choice of the row and the subtraction, so the window
    // cannot end between the two and give a negative time.
    const DateTime now = ServerNowUtc();
    const auto* active = Active(m_tableList, now);
    return active != nullptr ? SecondsUntil(active->end, now) : 0.0f;
}

// One class serves several states: ShopGoodsData holds an object for each of the time limit,
// recommend, new and ad states, and the state given here selects the rows.
void ShopGoodsStateData::SetData(std::int32_t id, ShopGoodsState state) {
    m_id = id;
    m_state = state;
    m_tableList = RowsOf<config::TableShopGoodsState>([id, state](const config::TableShopGoodsState& row) {
        return row.goodsID == id && row.state == static_cast<std::int32_t>(state);
    });
}

config::TableShopGoodsState::RowPtr ShopGoodsStateData::table() const {
    const auto* active = Active(m_tableList, ServerNowUtc());
    return active != nullptr ? active->row : nullptr;
}

config::TableShopGoodsState::RowPtr ShopGoodsStateData::nextDiscountTable() const {
    return Upcoming(m_tableList, ServerNowUtc());
}

app::TimeRemain ShopGoodsStateData::timeLeft() const {
    const DateTime now = ServerNowUtc();
    const auto* active = Active(m_tableList, now);
    // Without an active window the remaining time is built from 0 seconds.
    return app::TimeTool::GetRemain(active != nullptr ? SecondsUntil(active->end, now) : 0.0f);
}

// The empty goods and price stand in until SetData, because accessors such as name() and
// priceOwn() dereference both without a null check.
ShopGoodsData::ShopGoodsData()
    : m_goods(GoodsFactory::Empty()), m_priceData(GoodsFactory::Empty<CurrencyData>()) {}

bool ShopGoodsData::SetData(const message::GoodsInfo& goodsInfo) {
    m_id = goodsInfo.goodsid();
    m_purchaseTimes = goodsInfo.buytimes();
    m_table = config::TableShopGoods::Get(m_id);
    // By now the id, the purchase count and the table are already replaced while the goods and
    // price are not, so a caller must drop the line on false, as SetGoods does.
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "ShopGoods({0}) is null ", m_id);
        return false;
    }
    m_goods = GoodsFactory::Create(m_table->goodsType, m_table->goodsID, m_table->goodsNumber);
    m_discountData.SetData(m_id, m_purchaseTimes);
    m_timeLimit.SetData(m_id, ShopGoodsState::TimeLimit);
    m_recommend.SetData(m_id, ShopGoodsState::Recommend);
    m_new.SetData(m_id, ShopGoodsState::New);
    m_ad.SetData(m_id, ShopGoodsState::AD);
    // A new object is filled rather than the present one changed, so whoever still holds the
    // earlier pointer keeps its values.
    m_priceData = std::make_shared<CurrencyData>();
    m_priceData->SetData(m_table->priceType, m_table->price);
    return true;
}

void ShopGoodsData::SetPurchaseReply(std::int32_t buyTimes) {
    m_purchaseTimes = buyTimes;
    // The discount keeps its own copy of the count and works out the factor from it; without this
    // call the price would stay at the old step.
    m_discountData.SetData(m_id, buyTimes);
}

// Orders lines by slot; a line without a row counts as slot 0.
int ShopGoodsData::CompareTo(const ShopGoodsData& other) const {
    const std::int32_t a = m_table ? m_table->slotID : 0;
    const std::int32_t b = other.m_table ? other.m_table->slotID : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool ShopGoodsData::IsIAP() const {
    const PriceCurrency* currency = FindPriceCurrency(priceType());
    return currency != nullptr && currency->payment == Payment::Billing;
}

std::int64_t ShopGoodsData::price() const {
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<float>(originPrice()) * discount()));
}

std::string ShopGoodsData::priceWithIcon() const {
    const std::int64_t p = price();
    // Tested after rounding, so a price of 1 at 0.5 also shows the free text.
    if (p < 1) {
        return app::LT::GetText("GENERAL_FREE");
    }
    // USD prices are held in cents: 1999 shows as "USD 19.99", and 1905 needs the padding zero to
    // show as "USD 19.05". This test must precede the IsIAP one, which is true for USD as well and
    // would print the bare cents.
    if (priceType() == app::CurrencyType::USD) {
        const std::int64_t cents = p % 100;
        return moneySymbol() + " " + std::to_string(p / 100) + "." + (cents < 10 ? "0" : "") +
               std::to_string(cents);
    }
    // The other billing currency is shown in whole units, so 6 reads "CNY 6". Purse currencies
    // fall through to their icon.
    if (IsIAP()) {
        return moneySymbol() + " " + std::to_string(p);
    }
    return app::UITimeTexts::QuadStr(m_priceData->textIcon()) + std::to_string(p);
}

std::int64_t ShopGoodsData::priceOwn() const {
    return m_priceData->ownAmount();
}

std::string ShopGoodsData::moneySymbol() const {
    const PriceCurrency* currency = FindPriceCurrency(priceType());
    return currency != nullptr ? currency->code : "";
}

bool ShopGoodsData::isEnough() const {
    const PriceCurrency* currency = FindPriceCurrency(priceType());
    // An unlisted currency cannot be paid at all, so the answer is false even for a price of 0.
    if (currency == nullptr) {
        return false;
    }
    return currency->payment == Payment::Billing || priceOwn() >= price();
}

bool ShopGoodsData::isFree() const {
    return (m_table && m_table->price < 1) || m_discountData.isFree();
}

std::string ShopGoodsData::adImage() const {
    const auto row = m_ad.table();
    return row ? row->adImage : std::string();
}

std::string ShopGoodsData::name() const {
    // The most specific text wins: the special name that takes the goods number, then the plain
    // special name, then the name of the goods themselves.
    if (m_table && !m_table->specialName_GoodsNumber.empty()) {
        return app::LT::GetText(m_table->specialName_GoodsNumber,
                                {framework::FormatArg(m_table->goodsNumber)});
    }
    if (m_table && !m_table->specialName.empty()) {
        return app::LT::GetText(m_table->specialName);
    }
    return m_goods->name();
}

std::string ShopGoodsData::description() const {
    if (m_table && !m_table->specialDescription.empty()) {
        return app::LT::GetText(m_table->specialDescription);
    }
    return m_goods->description();
}

std::string ShopGoodsData::image() const {
    return m_table && !m_table->specialImage.empty() ? m_table->specialImage : m_goods->image();
}

std::string ShopGoodsData::typeIcon() const {
    // The cast gives null for goods of another kind, which then have no type icon.
    const auto* chip = dynamic_cast<const AccessoryData*>(m_goods.get());
    return chip != nullptr ? chip->typeIcon() : std::string();
}

std::string ShopGoodsData::iconBg() const {
    // Accessories and items each bring their own background; other goods have none.
    if (const auto* chip = dynamic_cast<const AccessoryData*>(m_goods.get())) {
        return chip->iconBg();
    }
    const auto* item = dynamic_cast<const ItemData*>(m_goods.get());
    return item != nullptr ? item->iconBg() : std::string();
}

std::string ShopGoodsData::amountWithIcon() const {
    return app::UITimeTexts::QuadStr(m_goods->textIcon()) +
           std::to_string(m_table ? m_table->goodsNumber : 0);
}

engine::Color ShopGoodsData::qualityColor() const {
    // Quality 1 gets a fixed colour here instead of the one the goods define.
    return quality() == 1 ? app::UIColors::FormatColor("738191") : m_goods->qualityColor();
}

ShopData::ShopData() : m_refreshCost(GoodsFactory::Empty<CurrencyData>()) {}

void ShopData::SetData(const message::ShopInfo& shopInfo) {
    m_id = shopInfo.shopid();
    m_refreshTimes = shopInfo.refreshtimes();
    m_autoRefreshRemain.SetRemainMills(shopInfo.nextrefeshtime());
    // These pointers borrow from shopInfo, and SetGoods reads them before the message can go away.
    std::vector<const message::GoodsInfo*> goods;
    goods.reserve(static_cast<std::size_t>(shopInfo.goodsinfos_size()));
    for (const message::GoodsInfo& info : shopInfo.goodsinfos()) {
        goods.push_back(&info);
    }
    // The goods are set before the row is checked, so a shop without a row still has its lines;
    // only the refresh cost is left as it was.
    SetGoods(goods);
    const auto row = table();
    if (!row) {
        framework::LogComponent::LogException(nullptr, "TableShop is Null with id : {0}", m_id);
        return;
    }
    // The price grows with the refreshes already made and is rounded up: a refreshPrice of 5 with
    // ratio 0.5 costs 5 at first, then 7.5 rounded to 8, then 10.
    const float cost = std::ceil((row->refreshIncreaseRatio * static_cast<float>(m_refreshTimes) + 1.0f) *
                                 static_cast<float>(row->refreshPrice));
    if (row->refreshPriceType > 0) {
        m_refreshCost = std::make_shared<CurrencyData>();
        m_refreshCost->SetData(row->refreshPriceType, static_cast<std::int64_t>(cost));
    }
}

void ShopData::SetGoods(std::span<const message::GoodsInfo* const> goodsInfos) {
    // Destroys the old lines, so pointers from GetShopGoods or GetShopGoodsAll must not be kept
    // across this call.
    m_goods.clear();
    for (const message::GoodsInfo* info : goodsInfos) {
        auto line = std::make_unique<ShopGoodsData>();
        if (!line->SetData(*info)) {
            framework::LogComponent::LogException(nullptr, "The goods is Not Exist in Table : {0}",
                                                  info->goodsid());
            continue;
        }
        // The check runs before the line is added, so the first of two lines with the same id
        // stays and the later one is reported and dropped.
        if (GetShopGoods(line->id()) != nullptr) {
            framework::LogComponent::LogException(nullptr, "The same goods in {0}, goodsID: {1}",
                                                  ShopTypeName(static_cast<ShopType>(m_id)), line->id());
            continue;
        }
        m_goods.push_back(std::move(line));
    }
}

config::TableShop::RowPtr ShopData::table() const {
    return config::TableShop::Get(m_id);
}

std::string ShopData::name() const {
    const auto row = table();
    return row ? app::LT::GetText(row->nameID) : std::string();
}

std::string ShopData::description() const {
    const auto row = table();
    return row ? app::LT::GetText(row->descriptionID) : std::string();
}

std::string ShopData::icon() const {
    const auto row = table();
    return row ? row->menuIcon : std::string();
}

ShopType ShopData::type() const {
    const auto row = table();
    // Without a row the type is 0, even when m_id holds a shop id.
    return static_cast<ShopType>(row ? row->id : 0);
}

std::int32_t ShopData::groupType() const {
    const auto row = table();
    return row ? row->shopGroupType : 0;
}

std::int32_t ShopData::maxRefreshTimes() const {
    const auto row = table();
    return row ? row->refreshTimeMax : 0;
}

bool ShopData::hasAutoRefresh() const {
    const auto row = table();
    // A negative refreshTimeInDay means no automatic refresh; 0 still counts as one.
    return row && row->refreshTimeInDay >= 0;
}

bool ShopData::hasDiscount() const {
    return std::ranges::any_of(m_goods, [](const auto& g) { return g->isDiscount(); });
}

// The time until the first of the running discounts ends. The flag keeps the starting maximum from
// being returned when no line is discounted.
float ShopData::discountTime() const {
    float least = std::numeric_limits<float>::max();
    bool any = false;
    for (const auto& g : m_goods) {
        if (g->isDiscount()) {
            least = std::min(least, g->discountData().timeLeftSeconds());
            any = true;
        }
    }
    return any ? least : 0.0f;
}

// A linear search; the shop keeps ownership of the line, which the caller may change even though
// the shop is const.
ShopGoodsData* ShopData::GetShopGoods(std::int32_t goodsID) const {
    const auto it = std::ranges::find_if(m_goods, [goodsID](const auto& g) { return g->id() == goodsID; });
    return it != m_goods.end() ? it->get() : nullptr;
}

std::vector<ShopGoodsData*> ShopData::GetShopGoodsAll() const {
    std::vector<ShopGoodsData*> all;
    all.reserve(m_goods.size());
    for (const auto& g : m_goods) {
        all.push_back(g.get());
    }
    return all;
}

std::vector<ShopGoodsData*> ShopData::GetShopGoodsAllSorted() const {
    std::vector<ShopGoodsData*> all = GetShopGoodsAll();
    // Only the list of pointers is sorted, so the shop's own order stays as received; lines with
    // the same slot keep that order.
    std::ranges::stable_sort(
        all, [](const ShopGoodsData* a, const ShopGoodsData* b) { return a->CompareTo(*b) < 0; });
    return all;
}

// Gives null when the store, the consumable shop or a matching line is absent; only the absent
// store is reported.
const ShopGoodsData* ConsumableShopGoods(const ConsumableData& consumable) {
    const IShopStore* shops = ShopStore();
    if (shops == nullptr) {
        NoteMissingService("shop store");
        return nullptr;
    }
    const ShopData* shop = shops->GetShop(ShopType::Consumable);
    if (shop == nullptr) {
        return nullptr;
    }
    for (const ShopGoodsData* goods : shop->GetShopGoodsAll()) {
        // The goods' subtype is compared with the consumable's id, and the first match in the
        // shop's own order is taken, not the first by slot.
        if (goods->subType() == consumable.id()) {
            return goods;
        }
    }
    return nullptr;
}

}  // namespace kestrow::data
