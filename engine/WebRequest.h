#pragma once
// Web requests on libcurl's multi interface. Nothing blocks: `WebRequests::Step` (once per frame,
// main thread) moves every transfer on by what the sockets allow and finishes the ones that are
// done. A request is a shared handle: the caller reads its state, progress and result from it,
// and dropping the last handle of a running request aborts the transfer at the next step.
//
// Time-outs are measured on the injected clock, so tests stall a server and step a manual clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"

namespace kestrow::engine {

struct WebRequestOptions {
    double timeoutSeconds = 30.0;        // whole request; 0 waits forever
    std::uint64_t maxBytes = 0;          // a longer body fails the request; 0 takes any length
    std::vector<std::string> headers{};  // "Name: value"
    // Redirects a GET follows (a POST follows none); with 0 a 3xx answer ends the request as a
    // ProtocolError with its code. Each hop's absolute target goes through `checkRedirect` first,
    // which a request that follows any must have: a hop it refuses ends the request the same way,
    // and nothing is asked of the refused target.
    long maxRedirects = 0;
    // Empty when `url` may be fetched, else why not.
    std::function<std::string(std::string_view url)> checkRedirect{};
};

class WebRequest {
public:
    enum class Method { Get, Post };
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, TimedOut, TooLarge, Aborted };

    // The URL asked for, and the one answering now (after the redirects followed so far).
    const std::string& url() const { return m_url; }
    const std::string& currentUrl() const { return m_currentUrl.empty() ? m_url : m_currentUrl; }
    Method method() const { return m_method; }
    bool isDone() const { return m_result != Result::InProgress; }
    Result result() const { return m_result; }
    // Done with anything but a 2xx answer.
    bool isError() const { return isDone() && m_result != Result::Success; }
    // What went wrong, empty on success.
    const std::string& error() const { return m_error; }
    long responseCode() const { return m_responseCode; }

    const std::vector<std::uint8_t>& bytes() const { return m_body; }
    std::string_view text() const { return {reinterpret_cast<const char*>(m_body.data()), m_body.size()}; }
    // Bytes so far and the announced total (0 while unknown).
    std::uint64_t bytesReceived() const { return m_body.size(); }
    std::uint64_t bytesTotal() const { return m_bytesTotal; }
    // 0..1 of the announced total; 0 while unknown, 1 when done.
    float downloadProgress() const;
    // Seconds from the start to completion (or to now while running), on the service's clock.
    double elapsedSeconds() const;

    // Stops the transfer at the next step; the request ends as Aborted.
    void Abort() { m_abortRequested = true; }

private:
    friend class WebRequests;
    struct Transfer;

    std::string m_url;
    std::string m_currentUrl;
    long m_redirectsFollowed = 0;
    Method m_method = Method::Get;
    std::string m_postBody;
    WebRequestOptions m_options;
    std::vector<std::uint8_t> m_body;
    std::uint64_t m_bytesTotal = 0;
    long m_responseCode = 0;
    Result m_result = Result::InProgress;
    std::string m_error;
    double m_startTime = 0.0;
    double m_endTime = -1.0;
    const IClock* m_clock = nullptr;
    bool m_abortRequested = false;
    bool m_tooLarge = false;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

class WebRequests {
public:
    explicit WebRequests(std::shared_ptr<IClock> clock);
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    WebRequestPtr Get(std::string url, WebRequestOptions options = {});
    WebRequestPtr Post(std::string url, std::string body, std::string_view contentType,
                       WebRequestOptions options = {});

    // Moves every transfer on without waiting and completes the finished ones. Main thread.
    void Step();
    // Transfers not yet completed.
    std::size_t inFlight() const { return m_transfers.size(); }

private:
    WebRequestPtr Start(std::shared_ptr<WebRequest> request);
    static void ReadTotal(void* easy, WebRequest& request);
    void Finish(std::size_t index, WebRequest::Result result, std::string error);
    // Sends the transfer on to the 3xx answer's target when the options allow it; false when the
    // answer stands.
    bool FollowRedirect(WebRequest::Transfer& transfer);

    std::shared_ptr<IClock> m_clock;
    void* m_multi = nullptr;
    std::vector<std::unique_ptr<WebRequest::Transfer>> m_transfers;
};

}  // namespace kestrow::engine
