/*
 * Turns an announcement reply into page lists grouped by type and keeps the set of read page ids
 * in step with local storage. OnInit loads the stored ids first; a reply then rebuilds the lists,
 * marks pages by those ids, rewrites image tags in their content and sends the badge counts.
 * SetRead later marks a single page, saves and sends the counts again. A page's read flag and the
 * id set state the same fact, so they have to change together.
 */
#include "hall/social/AnnounceProxy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/text/Localization.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "framework/storage/LocalDataUtil.h"

namespace kestrow::hall {
namespace {

using framework::IO::LocalDataUtil;

// A width or height as a 32-bit float; 0 when the whole text is not a finite number.
float ParseSize(std::string_view text) {
    // from_chars accepts no leading blank or plus sign and stops at the first character it can't
    // use, so the end check refuses a partial number: "100px" gives 0, and so do "inf" and an
    // empty text.
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

// The default text of a 32-bit float: at most 7 significant digits, no trailing zeros.
std::string FloatText(float value) {
    // A ratio of 1/3 is written as 0.3333333 and 4.0 as 4.
    return fmt::format("{:.7g}", value);
}

// Continues behind the inserted text, so a replacement that contains the searched text is not
// replaced again. The searched text must not be empty: it would match at every position and the
// loop would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// --- the stored read ids ---

std::optional<AnnounceProxy::ReadAnnounceIDs> AnnounceProxy::ReadAnnounceIDs::ParseDocument(
    const nlohmann::json& document, bool* damaged) {
    // Anything but an object takes the end iterator, so one test covers both a wrong document type
    // and a missing key.
    const auto list = document.is_object() ? document.find("ids") : document.end();
    if (list == document.end() || !list->is_array()) {
        return std::nullopt;
    }
    ReadAnnounceIDs parsed;
    bool bad = false;
    for (const nlohmann::json& entry : *list) {
        // The upper bound is tested on the unsigned value where the entry is unsigned:
        // 18446744073709551615 read as a signed 64-bit number would be -1 and pass as a valid id.
        if (!entry.is_number_integer() ||
            entry.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            (entry.is_number_unsigned()
                 ? entry.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                 : entry.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
            bad = true;
            continue;
        }
        parsed.ids.insert(static_cast<std::int32_t>(entry.get<std::int64_t>()));
    }
    // Written only when a document was recognised; on the nullopt return above, the caller's flag
    // keeps its old value.
    if (damaged != nullptr) {
        *damaged = bad;
    }
    return parsed;
}

// Parses with exceptions turned off, so malformed JSON comes back as a discarded value and ends as
// nullopt, not as a throw.
std::optional<AnnounceProxy::ReadAnnounceIDs> AnnounceProxy::ReadAnnounceIDs::ParseFile(std::string_view text,
                                                                                        bool* damaged) {
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return ParseDocument(document, damaged);
}

// The set gives the ids in ascending order without duplicates. With no ids the array is still
// written, because ParseDocument takes a document without it as unreadable.
nlohmann::json AnnounceProxy::ReadAnnounceIDs::ToDocument() const {
    nlohmann::json document = nlohmann::json::object();
    document["ids"] = nlohmann::json::array();
    for (const std::int32_t id : ids) {
        document["ids"].push_back(id);
    }
    return document;
}

// --- the proxy ---

AnnounceProxy::AnnounceProxy() : m_regex("<img src=(.+?) width=(.+?) height=(.+?) />") {
    KESTROW_PATCHABLE_CONSTRUCTOR(AnnounceProxy);
}

void AnnounceProxy::OnInit() {
    KESTROW_PATCHABLE(AnnounceProxy, OnInit);
    HallFeatureProxy::OnInit();
    // The ids must be loaded before the reply handler is registered: a reply handled with an empty
    // set would mark its pages unread and then save that empty set over the stored one.
    LoadReadIds();
    static const app::HandlerRow<AnnounceProxy> kHandlers[] = {
        {EConnection::HTTP, protocol::ids::AnnouncementReply, &AnnounceProxy::OnAnnouncementReply},
    };
    app::RegisterHandlers(*this, kHandlers);
}

void AnnounceProxy::LoadReadIds() {
    // Starts from empty, so a repeated call keeps no ids from the previous load. Without a storage
    // handler or a file the set stays empty and nothing is written.
    m_readIds = {};
    if (LocalDataUtil::handler() == nullptr || !LocalDataUtil::ExistsFile(kCategory)) {
        return;
    }
    const auto document = LocalDataUtil::handler()->GetDocument(kCategory);
    bool damaged = false;
    auto parsed = document ? ReadAnnounceIDs::ParseDocument(*document, &damaged) : std::nullopt;
    if (!parsed) {
        // An unreadable file must not hold up the login: no page counts as read, and the file
        // is written afresh.
        framework::LogComponent::LogException(
            nullptr, "{0} is not a read-id file: read as empty and rewritten", kCategory);
        SaveReadIds();
        return;
    }
    m_readIds = std::move(*parsed);
    if (damaged) {
        framework::LogComponent::LogException(
            nullptr, "{0} holds ids that are no integer: skipped and rewritten", kCategory);
        SaveReadIds();
    }
}

void AnnounceProxy::SaveReadIds() const {
    if (LocalDataUtil::handler() != nullptr) {
        LocalDataUtil::handler()->SetDocument(kCategory, m_readIds.ToDocument());
    }
}

const std::vector<std::pair<std::int32_t, AnnounceProxy::Pages>>& AnnounceProxy::announceList() const {
    KESTROW_PATCHABLE(AnnounceProxy, announceList);
    return m_announceList;
}

const AnnounceProxy::ReadAnnounceIDs& AnnounceProxy::readIds() const {
    KESTROW_PATCHABLE(AnnounceProxy, readIds);
    return m_readIds;
}

int AnnounceProxy::FindAnnounceIndex(std::int32_t type) const {
    KESTROW_PATCHABLE(AnnounceProxy, FindAnnounceIndex, type);
    for (std::size_t i = 0; i < m_announceList.size(); ++i) {
        if (m_announceList[i].first == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer goes into m_announceList and holds only until the next reply, which clears and sorts
// that list.
const AnnounceProxy::Pages* AnnounceProxy::GetAnnounce(std::int32_t type) const {
    KESTROW_PATCHABLE(AnnounceProxy, GetAnnounce, type);
    const int index = FindAnnounceIndex(type);
    return index >= 0 ? &m_announceList[static_cast<std::size_t>(index)].second : nullptr;
}

void AnnounceProxy::SetRead(std::int32_t type, std::int32_t id) {
    KESTROW_PATCHABLE(AnnounceProxy, SetRead, type, id);
    // An id already in the set needs no second write to storage and no new badge.
    if (m_readIds.ids.count(id) != 0) {
        return;
    }
    const int index = FindAnnounceIndex(type);
    if (index < 0) {
        return;
    }
    for (data::PageData& page : m_announceList[static_cast<std::size_t>(index)].second) {
        if (page.id == id) {
            // The flag and the set are both updated before the two calls below, since SaveReadIds
            // writes the set while SendReddot counts the flags. An id that no page of this type
            // carries is never stored.
            page.read = true;
            m_readIds.ids.insert(id);
            SaveReadIds();
            SendReddot(type);
            return;
        }
    }
}

void AnnounceProxy::SendReddot(std::int32_t type) const {
    KESTROW_PATCHABLE(AnnounceProxy, SendReddot, type);
    const Pages* pages = GetAnnounce(type);
    if (pages == nullptr) {
        return;
    }
    const auto unread = [](const Pages& list) {
        return static_cast<std::int32_t>(
            std::count_if(list.begin(), list.end(), [](const data::PageData& page) { return !page.read; }));
    };
    // Qualified because the method of the same name in this class hides the base one. With 2
    // unread pages in this type and 3 in another, the type's badge gets 2 and the menu badge gets
    // 5.
    HallFeatureProxy::SendReddot(Reddot::Get(kCategory, static_cast<std::int64_t>(type), unread(*pages)));
    std::int32_t total = 0;
    for (const auto& [entryType, list] : m_announceList) {
        total += unread(list);
    }
    HallFeatureProxy::SendReddot(Reddot::Get(MenuReddot::MENU, MenuReddot::MENU_ANNOUNCE, total));
}

std::string AnnounceProxy::ParseImage(std::string_view text) {
    KESTROW_PATCHABLE(AnnounceProxy, ParseImage, text);
    m_replaceDictionary.clear();
    // The pattern is tried only where a tag starts, over a window that ends at the line's end
    // ("." matches no line break) or after kMaxTagLength: the regex engine's depth grows with the
    // text it walks, and a flood of tags in a long text would otherwise take the stack or the frame.
    constexpr std::string_view kStart = "<img src=";
    // Counts the tag starts tried, including repeated tags and starts that match nothing, so one
    // text costs at most kMaxTags regex runs.
    std::size_t candidates = 0;
    for (std::size_t at = text.find(kStart); at != std::string_view::npos; at = text.find(kStart, at + 1)) {
        if (++candidates > kMaxTags) {
            engine::LogWarning(
                fmt::format("Announcements: more than {} image tags, the rest left as written", kMaxTags));
            break;
        }
        // Without a line break find_first_of gives npos, the largest value, and min turns it into
        // the end of the text.
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n", at), text.size());
        const std::size_t windowEnd = std::min(lineEnd, at + kMaxTagLength);
        std::cmatch match;
        // match_continuous ties the match to the window's start; otherwise the engine would walk
        // on to later tags that this loop visits itself.
        if (!std::regex_search(text.data() + at, text.data() + windowEnd, match, m_regex,
                               std::regex_constants::match_continuous)) {
            continue;
        }
        std::string whole = match.str(0);
        at += whole.size() - 1;  // the next search starts after this tag, as an iteration would
        // One entry per distinct tag is enough, because ReplaceAll changes all copies of it in a
        // single pass.
        if (std::any_of(m_replaceDictionary.begin(), m_replaceDictionary.end(),
                        [&whole](const auto& entry) { return entry.first == whole; })) {
            continue;
        }
        float width =
            ParseSize(std::string_view(match[2].first, static_cast<std::size_t>(match[2].length())));
        const float height =
            ParseSize(std::string_view(match[3].first, static_cast<std::size_t>(match[3].length())));
        // The quad tag takes its width as a ratio to the height: width=200 height=50 gives size=50
        // width=4. A height that is 0, negative or unreadable skips the division, and the width
        // stays as parsed.
        if (height > 0.0f) {
            width /= height;
        }
        m_replaceDictionary.emplace_back(std::move(whole),
                                         fmt::format("<quad _raw={} size={} width={} />", match.str(1),
                                                     FloatText(height), FloatText(width)));
    }
    // Replacing works on a copy after the scan is done, so the positions found in the original
    // text stay valid throughout. A text without matching tags comes back unchanged.
    std::string out(text);
    for (const auto& [from, to] : m_replaceDictionary) {
        ReplaceAll(out, from, to);
    }
    return out;
}

void AnnounceProxy::OnAnnouncementReply(const message::AnnouncementReply& reply) {
    KESTROW_PATCHABLE(AnnounceProxy, OnAnnouncementReply, reply);
    m_announceList.clear();
    const std::string language = app::Localization::GetLanguageID();
    for (const message::AnnouncementProto& proto : reply.announcements()) {
        const std::int32_t type = static_cast<std::int32_t>(proto.type());
        int index = FindAnnounceIndex(type);
        if (index < 0) {
            m_announceList.emplace_back(type, Pages{});
            index = static_cast<int>(m_announceList.size()) - 1;
        }
        data::PageData page;
        page.id = proto.id();
        page.type = type;
        // Reads the ids from before this reply, so the set must stay untouched until the last page
        // is built.
        page.read = m_readIds.ids.count(proto.id()) != 0;
        page.title.ParseFrom(proto.title(), language);
        page.content.ParseFrom(ParseImage(proto.content()), language);
        page.buttonGoTo = proto.link();
        m_announceList[static_cast<std::size_t>(index)].second.push_back(std::move(page));
    }
    // Ids no longer announced are forgotten.
    m_readIds.ids.clear();
    // Rebuilds the set from the page flags: with 1, 2 and 3 read and a reply that lists 2 and 5,
    // only 2 remains. The lists are already complete here, so each SendReddot call counts the full
    // menu total.
    for (const auto& [type, pages] : m_announceList) {
        for (const data::PageData& page : pages) {
            if (page.read) {
                m_readIds.ids.insert(page.id);
            }
        }
        SendReddot(type);
    }
    SaveReadIds();
    // Sorted last, as the index taken for each entry above refers to the order of arrival. Types
    // are unique in the list, so no two entries tie.
    std::sort(m_announceList.begin(), m_announceList.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace kestrow::hall
