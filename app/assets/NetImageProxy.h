#pragma once
// Pictures by URL for the hall and the battle (the raw-image control, pictures inline in rich
// text): each URL is fetched once through the engine's web requests, decoded into a texture and
// kept until `Clear` (leaving the hall or the battle). At most three downloads run at once. A
// redirect is not followed (its target was never checked): the picture fails.
//
// Textures are shared handles: `Clear` drops the proxy's hold, and a control still showing one
// keeps a valid texture until it asks again.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/base/Proxy.h"
#include "engine/Texture.h"
#include "engine/WebRequest.h"

namespace kestrow::app {

// unpatchable: the loader's own cache behind the picture controls, not a game service.
class NetImageProxy : public Proxy {
public:
    enum class EStatus { waitingforload = 0, loading = 1, success = 2, error = 3 };
    using ImageCallback = std::function<void(const std::string& url, const engine::TexturePtr& texture)>;
    static constexpr int MAX_DOWNLOAD_COUNT = 3;
    // A picture larger than this is refused as an error.
    static constexpr std::uint64_t kMaxPictureBytes = 16u << 20;

    explicit NetImageProxy(engine::WebRequests& web) : m_web(web) {}

    // Calls back at once for a finished URL (no texture after an error); otherwise from Update.
    void GetImage(const std::string& src, ImageCallback action);
    void Update() override;
    // Drops every texture and running download; their callbacks never run.
    void Clear();
    void OnDestroy() override;

    int loadingCount() const { return m_loadingCount; }
    int wwwCount() const { return m_wwwCount; }
    // The state of a URL, or nothing when it is not in the cache.
    std::optional<EStatus> StatusOf(const std::string& url) const;

private:
    struct TextureStatus {
        EStatus status = EStatus::waitingforload;
        engine::TexturePtr texture;
        engine::WebRequestPtr request;
        std::vector<ImageCallback> action;
    };

    engine::WebRequests& m_web;
    // In request order: the cache and the queue at once.
    std::vector<std::string> m_order;
    std::unordered_map<std::string, TextureStatus> m_netImage;
    int m_loadingCount = 0;
    int m_wwwCount = 0;
};

}  // namespace kestrow::app
