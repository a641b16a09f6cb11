/*
 * Holds chat messages for two kinds of channel: a bounded list kept in memory, and a private
 * conversation mirrored to a JSON file through LocalDataUtil. Records enter through the AddData
 * methods, which copy them with ChatMessageData::SetData and then set the read flag. A
 * conversation needs PrivateChatData::SetData first, since it builds the file name that reading,
 * writing and deleting use. The unread count is derived from the isRead flags and is brought up to
 * date before the document is written.
 */
#include "data/social/ChatData.h"

#include <algorithm>

#include "Chat.pb.h"
#include "app/ui/UITables.h"
#include "data/base/AccountFaces.h"
#include "data/base/JsonMembers.h"
#include "data/base/MissingService.h"
#include "framework/log/LogComponent.h"
#include "framework/storage/LocalDataUtil.h"

namespace kestrow::data {

using framework::IO::LocalDataUtil;

// Leaves isRead untouched, so the caller has to set it afterwards, as WorldChatData::AddData and
// PrivateChatData::Append do.
void ChatMessageData::SetData(const message::ChatMessageInfo& msg) {
    const message::SenderInfo& sender = msg.sender();
    senderUID = sender.senderuid();
    senderName = sender.sendername();
    avatarID = sender.avatarid();
    senderLegionName = sender.senderlegionname();
    senderGameServerAddress = sender.gsaddress();
    sendTime = msg.sendtime();
    content = msg.content();
}

std::optional<std::string> ChatMessageData::avatarIcon() const {
    const auto row = app::TableAvatar::Get(avatarID);
    return row ? std::optional<std::string>(row->image) : std::nullopt;
}

ChatMessageData& WorldChatData::AddData(const message::ChatMessageInfo& msg) {
    // With 200 lines held, the line at index 0 ends up at index 199 and the others move down by
    // one, so the list stays in order of arrival.
    if (m_messages.size() >= kMaxMessages) {
        // The oldest line moves to the back and is refilled: a full channel allocates nothing.
        std::rotate(m_messages.begin(), m_messages.begin() + 1, m_messages.end());
        m_messages.resize(kMaxMessages);
    } else {
        m_messages.emplace_back();
    }
    ChatMessageData& added = m_messages.back();
    // The object may be a reused line that still has its old values. SetData and SetRead together
    // overwrite all its fields, so a field added to ChatMessageData has to be set here too.
    added.SetData(msg);
    added.SetRead(false);
    return added;
}

void WorldChatData::SetRead() {
    for (ChatMessageData& message : m_messages) {
        message.SetRead(true);
    }
}

// The order of the two ids matters: own 7 with partner 12 gives "Chat/player_7_12.json", while own
// 12 with partner 7 gives another file. Two accounts on one device therefore keep separate
// histories.
std::string PrivateChatData::RecordFileName(std::int64_t ownUID, std::int64_t targetUID) {
    return "Chat/player_" + std::to_string(ownUID) + "_" + std::to_string(targetUID) + ".json";
}

void PrivateChatData::SetData(std::int64_t targetUID) {
    m_targetUID = targetUID;
    // The name has to be built before the read below, which opens whatever m_recordFileName holds.
    m_recordFileName = RecordFileName(OwnUID(), targetUID);
    ReadLocalData();
}

// Writes `damaged` only when a list is returned, so a caller that passes it should initialise it.
// Only "messages" is read; the other top-level members are ignored.
std::optional<std::vector<ChatMessageData>> PrivateChatData::ParseDocument(const nlohmann::json& document,
                                                                           bool* damaged) {
    bool bad = false;
    // The end iterator stands for a missing list, and the short-circuit below keeps it from being
    // dereferenced.
    const auto list = document.is_object() ? document.find("messages") : document.end();
    if (list == document.end() || !list->is_array()) {
        return std::nullopt;
    }
    std::vector<ChatMessageData> parsed;
    parsed.reserve(list->size());
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            // One bad entry does not cost the rest: a list of an object, the number 5 and another
            // object gives two messages and sets the damage flag.
            bad = true;
            continue;
        }
        ChatMessageData& message = parsed.emplace_back();
        ReadMember(entry, "senderUID", message.senderUID, bad);
        ReadMember(entry, "senderName", message.senderName, bad);
        ReadMember(entry, "senderLegionName", message.senderLegionName, bad);
        ReadMember(entry, "senderGameServerAddress", message.senderGameServerAddress, bad);
        ReadMember(entry, "sendTime", message.sendTime, bad);
        ReadMember(entry, "content", message.content, bad);
        ReadMember(entry, "isRead", message.isRead, bad);
        ReadMember(entry, "avatarID", message.avatarID, bad);
    }
    if (damaged != nullptr) {
        *damaged = bad;
    }
    return parsed;
}

