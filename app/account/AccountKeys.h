#pragma once
// The account choice and install key as the local key-value store keeps them. The key names and
// value kinds are what earlier installations wrote; they stay.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/CommonConst.pb.h"
#include "engine/Preferences.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {

inline constexpr std::string_view kSocialTypeKey = "SOCIAL_TYPE";
inline constexpr std::string_view kSocialUuidKey = "SOCIAL_UUID";
inline constexpr std::string_view kNoticedSocialBindingKey = "NoticedSocialBinding";
inline constexpr std::string_view kInstallKeyKey = "DeviceInstallKey_";
inline constexpr std::string_view kOldInstallKeyKey = "DeviceInstallKey";

struct StoredAccount {
    message::AccountType type = message::ANONYMOUS;
    std::string socialUuid;
};

class AccountKeys {
public:
    explicit AccountKeys(engine::Preferences& store) : m_store(store) {}

    // An older installation kept its install key under the old name: it moves to the new one,
    // and the installation counts as having chosen the anonymous account.
    void MigrateOldInstallKey();
    // No account chosen on this installation yet.
    bool FirstLogin() const { return !m_store.HasKey(kSocialTypeKey); }
    // The chosen account; none on a first login. A kind this client does not know, or a key
    // stored with the wrong type, is reported and reads as none, so the player chooses again.
    std::optional<StoredAccount> Load() const;
    void Store(message::AccountType type, std::string_view socialUuid);
    void Clear();
    void SetNoticedSocialBinding() { m_store.SetInt(kNoticedSocialBindingKey, 1); }
    bool NoticedSocialBinding() const { return m_store.GetInt(kNoticedSocialBindingKey, 0) != 0; }
    // Made once per installation from the device id and the UTC time of the first call.
    std::string GetInstallKey(std::string_view deviceUuid, std::chrono::system_clock::time_point utcNow);

    // "{uuid}_{yyyy-MM-dd hh:mm:ss}" with 12-hour clock hours.
    static std::string MakeInstallKey(std::string_view deviceUuid, std::chrono::system_clock::time_point utc);

private:
    engine::Preferences& m_store;
};

}  // namespace kestrow::app
