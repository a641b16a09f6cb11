/*
 * Get and Post fill in a shared WebRequest and pass it to Start, which wraps it in a curl easy
 * handle and queues that on the one multi handle. Nothing is transferred until Step runs: it
 * drives curl, which delivers body data through OnBody, then sorts the finished transfers by
 * outcome, and last applies aborts and time-outs. Queued requests end through Finish, or as
 * aborted when the service is destroyed. Each Transfer shares ownership of its request, so the
 * buffers curl uses outlive the caller's handle.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>
#include <stdexcept>

namespace kestrow::engine {

namespace {

// The flag is shared by the whole process, so several WebRequests objects, even on different
// threads, run curl's global set-up once.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Needs a live easy handle, so Finish calls it before the transfer is destroyed. curl reports -1
// for an unknown length; that and 0 leave m_bytesTotal as it was.
void WebRequests::ReadTotal(void* easy, WebRequest& request) {
    curl_off_t total = -1;
    if (curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) == CURLE_OK &&
        total > 0) {
        request.m_bytesTotal = static_cast<std::uint64_t>(total);
    }
}

// Owns the curl side of one request. curl keeps this object's address for OnBody, so it lives
// behind a unique_ptr: the address holds when m_transfers grows or erases.
struct WebRequest::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    ~Transfer() {
        if (headers != nullptr) {
            curl_slist_free_all(headers);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& request = *static_cast<Transfer*>(user)->request;
        const size_t n = size * count;
        const auto limit = request.m_options.maxBytes;
        // Checked before the append, so the body cannot pass a nonzero cap: with a limit of 100
        // and 90 bytes held, a 16-byte chunk is turned away whole and 90 stay.
        if (limit != 0 && request.m_body.size() + n > limit) {
            request.m_tooLarge = true;
            return 0;  // makes curl fail the transfer
        }
        request.m_body.insert(request.m_body.end(), data, data + n);
        return n;
    }
};

float WebRequest::downloadProgress() const {
    if (isDone()) {
        return 1.0f;
    }
    if (m_bytesTotal == 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(m_body.size()) / static_cast<double>(m_bytesTotal));
}

double WebRequest::elapsedSeconds() const {
    // A negative m_endTime marks a running request. Started at 10.0 and read at 12.5 it gives 2.5;
    // after Finish the value stands still.
    const double end = m_endTime >= 0.0 ? m_endTime : (m_clock ? m_clock->Now() : m_startTime);
    return end - m_startTime;
}

WebRequests::WebRequests(std::shared_ptr<IClock> clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = std::make_shared<SteadyClock>();
    }
    EnsureCurl();
    m_multi = curl_multi_init();
    if (m_multi == nullptr) {
        throw std::runtime_error("WebRequests: curl_multi_init failed");
    }
}

WebRequests::~WebRequests() {
    auto* multi = static_cast<CURLM*>(m_multi);
    for (auto& transfer : m_transfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        transfer->request->m_result = WebRequest::Result::Aborted;
        transfer->request->m_error = "aborted";
    }
    // libcurl wants this order: easy handles out of the multi handle, then cleaned up, and the
    // multi handle last.
    m_transfers.clear();
    curl_multi_cleanup(multi);
}

WebRequestPtr WebRequests::Get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = std::move(url);
    request->m_options = std::move(options);
    return Start(std::move(request));
}

WebRequestPtr WebRequests::Post(std::string url, std::string body, std::string_view contentType,
                                WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = std::move(url);
    request->m_method = WebRequest::Method::Post;
    request->m_postBody = std::move(body);
    request->m_options = std::move(options);
    if (!contentType.empty()) {
        request->m_options.headers.push_back(fmt::format("Content-Type: {}", contentType));
    }
    return Start(std::move(request));
}

WebRequestPtr WebRequests::Start(std::shared_ptr<WebRequest> request) {
    if (request->m_method == WebRequest::Method::Post) {
        request->m_options.maxRedirects = 0;  // a redirect would carry the body on
    }
    // Tested after the POST rule, so a POST with maxRedirects set is not rejected; a GET throws
    // before any curl handle exists.
    if (request->m_options.maxRedirects > 0 && !request->m_options.checkRedirect) {
        throw std::invalid_argument("WebRequests: a request that follows redirects needs checkRedirect");
    }
    request->m_clock = m_clock.get();
    request->m_startTime = m_clock->Now();
    auto transfer = std::make_unique<WebRequest::Transfer>();
    transfer->request = request;
    CURL* easy = curl_easy_init();
    // The caller still gets a request, already done and with 0 seconds elapsed. It is not put in
    // m_transfers, so Step does not meet it.
    if (easy == nullptr) {
        request->m_result = WebRequest::Result::ConnectionError;
        request->m_error = "curl_easy_init failed";
        request->m_endTime = request->m_startTime;
        return request;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed here, hop by hop (FollowRedirect), never by curl: each target is
    // checked before anything is asked of it. Only web protocols: a URL from content must not
    // read local files.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (request->m_options.maxBytes != 0) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request->m_options.maxBytes));
    }
    if (request->m_method == WebRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer and does not copy the body, so m_postBody must stay unchanged
        // while the transfer runs. The explicit size below lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->m_postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->m_postBody.size()));
    }
    for (const auto& header : request->m_options.headers) {
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    }
    if (transfer->headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    m_transfers.push_back(std::move(transfer));
    return request;
}

// Later entries move down by one, so the caller must not go on using `index`. The local `transfer`
// keeps the request alive to the end of this function; its destructor then cleans up the easy
// handle, already out of the multi handle.
void WebRequests::Finish(std::size_t index, WebRequest::Result result, std::string error) {
    auto transfer = std::move(m_transfers[index]);
    m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(index));
    auto& request = *transfer->request;
    ReadTotal(transfer->easy, request);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), transfer->easy);
    request.m_result = result;
    request.m_error = std::move(error);
    request.m_endTime = m_clock->Now();
}

bool WebRequests::FollowRedirect(WebRequest::Transfer& transfer) {
    auto& request = *transfer.request;
    const WebRequestOptions& options = request.m_options;
    char* target = nullptr;
    if (request.m_redirectsFollowed >= options.maxRedirects || !options.checkRedirect ||
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || target == nullptr) {
        return false;
    }
    // The target's text belongs to the easy handle, so it is copied before that handle gets a new
    // URL.
    std::string next(target);
    if (const std::string refusal = options.checkRedirect(next); !refusal.empty()) {
        request.m_error = fmt::format("redirect to {} refused: {}", next, refusal);
        return false;
    }
    auto* multi = static_cast<CURLM*>(m_multi);
    // A finished easy handle runs again only after it is removed and added anew. m_startTime is
    // left alone, so the time-out spans all hops together.
    curl_multi_remove_handle(multi, transfer.easy);
    ++request.m_redirectsFollowed;
    request.m_currentUrl = std::move(next);
    // Drops the 3xx answer's own body, which would otherwise stand in front of the final one and
    // count against maxBytes.
    request.m_body.clear();
    request.m_bytesTotal = 0;
    request.m_responseCode = 0;
    curl_easy_setopt(transfer.easy, CURLOPT_URL, request.m_currentUrl.c_str());
    curl_multi_add_handle(multi, transfer.easy);
    return true;
}

void WebRequests::Step() {
    auto* multi = static_cast<CURLM*>(m_multi);
    if (m_transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(multi, &running);

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        for (std::size_t i = 0; i < m_transfers.size(); ++i) {
            if (m_transfers[i]->easy != msg->easy_handle) {
                continue;
            }
            auto& request = *m_transfers[i]->request;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &request.m_responseCode);
            // Copied out because Finish removes the easy handle, after which curl no longer
            // vouches for the message's contents.
            const CURLcode code = msg->data.result;
            // Tested first: a 0 from OnBody reaches this point as a curl write error, which the
            // next branch would report as a ConnectionError.
            if (request.m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                Finish(i, WebRequest::Result::TooLarge,
                       fmt::format("body longer than {} bytes", request.m_options.maxBytes));
            } else if (code != CURLE_OK) {
                Finish(i, WebRequest::Result::ConnectionError, curl_easy_strerror(code));
            } else if (request.m_responseCode >= 300 && request.m_responseCode <= 399 &&
                       FollowRedirect(*m_transfers[i])) {
                // on its way to the next hop
            } else if (request.m_responseCode < 200 || request.m_responseCode > 299) {
                std::string error = fmt::format("HTTP {}", request.m_responseCode);
                if (!request.m_error.empty()) {
                    error += ", " + request.m_error;
                }
                Finish(i, WebRequest::Result::ProtocolError, std::move(error));
            } else {
                Finish(i, WebRequest::Result::Success, {});
            }
            break;
        }
    }

    // Announced totals, time-outs and abandoned requests.
    const double now = m_clock->Now();
    // Runs backwards because Finish erases: ending entry 1 of three moves entry 2 down to 1, which
    // was already looked at. Requests finished above have left the list, so an answer wins over an
    // abort or time-out in the same step.
    for (std::size_t i = m_transfers.size(); i-- > 0;) {
        auto& transfer = *m_transfers[i];
        auto& request = *transfer.request;
        ReadTotal(transfer.easy, request);
        // A count of 1 means that only the Transfer itself still holds the request.
        if (request.m_abortRequested || transfer.request.use_count() == 1) {
            Finish(i, WebRequest::Result::Aborted, "aborted");
        } else if (request.m_options.timeoutSeconds > 0.0 &&
                   now - request.m_startTime >= request.m_options.timeoutSeconds) {
            Finish(i, WebRequest::Result::TimedOut,
                   fmt::format("no answer within {} s", request.m_options.timeoutSeconds));
        }
    }
}

}  // namespace kestrow::engine