std::optional<std::vector<ChatMessageData>> PrivateChatData::ParseFile(std::string_view text, bool* damaged) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return ParseDocument(document, damaged);
}

void PrivateChatData::ReadLocalData() {
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    if (!LocalDataUtil::ExistsFile(m_recordFileName)) {
        return;
    }
    // Read once per conversation, so a bad file is reported once; the next write replaces it.
    const auto document = LocalDataUtil::handler()->GetDocument(m_recordFileName);
    bool damaged = false;
    auto parsed = document ? ParseDocument(*document, &damaged) : std::nullopt;
    // A valid history without messages does not come here: the optional then holds an empty
    // vector.
    if (!parsed) {
        framework::LogComponent::LogException(nullptr, "{0} is not a chat history: read as empty",
                                              m_recordFileName);
        messages.clear();
    } else {
        if (damaged) {
            framework::LogComponent::LogException(
                nullptr, "{0} has members of the wrong type: read as their defaults", m_recordFileName);
        }
        messages = std::move(*parsed);
    }
    // Recounted from the loaded flags; the "notReadMessageCount" stored in the file is not
    // consulted.
    SetNotReadMessageCount();
}

nlohmann::ordered_json PrivateChatData::ToDocument() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ChatMessageData& message : messages) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["senderUID"] = message.senderUID;
        entry["senderName"] = message.senderName;
        entry["senderLegionName"] = message.senderLegionName;
        entry["senderGameServerAddress"] = message.senderGameServerAddress;
        entry["sendTime"] = message.sendTime;
        entry["content"] = message.content;
        entry["isRead"] = message.isRead;
        entry["avatarID"] = message.avatarID;
        // The icon is looked up again at each write, and null is stored when the avatar id has no
        // row. ParseDocument skips this member, so after loading the icon still comes from
        // avatarID.
        const auto icon = message.avatarIcon();
        entry["avatarIcon"] = icon ? nlohmann::ordered_json(*icon) : nlohmann::ordered_json(nullptr);
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["messages"] = std::move(list);
    document["targetUID"] = m_targetUID;
    document["notReadMessageCount"] = m_notReadMessageCount;
    return document;
}

void PrivateChatData::WriteLocalData() const {
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    // The store writes through a temporary file and a rename: a failed write keeps the old file.
    LocalDataUtil::handler()->SetOrderedDocument(m_recordFileName, ToDocument());
}

// Neither counts nor saves, so that a batch can do both once at its end. The reference points into
// `messages` and is invalidated when a later append reallocates the vector.
ChatMessageData& PrivateChatData::Append(const message::ChatMessageInfo& msg, bool read) {
    ChatMessageData& added = messages.emplace_back();
    added.SetData(msg);
    added.SetRead(read);
    return added;
}

ChatMessageData& PrivateChatData::AddData(const message::ChatMessageInfo& msg) {
    ChatMessageData& added = Append(msg, msg.sender().senderuid() == OwnUID());
    SetNotReadMessageCount();
    WriteLocalData();
    return added;
}

// Null entries are skipped. The file is written once for the whole batch, and also when the batch
// is empty.
void PrivateChatData::AddData(std::span<const message::ChatMessageInfo* const> msgs) {
    const std::int64_t own = OwnUID();
    for (const message::ChatMessageInfo* msg : msgs) {
        if (msg != nullptr) {
            Append(*msg, msg->sender().senderuid() == own);
        }
    }
    SetNotReadMessageCount();
    WriteLocalData();
}

void PrivateChatData::SetRead() {
    for (ChatMessageData& message : messages) {
        message.SetRead(true);
    }
    m_notReadMessageCount = 0;
    WriteLocalData();
}

// The partner and the file name stay set, so a later AddData starts a new history under the same
// name.
void PrivateChatData::Reset() {
    messages.clear();
    if (LocalDataUtil::ExistsFile(m_recordFileName)) {
        LocalDataUtil::DeleteFile(m_recordFileName);
    }
    m_notReadMessageCount = 0;
}

void PrivateChatData::SetNotReadMessageCount() {
    m_notReadMessageCount = static_cast<std::int32_t>(
        std::ranges::count_if(messages, [](const ChatMessageData& m) { return !m.isRead; }));
}

}  // namespace kestrow::data
