// tessary-backend: the reference backend on loopback.
//
//   tessary-backend --port N --data FILE
//
// Serves the backend calls on 127.0.0.1:N (0: any free port) from the SQLite store FILE (made
// when missing; ":memory:" keeps nothing), with the reference cloud functions installed. Prints
// "tessary-backend listening on 127.0.0.1:<port>" once it accepts calls, and stops on SIGINT or
// SIGTERM. The test levers under /Admin/ exist only when TESSARY_BACKEND_ADMIN_KEY is set in the
// environment; the key is never printed.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include <pthread.h>

#include "platform/sdk/backend/ReferenceCloudFunctions.h"
#include "tools/backend/LoopbackBackendServer.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "tessary-backend: %s\nusage: tessary-backend --port N --data FILE\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long port = -1;
    std::string data;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("a value is missing after " + arg).c_str());
        std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return Usage("the port must be a number from 0 to 65535");
        } else if (arg == "--data") {
            data = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (port < 0) return Usage("--port is required");
    if (data.empty()) return Usage("--data is required");

    // The signals are taken by one thread of ours; the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        platform::sdk::backend::EmbeddedBackendServer store(data);
        platform::sdk::backend::ReferenceCloudFunctions::Install(store);
        const char* adminKey = std::getenv("TESSARY_BACKEND_ADMIN_KEY");
        tessary::backend::LoopbackBackendServer server(store, adminKey ? adminKey : "");
        int bound = server.Bind(static_cast<int>(port));
        if (bound < 0) {
            std::fprintf(stderr, "tessary-backend: cannot listen on 127.0.0.1:%ld\n", port);
            return 1;
        }
        std::atomic<bool> signalled{false};
        std::atomic<bool> served{false};
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            signalled = true;
            // A stop that comes before the server runs is lost, so it is repeated until it took.
            while (!served) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        std::printf("tessary-backend listening on 127.0.0.1:%d\n", bound);
        std::fflush(stdout);
        server.Serve();
        served = true;
        // Serve also ends without a signal when the server fails; wake the stopper then.
        if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessary-backend: %s\n", e.what());
        return 1;
    }
    return 0;
}
