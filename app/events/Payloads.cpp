/*
 * Hands out the hit-point event and the upgrade dialog from the registry's shared payloads, so a
 * reference kept from one call shows the values of the next fill.
 */
#include "app/events/Payloads.h"

#include "app/events/SharedPayloads.h"
#include "framework/collections/EnumerableExtend.h"

namespace kestrow::app::event {

Battle::HPChanged& Battle::HPChanged::changed() {
    return SharedPayloads::Get().hpChanged;
}

Battle::HPChanged& Battle::HPChanged::Changed(std::int32_t type, std::int32_t id, float hp, float maxHP) {
    HPChanged& evt = changed();
    // Both keys are rewritten along with the values, as the instance still holds the address from
    // its previous fill.
    evt.SetKey(type);
    evt.SetSubKey(id);
    evt.hp = hp;
    evt.maxHP = maxHP;
    return evt;
}

UpgradeDialog& UpgradeDialog::Data() {
    return SharedPayloads::Get().upgradeDialog;
}

void UpgradeDialog::AddRequrie(std::string_view title, std::int64_t own, std::int64_t cost,
                               std::string_view iconName, bool isShowOwn) {
    requires_.push_back(RequireItem{std::string(title), own, cost, isShowOwn, std::string(iconName)});
}

bool UpgradeDialog::canUpgrade() const noexcept {
    // Each entry is judged alone: own 5 against cost 5 passes, own 4 against cost 5 makes the
    // whole answer false.
    return framework::EnumerableExtend::All(requires_, [](const RequireItem& r) { return r.own >= r.cost; });
}

void UpgradeDialog::Close() const {
    if (closeCallback)
        closeCallback();
}

void UpgradeDialog::Upgrade() const {
    if (upgradeCallback)
        upgradeCallback();
}

void UpgradeDialog::CantUpgrade() const {
    if (cantUpgradeCallback)
        cantUpgradeCallback();
}

}  // namespace kestrow::app::event
