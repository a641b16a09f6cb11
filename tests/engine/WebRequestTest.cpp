/*
 * Runs HTTP requests against a local server and checks how they end: result code, error text,
 * bytes and progress. Get and Post hand back a handle at once, and the transfer moves on as Step
 * is called, so the tests keep stepping until the handle reports done and read it after that.
 * Server behaviours such as stalling, cutting short or redirecting are set by path before the
 * request starts. Timeouts are measured on a clock that the test advances by hand.
 */
#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/AssetServer.h"

namespace kestrow::engine {
namespace {

using testing::AssetServer;

// Hands FrameUntil the step to repeat and the condition to wait for. Callers assert the result, so
// a wait that ends without the condition stops the test before it reads an unfinished request.
bool StepUntil(WebRequests& web, const std::function<bool()>& done) {
    return testing::FrameUntil([&] { web.Step(); }, done);
}

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() : m_root(MakeRoot()), m_server(m_root) {
        std::ofstream(m_root / "hello.txt") << "hello";
        // This stream is closed when the constructor returns, so all 200000 bytes are in the file
        // before a test body asks for them.
        std::ofstream big(m_root / "big.bin", std::ios::binary);
        big << std::string(200000, 'x');
    }
    ~WebRequestTest() override { std::filesystem::remove_all(m_root); }

    // Static, because it runs in the initialiser list before a member exists. The clock's tick
    // count in the name keeps the redirect test's second root apart from the fixture's.
    static std::filesystem::path MakeRoot() {
        auto root =
            std::filesystem::temp_directory_path() /
            ("kestrow-web-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root);
        return root;
    }

    // The order of these members matters: the server is built from the root and the requests from
    // the clock. Teardown runs backwards, so m_web goes before the server it talks to.
    std::filesystem::path m_root;
    AssetServer m_server;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    WebRequests m_web{m_clock};
};

TEST_F(WebRequestTest, GetGivesTextBytesAndProgress) {
    auto request = m_web.Get(m_server.BaseUrl() + "big.bin");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->bytesReceived(), 200000u);
    EXPECT_EQ(request->bytesTotal(), 200000u);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    // A finished transfer leaves the count although its handle is still held.
    EXPECT_EQ(m_web.inFlight(), 0u);

    auto text = m_web.Get(m_server.BaseUrl() + "hello.txt");
    ASSERT_TRUE(StepUntil(m_web, [&] { return text->isDone(); }));
    EXPECT_EQ(text->text(), "hello");
}

TEST_F(WebRequestTest, FailuresEndAsErrors) {
    struct Case {
        const char* path;
        AssetServer::Behaviour behaviour;
        WebRequest::Result expected;
    };
    // An answer with an error status is a protocol error; an answer that breaks off is a
    // connection error.
    const Case cases[] = {
        {"hello.txt", AssetServer::Behaviour::NotFound, WebRequest::Result::ProtocolError},
        {"big.bin", AssetServer::Behaviour::ServerError, WebRequest::Result::ProtocolError},
        {"big.bin", AssetServer::Behaviour::Truncate, WebRequest::Result::ConnectionError},
        {"absent.bin", AssetServer::Behaviour::Normal, WebRequest::Result::ProtocolError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_server.SetBehaviour(c.path, c.behaviour);
        auto request = m_web.Get(m_server.BaseUrl() + c.path);
        ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), c.expected);
        EXPECT_TRUE(request->isError());
        EXPECT_FALSE(request->error().empty());
        // big.bin is used by two rows, so a row puts the server back to normal.
        m_server.SetBehaviour(c.path, AssetServer::Behaviour::Normal);
    }
    // Nothing listens there: a connection error, not a hang.
    auto refused = m_web.Get("http://127.0.0.1:1/x");
    ASSERT_TRUE(StepUntil(m_web, [&] { return refused->isDone(); }));
    EXPECT_EQ(refused->result(), WebRequest::Result::ConnectionError);
}

TEST_F(WebRequestTest, OversizedBodyIsRefused) {
    WebRequestOptions options;
    options.maxBytes = 1000;
    auto request = m_web.Get(m_server.BaseUrl() + "big.bin", options);
    ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::TooLarge);
    // The count stays within the limit although the file is 200000 bytes long.
    EXPECT_LE(request->bytesReceived(), 1000u);
}

