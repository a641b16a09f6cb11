// The announcements' two parsers of outside input: any read-id file reads as ids or as nothing
// (and what is written reads back equal), and any announcement text goes through the image-tag
// rewrite and the reply handler without a crash; a rewrite with no image tag left is final, and
// the pages end grouped by type and sorted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Common.pb.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/social/AnnounceProxy.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrow;
    using Ids = hall::AnnounceProxy::ReadAnnounceIDs;
    static engine::Engine s_engine;
    static const bool s_ready = [] {
        fuzz::SilenceLogs();
        return true;
    }();
    (void)s_ready;
    const std::string text(fuzz::AsText(data, size));

    if (const auto ids = Ids::ParseFile(text)) {
        const auto again = Ids::ParseDocument(ids->ToDocument());
        if (!again || again->ids != ids->ids) {
            std::abort();
        }
    }

    framework::GameFacade::CreateInstance();
    auto* facade = framework::GameFacade::instance();
    facade->RegisterProxy<hall::AnnounceProxy>(std::make_shared<hall::AnnounceProxy>());
    auto& announce = *facade->GetProxy<hall::AnnounceProxy>();
    const std::string rewritten = announce.ParseImage(text);
    // A second pass finds nothing new to rewrite in what the first wrote.
    if (announce.ParseImage(rewritten) != rewritten && rewritten.find("<img src=") == std::string::npos) {
        std::abort();
    }
    message::AnnouncementReply reply;
    for (int type : {1, 2, 1}) {
        auto* page = reply.add_announcements();
        page->set_type(static_cast<message::Const::AnnouncementType>(type));
        page->set_id(static_cast<std::int32_t>(size));
        page->set_content(text);
        page->set_title(text);
    }
    announce.OnAnnouncementReply(reply);
    if (announce.announceList().size() != 2 || announce.announceList()[0].first != 1) {
        std::abort();
    }
    framework::GameFacade::DestroyInstance();
    return 0;
}
