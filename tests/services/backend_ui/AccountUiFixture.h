#pragma once
// The account and leaderboard widgets over the embedded server: the backend's modules on their own
// frame pump (the backend fixture) and a headless windows manager on a runtime, both stepped
// together. Shipped templates are read as the asset system reads them. The backend part is a base
// before the windows part, so the windows (which hold boards and modules) go first at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/net/INetworkManager.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/ui/Text.h"
#include "services/backend/leaderboards/PlayfabLeaderboardManager.h"
#include "services/backend/ui/AccountUi.h"
#include "tests/services/backend/BackendFixture.h"
#include "tests/services/backend/LeaderboardFakes.h"
#include "tests/services/backend/Outcome.h"
#include "tests/support/Catalog.h"
#include "tests/ui/windows/LocalizedWindowsFixture.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/toolkit/ToolkitTypes.h"

namespace accountuitest {

using namespace backendtest;
namespace sdk = platform::sdk::backend;
namespace calls = sdk::calls;

struct BackendPart {
    BackendFixture b;
};

struct AccountUiFixture : BackendPart, wintest::LocalizedWindowsFixture {
    std::shared_ptr<CountingNet> net = std::make_shared<CountingNet>();

    AccountUiFixture() {
        b.app.net = net;
        vantor::core::RegisterUiFrameworkTypes(platform::reflect::TypeRegistry::Default());
        vantor::utils::ui::RegisterStandardWindowTypes();
        qorvane::utils::ui::RegisterToolkitTypes();
        qorvane::utils::ui::AccountUi::SetApp(&b.app);
    }
    ~AccountUiFixture() override { qorvane::utils::ui::AccountUi::SetApp(nullptr); }

    // A shipped template under its address; no error may be logged while it is read.
    template <typename T>
    T* Shipped(const std::string& address, const std::string& file) {
        const size_t errors = log->Count(platform::LogLevel::Error) + log->Count(platform::LogLevel::Warning);
        auto document = testsupport::ReadContentJson(file);
        EXPECT_TRUE(document) << file;
        if (!document) return nullptr;
        platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), address);
        platform::GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
        reader.ReadFields();
        reader.Activate();
        T* window = root ? root->GetComponent<T>() : nullptr;
        templates[address] = window;
        EXPECT_NE(window, nullptr) << address;
        EXPECT_EQ(log->Count(platform::LogLevel::Error) + log->Count(platform::LogLevel::Warning), errors)
            << address << ": "
            << (log->Messages(platform::LogLevel::Warning).empty() ? ""
                                                                   : log->Messages(platform::LogLevel::Warning).back())
            << " / "
            << (log->Messages(platform::LogLevel::Error).empty() ? ""
                                                                 : log->Messages(platform::LogLevel::Error).back());
        return window;
    }

    // One frame of both pumps.
    void Step(int n = 1, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            b.timer->Step(dt);
            runtime.Step(dt);
        }
    }
    void Pump() { Step(40); }

    static std::string Plain(const vantor::core::GenericText& text) {
        auto* label = text.Transform()->gameObject()->GetComponent<platform::ui::Text>();
        return label ? label->parsedText() : "";
    }
    static bool Active(platform::GameObject* object) { return object && object->activeSelf(); }
};

// The leaderboard module over the fixture's login, with the boards a test configures.
struct Boards {
    std::shared_ptr<TestScores> scores = std::make_shared<TestScores>();
    std::vector<std::shared_ptr<qorvane::playfab::PlayfabLeaderboardConfig>> configs;
    std::shared_ptr<qorvane::playfab::PlayfabLeaderboardManager> manager;

    void Start(BackendFixture& b, const std::vector<std::string>& ids) {
        // The windows show the boards; the posts are the module's own tests'.
        scores->canPost = false;
        for (const auto& id : ids) {
            auto config = std::make_shared<qorvane::playfab::PlayfabLeaderboardConfig>();
            config->id = id;
            config->titleKey = "#board_" + id;
            configs.push_back(config);
        }
        manager = std::make_shared<qorvane::playfab::PlayfabLeaderboardManager>(
            std::make_shared<HeldConfigLink>(std::make_shared<qorvane::playfab::LeaderboardsConfig>()));
        manager->SetBoardSource([this] { return configs; });
        manager->SetScoreSource([this] { return scores; });
        BackendFixture* fixture = &b;
        manager->SetGameTime([fixture] { return fixture->timer->scaled; });
        manager->SetUp(&b.app);
        manager->Init();
        b.app.AddReady(manager);
    }
};

}  // namespace accountuitest
