#include "data/goods/GoodsData.h"

#include "app/ui/UIHelper.h"

namespace kestrow::data {

void GoodsData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                        std::optional<std::vector<std::int32_t>> extensions) {
    m_uid = uid;
    m_id = id;
    m_amount = amount;
    m_extensions = std::move(extensions);
}

std::string GoodsData::qualityName() const {
    return app::UIHelper::GetQualityName(quality());
}

engine::Color GoodsData::qualityColor() const {
    return app::UIHelper::GetQualityColor(quality());
}

std::string GoodsData::qualityBg() const {
    return app::UIHelper::GetQualityBg(quality());
}

std::string GoodsData::newQualityBg() const {
    return app::UIHelper::GetNewQualityBg(quality());
}

std::string GoodsData::xamount() const {
    return "x" + std::to_string(amount());
}

std::string GoodsData::xamountWithIcon() const {
    return app::UIHelper::QuadStr(textIcon()) + xamount();
}

std::string GoodsData::ownInfo() const {
    if (isFund() || isDiamond()) {
        return std::to_string(ownAmount());
    }
    return std::to_string(amount()) + "/" + std::to_string(ownAmount());
}

}  // namespace kestrow::data
