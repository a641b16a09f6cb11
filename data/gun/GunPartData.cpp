/*
 * Builds gun parts, part kinds and part fragments from config rows, and answers which gun carries
 * a part. A part's SetData stores the uid and id first, then finds its part row, and SetLevel
 * finds the level row from which properties and costs are filled. A fragment works backwards: its
 * item id leads to the part it composes, and that part's level 1 row supplies the properties
 * shown. Whether something is equipped or composed is not stored but searched for in the gun store
 * on each call, and without a store the answer is no, zero or null.
 */
#include "data/gun/GunPartData.h"

#include <algorithm>

#include "app/text/LT.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/GoodsType.h"
#include "data/gun/GunData.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using Log = framework::LogComponent;

// The currency every part upgrade costs besides its row's goods.
constexpr std::int32_t kGunPartExpCurrency = 8;

// Compares instance uids, not part ids, so two parts of the same kind are told apart.
bool Carries(const GunData& gun, std::int64_t partUID) {
    return std::find(gun.partUIDs().begin(), gun.partUIDs().end(), partUID) != gun.partUIDs().end();
}

// Walks the guns and their uid lists on each call, so callers do well to test cheaper conditions
// first.
bool CarriedByAnyGun(const IGunStore& store, std::int64_t partUID) {
    const auto guns = store.GetList();
    return std::any_of(guns.begin(), guns.end(), [&](const GunData* gun) { return Carries(*gun, partUID); });
}

}  // namespace

void GunPartData::SetData(std::int64_t uid, std::int32_t id, std::int64_t, Extensions) {
    // The literal 1 is a level here, not an amount: the three-argument overload is chosen. A slot
    // amount of 5 is dropped and still gives one part.
    SetData(uid, id, 1);
}

void GunPartData::SetData(const message::GunPartInfo& info) {
    SetData(info.uid(), info.partid(), info.level());
}

void GunPartData::SetData(std::int64_t uid, std::int32_t id, std::int32_t level) {
    // The base class is named on purpose: an unqualified call with four arguments would reach the
    // override above, which calls back here without end. It also has to come first, because
    // SetLevel looks up its row through id().
    GoodsData::SetData(uid, id, 1, std::nullopt);
    m_table = GetTableGunPart(id);
    SetComposeCost();
    SetLevel(level);
}

void GunPartData::SetComposeCost() {
    // Starts from an empty collection, so a part without a row does not keep the cost of the one
    // set before.
    m_composeCost = GoodsDataCollection();
    if (m_table) {
        m_composeCost.SetData(m_table->composeCostBigType, m_table->composeCostSubType,
                              m_table->composeCostAmount);
    }
}

void GunPartData::SetLevel(std::int32_t level) {
    // The level is stored before the row is looked up, so after a failed lookup level() gives the
    // new number while properties and costs keep their earlier values.
    GoodsData::level(level);
    m_tableLevel = GetTableGunPartLevel(id(), level);
    if (!m_tableLevel) {
        Log::LogException(nullptr, "TableGunPartLevel is NULL -> id: {0}  level: {1}", id(), level);
        // The four setters below read m_tableLevel without a test, so they must not run without a
        // row. The same holds for calling them from outside.
        return;
    }
    SetProperties();
    SetUpgradeCost();
    SetDecomposeCost();
    SetDecomposeGain();
}

void GunPartData::SetProperties() {
    m_property = PropertyCollectionData(m_tableLevel->propertyId, m_tableLevel->property);
}

void GunPartData::SetUpgradeCost() {
    m_cost.SetData(m_tableLevel->upgradeCostType, m_tableLevel->upgradeCostId, m_tableLevel->upgradeCost);
    // Added after the row's own goods, so the cost holds both: the goods named by the row and
    // upgradeExp units of currency 8.
    m_cost.Add(GoodsType::CURRENCY, kGunPartExpCurrency, m_tableLevel->upgradeExp);
}

