#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class ChatMessageInfo;
}

namespace kestrow::data {

// One chat message. The text is kept as received; it is escaped where it is shown.
struct ChatMessageData {
    std::int64_t senderUID = 0;
    std::string senderName;
    std::string senderLegionName;
    std::string senderGameServerAddress;
    std::int64_t sendTime = 0;
    std::string content;
    bool isRead = false;
    std::int32_t avatarID = 0;

    void SetData(const message::ChatMessageInfo& msg);
    void SetRead(bool read) { isRead = read; }
    // The avatar's image, none when the id has no row.
    std::optional<std::string> avatarIcon() const;
};

// The world channel, in memory only, holding the newest `kMaxMessages` lines.
class WorldChatData {
public:
    static constexpr std::size_t kMaxMessages = 200;

    // A new unread message from the record, appended; when full the oldest goes, and its
    // storage takes the new line. Valid until the next change.
    ChatMessageData& AddData(const message::ChatMessageInfo& msg);
    void SetRead();

    const std::vector<ChatMessageData>& messages() const { return m_messages; }

private:
    std::vector<ChatMessageData> m_messages;
};

// One private conversation, kept on the device in a history file of the own account and the
// partner, rewritten whole (and atomically) on every change.
class PrivateChatData {
public:
    // Stores the partner, names the history file after the own account and the partner, and
    // reads it.
    void SetData(std::int64_t targetUID);
    // A missing file changes nothing; a file that is not a history is reported once and read as
    // empty, and the next write replaces it.
    void ReadLocalData();
    void WriteLocalData() const;

    // The own account's messages are stored read, every other one unread.
    ChatMessageData& AddData(const message::ChatMessageInfo& msg);
    void AddData(std::span<const message::ChatMessageInfo* const> msgs);
    void SetRead();
    // Empties the conversation and deletes its file; nothing is written.
    void Reset();

    std::int64_t targetUID() const { return m_targetUID; }
    std::int32_t notReadMessageCount() const { return m_notReadMessageCount; }
    const std::string& recordFileName() const { return m_recordFileName; }

    // "Chat/player_{own}_{partner}.json".
    static std::string RecordFileName(std::int64_t ownUID, std::int64_t targetUID);
    // The history file's messages; none when the text is not a history. Members of the wrong type
    // keep their initial value and set `damaged`.
    static std::optional<std::vector<ChatMessageData>> ParseFile(std::string_view text,
                                                                 bool* damaged = nullptr);
    static std::optional<std::vector<ChatMessageData>> ParseDocument(const nlohmann::json& document,
                                                                     bool* damaged = nullptr);
    nlohmann::ordered_json ToDocument() const;

    std::vector<ChatMessageData> messages;

private:
    ChatMessageData& Append(const message::ChatMessageInfo& msg, bool read);
    void SetNotReadMessageCount();

    std::int64_t m_targetUID = 0;
    std::int32_t m_notReadMessageCount = 0;
    std::string m_recordFileName;
};

}  // namespace kestrow::data
