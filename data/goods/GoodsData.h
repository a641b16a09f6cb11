#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/goods/GoodsType.h"
#include "engine/Math.h"
#include "framework/util/DateTime.h"

namespace kestrow::data {

// Everything the player can own, be given or pay with. Kinds derive from it and fill their
// display values from their table rows; a plain GoodsData only stores what it was given.
class GoodsData {
public:
    static constexpr std::int64_t DEFAULT_UID = -1;

    // Whether the player has looked at an owned object since it was first seen.
    enum class StateTag : std::int32_t { Default = 0, NotNew = 1 };

    GoodsData() = default;
    virtual ~GoodsData() = default;
    GoodsData(const GoodsData&) = default;
    GoodsData& operator=(const GoodsData&) = default;

    static bool IsValidUid(std::int64_t uid) { return uid > 0; }

    // Stores the four values; a kind also reads its row (and reports a missing one).
    virtual void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                         std::optional<std::vector<std::int32_t>> extensions);

    virtual std::string name() const { return m_name; }
    virtual std::string description() const { return m_description; }
    virtual std::string image() const { return m_image; }
    virtual std::string icon() const { return m_icon; }
    virtual std::string smallIcon() const { return m_smallIcon; }
    virtual std::string textIcon() const { return m_textIcon; }
    virtual std::int32_t level() const { return m_level; }
    virtual std::int32_t stage() const { return m_stage; }
    virtual std::int32_t quality() const { return m_quality; }
    virtual std::string qualityName() const;

    void name(std::string value) { m_name = std::move(value); }
    void description(std::string value) { m_description = std::move(value); }
    void image(std::string value) { m_image = std::move(value); }
    void icon(std::string value) { m_icon = std::move(value); }
    void smallIcon(std::string value) { m_smallIcon = std::move(value); }
    void textIcon(std::string value) { m_textIcon = std::move(value); }
    void level(std::int32_t value) { m_level = value; }
    void stage(std::int32_t value) { m_stage = value; }
    void quality(std::int32_t value) { m_quality = value; }

    engine::Color qualityColor() const;
    std::string qualityBg() const;
    std::string newQualityBg() const;

    std::int64_t uid() const { return m_uid; }
    void uid(std::int64_t value) { m_uid = value; }
    std::int32_t id() const { return m_id; }
    void id(std::int32_t value) { m_id = value; }
    std::int64_t amount() const { return m_amount; }
    void amount(std::int64_t value) { m_amount = value; }
    const std::optional<std::vector<std::int32_t>>& extensions() const { return m_extensions; }
    void extensions(std::optional<std::vector<std::int32_t>> value) { m_extensions = std::move(value); }

    // The kind of the object's class; UNKNOW for a plain GoodsData.
    virtual GoodsType goodsType() const { return GoodsType::UNKNOW; }
    GoodsType GetGoodsType() const { return goodsType(); }

    bool isAccessory() const { return goodsType() == GoodsType::ACCESSORY; }
    bool isGun() const { return goodsType() == GoodsType::GUN; }
    bool isItem() const { return goodsType() == GoodsType::ITEM; }
    bool isCurrency() const { return goodsType() == GoodsType::CURRENCY; }
    bool isChest() const { return goodsType() == GoodsType::CHEST; }
    bool isCups() const { return goodsType() == GoodsType::CUPS; }
    bool isExp() const { return goodsType() == GoodsType::EXP; }
    bool isGunPart() const { return goodsType() == GoodsType::GUN_PART; }
    // A currency's type is its id; experience of id 0 is the player's own.
    bool isFund() const { return isCurrency() && id() == 1; }
    bool isDiamond() const { return isCurrency() && id() == 2; }
    bool isMetal() const { return isCurrency() && id() == 3; }
    bool isPlayerExp() const { return isExp() && id() == 0; }
    bool isProfessionExp() const { return isExp() && id() != 0; }
    // An item whose row says gun part fragment.
    virtual bool isFragment() const { return false; }

    // What the player owns of this goods: currencies through the purse, items through the item
    // store, 0 for every other kind (and when the service is not there).
    virtual std::int64_t ownAmount() const { return 0; }
    bool isEnough() const { return ownAmount() >= amount(); }
    std::string xamount() const;
    std::string xamountWithIcon() const;
    std::string ownInfo() const;

    // The new-goods badge of owned objects (uids of 1 or more), kept in the local badge files.
    void TagCreateTime() const;
    framework::DateTime createTime() const;
    void TagState(StateTag state) const;
    StateTag stateTag() const;
    void stateTag(StateTag state) const { TagState(state); }
    // Seen less than 24 hours ago on the server clock and not yet looked at.
    bool isNew() const;
    static void LoadCreateTimeDict();
    static void LoadTagStateDict();

private:
    std::int64_t m_uid = 0;
    std::int32_t m_id = 0;
    std::int64_t m_amount = 0;
    std::optional<std::vector<std::int32_t>> m_extensions;
    std::string m_name;
    std::string m_description;
    std::string m_image;
    std::string m_icon;
    std::string m_smallIcon;
    std::string m_textIcon;
    std::int32_t m_level = 0;
    std::int32_t m_stage = 0;
    std::int32_t m_quality = 0;
};

}  // namespace kestrow::data
