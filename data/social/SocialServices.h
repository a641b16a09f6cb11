#pragma once

// What other areas reach of the hall's chat service. The service sets itself in the registry
// while it lives; with none, nothing is sent.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class IChatService {
public:
    // Tells the server the chat language of the current text language.
    virtual void SendChooseLanguage() = 0;

protected:
    ~IChatService() = default;
};

inline IChatService* ChatService() {
    return app::FindFace<IChatService>();
}
inline void SetChatService(std::weak_ptr<IChatService> chat) {
    app::SetFace<IChatService>(std::move(chat));
}

}  // namespace kestrow::data
