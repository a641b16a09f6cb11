/*
 * Turns elapsed time into exp for a preview gun and decides when a card is charged and when the
 * run ends. Reset makes the copy, UseBegin starts a run, Update moves it on, and UseEnd only marks
 * the release. totalAddExp and nextLevelUpExp both count from the start of the run, so they stay
 * comparable across level-ups.
 */
#include "hall/arsenal/GunExpCardProcess.h"

#include <algorithm>

#include "data/arsenal/ArsenalServices.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "hall/arsenal/ArsenalHelpers.h"

namespace kestrow::hall {

void GunExpCardProcess::Reset(std::int64_t gunUID) {
    const data::IGunStore* store = data::GunStore();
    const data::GunData* gun = store != nullptr ? store->GetData(gunUID) : nullptr;
    if (gun == nullptr) {
        gunData.reset();
        m_atMaxLevel = false;
        m_lastOfStage = false;
        return;
    }
    Reset(*gun);
}

void GunExpCardProcess::Reset(const data::GunData& gun) {
    gunData = gun.Clone();
    LearnCopy();
}

void GunExpCardProcess::LearnCopy() {
    m_atMaxLevel = gunData == nullptr || gunData->isLevelMax();
    // The max-level test comes first, so that only a copy below the top is asked for its next
    // level.
    m_lastOfStage = !m_atMaxLevel && gunData->GetNextLevelData()->stage() > gunData->stage();
}

bool GunExpCardProcess::copyNeedsStageUp() const {
    return gunData != nullptr && m_lastOfStage && gunData->exp() >= gunData->upgradeExp();
}

data::ItemData* GunExpCardProcess::item() const {
    const data::IItemInventory* inventory = data::ItemInventory();
    return inventory != nullptr ? inventory->FindItem(cardID) : nullptr;
}

float GunExpCardProcess::SpeedFor(float cardValue, std::int32_t upgradeExp) const {
    // With the default limits, a 50-exp card and a level of 300 exp give min(50 * 10, 300 / 1) =
    // 300 exp a second.
    return std::min(cardValue * static_cast<float>(maxCostPerSeconds),
                    static_cast<float>(upgradeExp) / maxFillPerSeconds);
}

void GunExpCardProcess::UseBegin(std::int32_t card) {
    if (gunData == nullptr) {
        return;
    }
    if (m_atMaxLevel) {
        if (toast) {
            toast("GENRAL_LEVEL_MAX", true, {});
        }
        return;
    }
    const data::IItemInventory* inventory = data::ItemInventory();
    const data::ItemData* used = inventory != nullptr ? inventory->FindItem(card) : nullptr;
    if (used == nullptr || used->amount() < 1 || isProcessing) {
        return;
    }
    if (!(used->value() > 0.0f)) {
        // Exp flows by the card's worth: a card worth nothing would charge without end.
        arsenal::Report("Gun exp card {0} gives no exp", card);
        return;
    }
    isProcessing = true;
    isUsing = true;
    cardID = card;
    const std::int32_t upgradeExp = gunData->upgradeExp();
    expSpeed = SpeedFor(used->value(), upgradeExp);
    costAmount = 0;
    totalAddExp = 0.0f;
    nextLevelUpExp = static_cast<float>(upgradeExp - gunData->exp());
    needFinish = false;
}

void GunExpCardProcess::UseEnd(std::int32_t card) {
    if (card == cardID) {
        isUsing = false;
    }
}

void GunExpCardProcess::CostCard(std::int32_t amount) {
    costAmount += amount;
    if (onCostCard) {
        onCostCard();
    }
}

void GunExpCardProcess::ForceFinish() {
    if (isProcessing) {
        Finish();
    }
}

void GunExpCardProcess::Finish() {
    isProcessing = false;
    isUsing = false;
    if (costAmount != 0 && onFinish) {
        onFinish();
    }
    // Cleared only after onFinish, which reads the count.
    costAmount = 0;
}

void GunExpCardProcess::Update(float deltaTime) {
    if (!isProcessing) {
        return;
    }
    const data::ItemData* used = item();
    if (needFinish || gunData == nullptr || m_atMaxLevel || copyNeedsStageUp() || used == nullptr) {
        Finish();
        return;
    }
    const float value = used->value();
    const float added = expSpeed * deltaTime;
    // Read before the stage end below clears isUsing, so the call that reaches the end can still
    // charge the card covering the last part: 120 exp left at 50 a card takes a third card.
    bool stopping = !isUsing;
    if (costAmount >= used->amount()) {
        isUsing = false;
        stopping = true;
    }
    totalAddExp += added;
    // The preview ends at the last level of the stage with its exp full: no card is charged for
    // exp the stage-up would have to take first.
    const bool atStageEnd = m_lastOfStage && totalAddExp >= nextLevelUpExp;
    if (atStageEnd) {
        totalAddExp = nextLevelUpExp;
        isUsing = false;
    }
    if (atStageEnd && value * static_cast<float>(costAmount) >= totalAddExp) {
        // The run ends on the next call, so that this one still writes the final exp to the copy.
        needFinish = true;
    } else if (stopping) {
        // The flow stops at what was paid: with 2 cards of 50 charged it runs on to 100, and a
        // total of 104 is cut back to 100.
        if (totalAddExp / value >= static_cast<float>(costAmount)) {
            totalAddExp = value * static_cast<float>(costAmount);
            needFinish = true;
        }
    } else if (totalAddExp / value > static_cast<float>(costAmount)) {
        // A card is charged when the flow enters its worth: for 50-exp cards the first above 0,
        // the second above 50. One call charges at most one.
        CostCard(1);
    }
    if (totalAddExp >= nextLevelUpExp && !m_lastOfStage) {
        gunData->SetLevel(gunData->level() + 1, 0);
        LearnCopy();
        // With 70 exp missing and a next level of 150, the mark moves from 70 to 220; a total of
        // 75 then gives 150 - 220 + 75 = 5 exp in the new level.
        nextLevelUpExp += static_cast<float>(gunData->upgradeExp());
        expSpeed = SpeedFor(value, gunData->upgradeExp());
        if (onLevelUp) {
            onLevelUp();
        }
    }
    const std::int32_t upgradeExp = gunData->upgradeExp();
    const float exp = static_cast<float>(upgradeExp) - nextLevelUpExp + totalAddExp;
    gunData->SetExp(std::clamp(static_cast<std::int32_t>(exp), 0, std::max(upgradeExp, 0)));
}

}  // namespace kestrow::hall
