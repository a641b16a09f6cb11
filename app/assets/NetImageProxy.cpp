/*
 * Fetches pictures by URL and hands the same decoded texture to everyone who asks. GetImage only
 * files a request; Update does the work, starting downloads, decoding finished ones and running
 * the stored callbacks. m_loadingCount counts URLs not yet finished and m_wwwCount those being
 * downloaded, so Update returns at once when nothing is pending. Clear aborts what still runs and
 * resets both counts together with the cache.
 */
#include "app/assets/NetImageProxy.h"

#include <algorithm>

namespace kestrow::app {

void NetImageProxy::GetImage(const std::string& src, ImageCallback action) {
    auto it = m_netImage.find(src);
    if (it != m_netImage.end()) {
        auto& entry = it->second;
        if (entry.status == EStatus::success || entry.status == EStatus::error) {
            if (action) {
                action(src, entry.texture);
            }
        } else if (action) {
            entry.action.push_back(std::move(action));
        }
        return;
    }
    TextureStatus entry;
    if (action) {
        entry.action.push_back(std::move(action));
    }
    m_netImage.emplace(src, std::move(entry));
    m_order.push_back(src);
    ++m_loadingCount;
}

void NetImageProxy::Update() {
    if (m_loadingCount < 1) {
        return;
    }
    // Callbacks may ask for more pictures or clear the cache: walk a copy of the order and look
    // every entry up again.
    const std::vector<std::string> order = m_order;
    for (const auto& url : order) {
        auto it = m_netImage.find(url);
        if (it == m_netImage.end()) {
            continue;
        }
        auto& entry = it->second;
        // Slots go in request order. Of five new URLs the first pass starts three; the fourth
        // starts when one of them finishes, in that same pass.
        if (entry.status == EStatus::waitingforload && m_wwwCount < MAX_DOWNLOAD_COUNT) {
            ++m_wwwCount;
            entry.status = EStatus::loading;
            engine::WebRequestOptions options;
            options.maxBytes = kMaxPictureBytes;
            entry.request = m_web.Get(url, options);
        }
        if (entry.status != EStatus::loading || !entry.request->isDone()) {
            continue;
        }
        const auto request = std::exchange(entry.request, nullptr);
        entry.texture = request->isError() ? nullptr : engine::Texture2D::Decode(request->bytes());
        entry.status = entry.texture ? EStatus::success : EStatus::error;
        m_loadingCount = std::max(0, m_loadingCount - 1);
        m_wwwCount = std::max(0, m_wwwCount - 1);
        // Callbacks and texture leave the entry first: a callback may call Clear, which destroys
        // the entry. With the status already final, a callback asking for this URL again is
        // answered at once.
        const auto callbacks = std::exchange(entry.action, {});
        const engine::TexturePtr texture = entry.texture;
        for (const auto& callback : callbacks) {
            callback(url, texture);
        }
    }
}

void NetImageProxy::Clear() {
    for (auto& [url, entry] : m_netImage) {
        if (entry.request) {
            entry.request->Abort();
        }
    }
    m_netImage.clear();
    m_order.clear();
    m_loadingCount = 0;
    m_wwwCount = 0;
}

void NetImageProxy::OnDestroy() {
    Clear();
    Proxy::OnDestroy();
}

std::optional<NetImageProxy::EStatus> NetImageProxy::StatusOf(const std::string& url) const {
    auto it = m_netImage.find(url);
    return it == m_netImage.end() ? std::nullopt : std::optional<EStatus>(it->second.status);
}

}  // namespace kestrow::app
