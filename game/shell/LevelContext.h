#pragma once
// The base of a game's level: a level context whose config is a TConfig data asset (an ILevelConfig),
// loaded from `configLink` at Load. A config that cannot be loaded (or no link) is replaced by a
// fresh default TConfig.
#include <memory>

#include "game/shell/LevelConfigLink.h"
#include "game/shell/LevelContextBase.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"

namespace qorvane::hypercasual::views {

template <typename TConfig>
class LevelContext : public LevelContextBase {
public:
    std::shared_ptr<LevelConfigLink> configLink;

    const TConfig* Config() const { return config.get(); }
    const ILevelConfig* ConfigBase() const override { return config.get(); }

protected:
    vantor::core::IPromisePtr<> LoadConfig() override {
        auto result = vantor::core::Promise<>::Create();
        if (!configLink || configLink->IsEmpty()) {
            config = MakeDefault();
            result->Resolve();
            return result;
        }
        std::weak_ptr<bool> weak = lifetime;
        configLink->template LoadOrCreate<TConfig>()
            ->Done([this, weak, result](const std::shared_ptr<TConfig>& loaded) {
                if (weak.expired()) return;
                config = loaded ? loaded : MakeDefault();
                result->Resolve();
            })
            .Catch([this, weak, result](const std::exception_ptr&) {
                if (weak.expired()) return;
                config = MakeDefault();
                result->Resolve();
            });
        return result;
    }

    std::shared_ptr<TConfig> config;

private:
    static std::shared_ptr<TConfig> MakeDefault() { return std::make_shared<TConfig>(); }
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::views
