#include "app/account/AccountKeys.h"

#include <limits>

#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/text/Format.h"
#include "framework/util/DateTime.h"

namespace kestrow::app {
namespace {

// An int key that holds a value of another kind reads as the default whatever it is: two
// different defaults tell it apart from a stored number.
std::optional<std::int32_t> StoredInt(const engine::Preferences& store, std::string_view key) {
    const std::int32_t low = store.GetInt(key, std::numeric_limits<std::int32_t>::min());
    const std::int32_t high = store.GetInt(key, std::numeric_limits<std::int32_t>::max());
    if (low != high) {
        return std::nullopt;
    }
    return low;
}

}  // namespace

void AccountKeys::MigrateOldInstallKey() {
    if (!m_store.HasKey(kOldInstallKeyKey)) {
        return;
    }
    m_store.SetString(kInstallKeyKey, m_store.GetString(kOldInstallKeyKey));
    m_store.DeleteKey(kOldInstallKeyKey);
    m_store.SetInt(kSocialTypeKey, message::ANONYMOUS);
}

std::optional<StoredAccount> AccountKeys::Load() const {
    if (!m_store.HasKey(kSocialTypeKey)) {
        return std::nullopt;
    }
    const auto type = StoredInt(m_store, kSocialTypeKey);
    if (!type) {
        engine::LogError("Account: the stored account kind is not a number; choose an account again");
        return std::nullopt;
    }
    if (!message::AccountType_IsValid(*type)) {
        engine::LogError(
            fmt::format("Account: unknown stored account kind {}; choose an account again", *type));
        return std::nullopt;
    }
    StoredAccount stored{static_cast<message::AccountType>(*type), {}};
    if (m_store.HasKey(kSocialUuidKey)) {
        const std::string a = m_store.GetString(kSocialUuidKey, "a");
        const std::string b = m_store.GetString(kSocialUuidKey, "b");
        if (a != b) {
            engine::LogError("Account: the stored account id is not a text; choose an account again");
            return std::nullopt;
        }
        stored.socialUuid = a;
    }
    return stored;
}

void AccountKeys::Store(message::AccountType type, std::string_view socialUuid) {
    m_store.SetInt(kSocialTypeKey, type);
    m_store.SetString(kSocialUuidKey, socialUuid);
}

void AccountKeys::Clear() {
    m_store.DeleteKey(kSocialTypeKey);
    m_store.DeleteKey(kSocialUuidKey);
}

std::string AccountKeys::GetInstallKey(std::string_view deviceUuid,
                                       std::chrono::system_clock::time_point utcNow) {
    if (!m_store.HasKey(kInstallKeyKey)) {
        m_store.SetString(kInstallKeyKey, MakeInstallKey(deviceUuid, utcNow));
    }
    return m_store.GetString(kInstallKeyKey);
}

std::string AccountKeys::MakeInstallKey(std::string_view deviceUuid,
                                        std::chrono::system_clock::time_point utc) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(utc.time_since_epoch()).count();
    const auto made = framework::DateTime::FromUnixMilliseconds(milliseconds);
    // "hh" is the 12-hour clock (no day half): a slip, but every installation has stored its key
    // so and the server may match keys it has seen, so the form stays.
    return framework::Format("{0}_{1}", deviceUuid, framework::Format("{0:yyyy-MM-dd hh:mm:ss}", made));
}

}  // namespace kestrow::app
