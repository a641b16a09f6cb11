#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Common.pb.h"
#include "data/social/SocialData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::hall {

// The announcements the HTTP endpoint serves: one page list per type, the image tags rewritten
// into the text component's quad tags, the ids the player has read (kept on the device across
// logins) and the announcement badges.
class AnnounceProxy : public HallFeatureProxy {
public:
    // The local data category of the read ids.
    static constexpr std::string_view kCategory = "Announce";
    // An image tag longer than this, or beyond the first kMaxTags in one text, stays as written.
    static constexpr std::size_t kMaxTagLength = 1024;
    static constexpr std::size_t kMaxTags = 256;

    struct ReadAnnounceIDs {
        std::set<std::int32_t> ids;

        // The ids of a stored document; none when it is not one. Entries that are no 32-bit
        // integer are skipped and set `damaged`.
        static std::optional<ReadAnnounceIDs> ParseDocument(const nlohmann::json& document,
                                                            bool* damaged = nullptr);
        static std::optional<ReadAnnounceIDs> ParseFile(std::string_view text, bool* damaged = nullptr);
        nlohmann::json ToDocument() const;
    };
    using Pages = std::vector<data::PageData>;

    AnnounceProxy();

    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)

    const std::vector<std::pair<std::int32_t, Pages>>& announceList() const;
    const ReadAnnounceIDs& readIds() const;
    // -1 when the type has no entry.
    int FindAnnounceIndex(std::int32_t type) const;
    // The pages of that type, or null.
    const Pages* GetAnnounce(std::int32_t type) const;
    void SetRead(std::int32_t type, std::int32_t id);
    void SendReddot(std::int32_t type) const;
    // "<img src=S width=W height=H />" becomes "<quad _raw=S size=H width=W/H />".
    std::string ParseImage(std::string_view text);
    void OnAnnouncementReply(const message::AnnouncementReply& reply);

private:
    void LoadReadIds();
    void SaveReadIds() const;

    std::vector<std::pair<std::int32_t, Pages>> m_announceList;
    std::vector<std::pair<std::string, std::string>> m_replaceDictionary;
    std::regex m_regex;
    ReadAnnounceIDs m_readIds;
};

}  // namespace kestrow::hall
