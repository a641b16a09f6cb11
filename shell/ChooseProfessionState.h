#pragma once

#include <cstdint>

#include "framework/base/Callback.h"
#include "framework/tasks/Routine.h"
#include "shell/AbstractState.h"

namespace kestrow::app {

// The first-character choice of an account without a profession (and the novice choice of one
// that has a profession but never answered it): loads and shows the two screens, then goes on to
// hall loading, or to the teaching battle's matchmaking.
class ChooseProfessionState : public AbstractState {
public:
    // The controller group of the two screens.
    static constexpr int UI_GROUP = 4;

    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    // Every connection closed, the login state entered afresh.
    void ReturnToLogin() override;
    std::string_view Name() const override { return "ChooseProfessionState"; }

    // The hall snapshot while in this state (a reconnection).
    void SyncInfo();
    // The novice state the server confirmed.
    void NoviceChoice(std::int32_t s);

    // The account owns a profession (kept across entries, as the instance is).
    bool professionUnlock() const { return m_professionUnlock; }

    // The account's battle build names a profession the store knows.
    static bool BuildNamesProfession();
    // The account could leave this state already: it owns a profession, and the tutorial is over
    // or its novice choice was made.
    static bool ChoiceMade();

private:
    framework::Routine LoadTask(std::uint64_t entry);
    // Registers one screen; opens it once registered when `open` says so then.
    framework::Routine RegisterScreen(std::uint64_t entry, std::string_view module, bool (*open)(),
                                      std::shared_ptr<bool> done);
    void OnProfessionUnlocked();
    void ObserveEvents(bool on);

    bool m_professionUnlock = false;
    // Counts the entries, so work still under way from an earlier one finds it over.
    std::uint64_t m_entry = 0;
    framework::Callback<> m_onSyncInfo = framework::Callback<>::Bind<&ChooseProfessionState::SyncInfo>(this);
    framework::Callback<const std::int32_t&> m_onNoviceChoice;
};

}  // namespace kestrow::app
