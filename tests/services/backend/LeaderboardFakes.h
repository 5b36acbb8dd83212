/*
 * Gives the leaderboard code a score that a test can change at will, and records which picture
 * addresses the code asks for. The getter reads the score when it is called, so a new value counts
 * for the next post without setting the source again. The network's promises stay pending, so
 * nothing that waits for a download goes on.
 */
#pragma once
// Stand-ins around the leaderboard module: the game's scores (one score for every board, posted
// while `canPost`) and a network whose picture downloads are counted and never answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/net/INetworkManager.h"
#include "assets/values/BigNumber.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/TypedPromise.h"
#include "services/backend/leaderboards/PlayfabLeaderboardManager.h"

namespace backendtest {

class TestScores : public qorvane::core::ScoresHandler {
public:
    vantor::core::BigNumber score = 0;
    bool canPost = true;
    std::function<vantor::core::BigNumber()> GetScoreForLeaderboard(const std::string&) override {
        // Captures this object by pointer, so the getter must not be called once the object is
        // gone.
        return [this] { return score; };
    }
    bool CanPostScore(const std::string&) override { return canPost; }
};

class CountingNet : public vantor::core::Module, public vantor::core::INetworkManager {
public:
    std::vector<std::string> images;
    vantor::core::IPromisePtr<std::string> Get(const std::string&, int) override {
        return vantor::core::Promise<std::string>::Create();
    }
    vantor::core::IPromisePtr<std::shared_ptr<vantor::core::Texture>> DownloadImage(const std::string& url) override {
        // Recorded in request order and with duplicates kept, so a test can compare the whole
        // list.
        images.push_back(url);
        return vantor::core::Promise<std::shared_ptr<vantor::core::Texture>>::Create();
    }
    vantor::core::IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string&,
                                                                std::function<void(int64_t)>) override {
        return vantor::core::Promise<std::vector<uint8_t>>::Create();
    }
};

}  // namespace backendtest