void GunPartData::SetDecomposeCost() {
    m_decomposeCost.SetData(m_tableLevel->decomposeCostBigType, m_tableLevel->decomposeCostSubType,
                            m_tableLevel->decomposeCostNumber);
}

void GunPartData::SetDecomposeGain() {
    m_decomposeGains.SetData(m_tableLevel->decomposeGainsBigType, m_tableLevel->decomposeGainsSubType,
                             m_tableLevel->decomposeGainsNumber);
}

config::TableGunPart::RowPtr GunPartData::GetTableGunPart(std::int32_t partId) {
    auto row = config::TableGunPart::Get(partId);
    if (!row) {
        Log::LogException(nullptr, "TableGunPart is null partID={0}", partId);
    }
    return row;
}

config::TableGunPartLevel::RowPtr GunPartData::GetTableGunPartLevel(std::int32_t partId, std::int32_t level) {
    // Gives null without logging, since isLevelMax() looks for level + 1 and takes a missing row
    // as the normal sign of the last level.
    return config::TableGunPartLevel::Get(
        [&](const config::TableGunPartLevel& row) { return row.partId == partId && row.level == level; });
}

std::string GunPartData::name() const {
    return m_table ? app::LT::GetText(m_table->nameID) : std::string();
}
std::string GunPartData::description() const {
    return m_table ? app::LT::GetText(m_table->descriptionID) : std::string();
}
std::string GunPartData::image() const {
    return m_table ? m_table->image : std::string();
}
std::string GunPartData::icon() const {
    return m_table ? m_table->icon : std::string();
}

// The pointer is borrowed from the store's list. The match is by uid, so a clone that keeps its
// uid reports the same gun as the original.
const GunData* GunPartData::equipedGun() const {
    const IGunStore* store = GunStore();
    if (store == nullptr) {
        return nullptr;
    }
    for (const GunData* gun : store->GetList()) {
        if (Carries(*gun, uid())) {
            return gun;
        }
    }
    return nullptr;
}

message::GunPartInfo GunPartData::PackInfo() const {
    message::GunPartInfo info;
    info.set_uid(uid());
    info.set_partid(id());
    info.set_level(level());
    return info;
}

std::shared_ptr<GunPartData> GunPartData::Clone(const message::GunPartInfo* info) const {
    // Copies by packing uid, id and level and running SetData again, so rows, costs and properties
    // are looked up afresh. A caller's record replaces the packed one entirely.
    auto copy = GoodsFactory::Empty<GunPartData>();
    copy->SetData(info != nullptr ? *info : PackInfo());
    return copy;
}

std::shared_ptr<GunPartData> GunPartData::GetNextLevelData() const {
    if (isLevelMax()) {
        // At the last level the result is a plain copy, so callers get a part in either case and
        // levelUpPropertySpan() compares equal levels. Below it, a level 3 part comes back as
        // level 4.
        return Clone();
    }
    message::GunPartInfo info = PackInfo();
    info.set_level(level() + 1);
    return Clone(&info);
}

PropertySpanCollectionData GunPartData::levelUpPropertySpan() const {
    return GetNextLevelData()->property() - m_property;
}

config::TableGunPartType::RowPtr GunPartTypeData::GetPartType(std::int32_t type) {
    auto row = config::TableGunPartType::Get(type);
    if (!row) {
        Log::LogException(nullptr, "TableGunPartType is null type={0}", type);
    }
    return row;
}

std::string GunPartTypeData::name() const {
    // Kept in a local because table() repeats the lookup, and logs again on a miss, at each call.
    const auto row = table();
    return row ? app::LT::GetText(row->nameID) : std::string();
}
std::string GunPartTypeData::icon() const {
    const auto row = table();
    return row ? row->icon : std::string();
}
std::string GunPartTypeData::descriptionID() const {
    const auto row = table();
    return row ? row->descriptionID : std::string();
}

