// A private chat history file as stored on the device: any file reads as its messages or as
// empty (reported), the unread count is recounted from what was read, and the file written after
// the next message reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Chat.pb.h"
#include "data/social/ChatData.h"
#include "engine/FileBytes.h"
#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::data::PrivateChatData;
    using namespace kestrow::framework::IO;
    static kestrow::engine::Preferences s_preferences;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        kestrow::framework::GameFacade::CreateInstance();
        LocalDataUtil::SetHandler(
            std::make_unique<LocalDataSerializer>(kestrow::fuzz::ScratchFolder() / "chat", &s_preferences));
        return true;
    }();
    (void)s_ready;
    auto* serializer = static_cast<LocalDataSerializer*>(LocalDataUtil::handler());
    // No own account is registered, so the file is the one of uid 0.
    const std::string file = PrivateChatData::RecordFileName(0, 5);
    const auto path = serializer->DocumentPath(file);
    std::filesystem::create_directories(path.parent_path());
    kestrow::fuzz::WriteFile(path, data, size);
    (void)PrivateChatData::ParseFile(kestrow::fuzz::AsText(data, size));

    PrivateChatData chat;
    chat.SetData(5);
    std::int32_t unread = 0;
    for (const auto& message : chat.messages) {
        unread += message.isRead ? 0 : 1;
    }
    if (unread != chat.notReadMessageCount()) {
        std::abort();
    }
    com::vantrell::kestrow::protocol::gameserver::ChatMessageInfo said;
    said.mutable_sender()->set_senderuid(5);
    said.set_content("fresh \"line\"\n");
    chat.AddData(said);
    const auto text = kestrow::engine::ReadFileText(path);
    const auto written = text ? PrivateChatData::ParseFile(*text) : std::nullopt;
    if (!written || written->size() != chat.messages.size() || written->back().content != said.content()) {
        std::abort();
    }
    for (std::size_t i = 0; i < written->size(); ++i) {
        const auto& a = (*written)[i];
        const auto& b = chat.messages[i];
        if (a.senderUID != b.senderUID || a.content != b.content || a.senderName != b.senderName ||
            a.sendTime != b.sendTime || a.isRead != b.isRead || a.avatarID != b.avatarID) {
            std::abort();
        }
    }
    return 0;
}
