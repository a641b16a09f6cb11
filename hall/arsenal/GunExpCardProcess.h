#pragma once
// Hold-to-use gun exp cards: while a card is held, exp flows into a preview copy of the gun at a
// bounded rate and one card is charged each time the flow passes another card's worth. After the
// release the charged exp flows in completely; then one request carries the charged count.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/gun/GunData.h"
#include "hall/arsenal/ScreenToast.h"

namespace kestrow::data {
class ItemData;
}

namespace kestrow::hall {

class GunExpCardProcess {
public:
    // The preview copy; never the gun proxy's object.
    std::shared_ptr<data::GunData> gunData;
    std::int32_t cardID = 0;
    std::int32_t costAmount = 0;
    std::function<void()> onLevelUp;
    std::function<void()> onCostCard;
    // Raised when a process with charged cards ends; reads `costAmount`.
    std::function<void()> onFinish;
    // At most one level's worth of exp per this many seconds, and this many cards per second.
    float maxFillPerSeconds = 1.0f;
    std::int32_t maxCostPerSeconds = 10;
    bool isProcessing = false;
    bool isUsing = false;
    float expSpeed = 0.0f;
    float totalAddExp = 0.0f;
    float nextLevelUpExp = 0.0f;
    bool needFinish = false;
    // Set by the screen that makes the process; none set, nothing shows.
    ScreenToast toast;

    // The copy becomes a fresh clone of the owned gun (none when the gun is gone).
    void Reset(std::int64_t gunUID);
    void Reset(const data::GunData& gun);
    void UseBegin(std::int32_t card);
    void UseEnd(std::int32_t card);
    void Update(float deltaTime);
    void ForceFinish();
    void CostCard(std::int32_t amount);
    // The inventory's item of the card in use, or null.
    data::ItemData* item() const;

    // The copy's facts, kept since the copy last changed level.
    bool copyAtMaxLevel() const { return m_atMaxLevel; }
    bool copyNeedsStageUp() const;

private:
    void LearnCopy();
    void Finish();
    float SpeedFor(float cardValue, std::int32_t upgradeExp) const;

    bool m_atMaxLevel = false;
    // The next level is in the next stage.
    bool m_lastOfStage = false;
};

}  // namespace kestrow::hall
