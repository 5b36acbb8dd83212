#pragma once
// A real HTTP server on 127.0.0.1 for the network tests: handlers are registered on server()
// before Start(); the server runs on a thread of its own and is stopped and joined by the
// destructor. Slow handlers wait on the gate (bounded), which Release() opens step by step and the
// destructor opens fully.
//
// FrameLoop steps a runtime until a condition holds, idling on the HTTP client's sockets between
// frames (never sleeping), with a frame cap.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"

namespace nettest {

// Waits (bounded) until a server accepts; false when it did not within `limit`.
inline bool WaitUntilRunning(httplib::Server& server, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class LoopbackServer {
public:
    LoopbackServer() {
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = 1 << 30;
        }
        cv_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::Server& server() { return server_; }
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that is accepting: wait until it is (bounded).
        if (!WaitUntilRunning(server_)) throw std::runtime_error("the loopback server did not start within 10 s");
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Opens the gate one step: handlers waiting for step n go on once Release() was called n times.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            ++released_;
        }
        cv_.notify_all();
    }
    // Called from handlers: waits until the gate has been opened `step` times, at most `limit`.
    bool WaitForRelease(int step = 1, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [this, step] { return released_ >= step; });
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    int released_ = 0;
};

// A loopback port on which nothing listens: bound once by us, then closed.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Steps frames until `done` holds; a failure saying so when the cap was reached first.
inline ::testing::AssertionResult FrameLoop(platform::Runtime& runtime, const std::function<bool()>& done,
                                            int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return ::testing::AssertionSuccess();
        platform::net::HttpClient::Shared().WaitForActivity(20);
        runtime.Step(1.0f / 60.0f);
    }
    if (done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still waiting after " << maxFrames << " frames";
}

}  // namespace nettest
