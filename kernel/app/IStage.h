#pragma once
// What the stage manager needs of a stage: closing, opening and unloading it, each answered by a
// promise. Stage kinds of the layers above combine it with their pooled view interfaces.
#include <memory>

#include "kernel/promises/IPromise.h"

namespace vantor::core {

class IStageManager;

class IStage {
public:
    virtual ~IStage() = default;
    virtual IPromisePtr<> CloseStage(IStageManager& stageManager) = 0;
    virtual IPromisePtr<> OpenStage(IStageManager& stageManager) = 0;
    virtual IPromisePtr<> UnloadStage(IStageManager& stageManager) = 0;
};

// The operations of a stage manager that do not depend on its link and view types.
class IStageManager {
public:
    virtual ~IStageManager() = default;
    virtual IPromisePtr<> LoadPrevious() = 0;
    virtual IStage* ActiveStage() const = 0;
};

}  // namespace vantor::core