void GunPartFragmentData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                                  Extensions extensions) {
    ItemData::SetData(uid, id, amount, std::move(extensions));
    // The order matters: the item id set above finds the part, the part finds its level row, and
    // that row fills the property from which the span is generated.
    SetTableGunPart();
    SetTableGunPartLevel();
    m_property = m_partLevel ? PropertyCollectionData(m_partLevel->propertyId, m_partLevel->property)
                             : PropertyCollectionData();
    m_propertySpan = PropertySpanCollectionData::Generate(m_property);
    SetCost();
}

void GunPartFragmentData::SetTableGunPart() {
    const std::int32_t item = id();
    // Searches by the fragment a part costs, since the item id is not a part id.
    m_tableGunPart = config::TableGunPart::Get(
        [item](const config::TableGunPart& row) { return row.costFragmentID == item; });
    if (!m_tableGunPart) {
        Log::LogException(nullptr, "TableGunPart is null with id: {0}", item);
    }
}

void GunPartFragmentData::SetTableGunPartLevel() {
    // Level 1 is what a new composition is shown as. Without a part row there is no id to search
    // with, so the level row is cleared too.
    m_partLevel = m_tableGunPart ? GunPartData::GetTableGunPartLevel(m_tableGunPart->id, 1) : nullptr;
    if (!m_partLevel) {
        Log::LogException(nullptr, "partLevel is null with id: {0}", id());
    }
}

void GunPartFragmentData::SetCost() {
    m_collection = GoodsDataCollection();
    if (m_tableGunPart) {
        m_collection.SetData(m_tableGunPart->composeCostBigType, m_tableGunPart->composeCostSubType,
                             m_tableGunPart->composeCostAmount);
    }
}

std::shared_ptr<GunPartData> GunPartFragmentData::composedPart() const {
    return GoodsFactory::Create<GunPartData>(GoodsData::DEFAULT_UID, partID(), 1);
}

bool GunPartFragmentData::isComposed() const {
    // The row is tested before the store because partID() reads 0 without one, and 0 must not be
    // compared with real parts.
    const IGunStore* store = m_tableGunPart ? GunStore() : nullptr;
    if (store == nullptr) {
        return false;
    }
    const auto parts = store->GetAllParts();
    return std::any_of(parts.begin(), parts.end(),
                       [&](const GunPartData* part) { return part->id() == partID(); });
}

std::int32_t GunPartFragmentData::UnequipedComposedPartCount() const {
    const IGunStore* store = m_tableGunPart ? GunStore() : nullptr;
    if (store == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (const GunPartData* part : store->GetAllParts()) {
        // The conditional covers the whole && test. With three parts of this kind, one of them on
        // a gun, the count is 2.
        count += part->id() == partID() && !CarriedByAnyGun(*store, part->uid()) ? 1 : 0;
    }
    return count;
}

const GunPartData* GunPartFragmentData::firstUnequipedComposedPart() const {
    const IGunStore* store = m_tableGunPart ? GunStore() : nullptr;
    if (store == nullptr) {
        return nullptr;
    }
    for (const GunPartData* part : store->GetAllParts()) {
        // The id test comes first so that the guns are searched just for parts of the right kind.
        if (part->id() == partID() && !CarriedByAnyGun(*store, part->uid())) {
            return part;
        }
    }
    return nullptr;
}

bool GunPartFragmentData::canCompose() const {
    // One owned part of this kind, on a gun or not, rules out composing again. Otherwise the exact
    // cost is enough: at a cost of 30, 30 fragments pass and 29 do not.
    return !isComposed() && amount() >= costFragmentNumber();
}

std::int64_t GunPartFragmentData::extraAmount() const {
    if (isComposed()) {
        return amount();
    }
    // Fragments beyond the one composition still to come. At a cost of 30, 45 owned leave 15 and
    // 20 leave 0, not -10; once the part is composed, the branch above counts the full 45.
    return std::max<std::int64_t>(0, amount() - costFragmentNumber());
}

}  // namespace kestrow::data