TEST_F(WebRequestTest, StalledAnswerTimesOutOnTheInjectedClock) {
    m_server.SetBehaviour("hello.txt", AssetServer::Behaviour::Stall);
    WebRequestOptions options;
    options.timeoutSeconds = 5.0;
    auto request = m_web.Get(m_server.BaseUrl() + "hello.txt", options);
    // The clock stands still until the server holds the connection, so what times out is a request
    // already waiting for its answer.
    ASSERT_TRUE(StepUntil(m_web, [&] { return m_server.Open() == 1; }));
    m_clock->Advance(4.9);
    m_web.Step();
    EXPECT_FALSE(request->isDone());
    m_clock->Advance(0.2);
    // 4.9 s was within the limit of 5; 4.9 + 0.2 = 5.1 s is past it.
    m_web.Step();
    EXPECT_EQ(request->result(), WebRequest::Result::TimedOut);
    EXPECT_DOUBLE_EQ(request->elapsedSeconds(), 5.1);
    m_server.ReleaseStalls();
}

TEST_F(WebRequestTest, AbortAndDroppedHandlesEndTheTransfer) {
    m_server.SetBehaviour("hello.txt", AssetServer::Behaviour::Stall);
    auto aborted = m_web.Get(m_server.BaseUrl() + "hello.txt");
    m_web.Get(m_server.BaseUrl() + "hello.txt");  // handle dropped at once
    aborted->Abort();
    m_web.Step();
    EXPECT_EQ(aborted->result(), WebRequest::Result::Aborted);
    // One step clears both: the aborted request and the one with no handle left.
    EXPECT_EQ(m_web.inFlight(), 0u);
    m_server.ReleaseStalls();
}

TEST_F(WebRequestTest, PostSendsTheBody) {
    auto request = m_web.Post(m_server.BaseUrl() + "echo", "a=1&b=2", "application/x-www-form-urlencoded");
    ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    // The echo puts the content type before the body, so one comparison covers both.
    EXPECT_EQ(request->text(), "application/x-www-form-urlencoded|a=1&b=2");
}

TEST_F(WebRequestTest, OnlyWebSchemesAreFetched) {
    auto request = m_web.Get("file:///etc/hostname");
    ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(request->bytes().empty());
}

// Redirects: none by default; a request that follows them has every hop checked before anything
// is asked of the target, and stops at its count.
TEST_F(WebRequestTest, RedirectsAreFollowedOnlyThroughTheHopCheck) {
    const auto otherRoot = MakeRoot();
    std::ofstream(otherRoot / "elsewhere.txt") << "elsewhere";
    AssetServer other(otherRoot);
    m_server.SetRedirect("out", other.BaseUrl() + "elsewhere.txt");
    m_server.SetRedirect("home", m_server.BaseUrl() + "hello.txt");
    m_server.SetRedirect("twice", m_server.BaseUrl() + "home");
    const std::string own = m_server.BaseUrl();
    // Gives an empty string to let a hop through, or the reason for refusing it, which comes back
    // in the request's error.
    const auto sameServer = [own](std::string_view url) {
        return url.starts_with(own) ? std::string() : std::string("another host");
    };
    struct Case {
        const char* path;
        long maxRedirects;
        WebRequest::Result expected;
        const char* error;  // a part of it
        const char* text;
    };
    // The path twice needs two hops, first to home and then to hello.txt: a limit of 3 reaches the
    // text, a limit of 1 stops at the second 302.
    const Case cases[] = {
        {"out", 0, WebRequest::Result::ProtocolError, "HTTP 302", ""},
        {"home", 0, WebRequest::Result::ProtocolError, "HTTP 302", ""},
        {"out", 3, WebRequest::Result::ProtocolError, "refused: another host", ""},
        {"home", 3, WebRequest::Result::Success, "", "hello"},
        {"twice", 3, WebRequest::Result::Success, "", "hello"},
        {"twice", 1, WebRequest::Result::ProtocolError, "HTTP 302", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " with " + std::to_string(c.maxRedirects));
        WebRequestOptions options;
        options.maxRedirects = c.maxRedirects;
        if (c.maxRedirects > 0) {
            options.checkRedirect = sameServer;
        }
        auto request = m_web.Get(own + c.path, options);
        ASSERT_TRUE(StepUntil(m_web, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), c.expected);
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), c.text);
    }
    EXPECT_EQ(other.RequestCount("elsewhere.txt"), 0);

    WebRequestOptions unchecked;
    unchecked.maxRedirects = 5;
    // Following redirects without a check is refused by Get itself, with no handle to wait on.
    EXPECT_THROW(m_web.Get(own + "out", unchecked), std::invalid_argument);
    // The fixture removes just its own root.
    std::filesystem::remove_all(otherRoot);
}

}  // namespace
}  // namespace kestrow::engine
