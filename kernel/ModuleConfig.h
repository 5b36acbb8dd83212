#pragma once

namespace vantor::core {

// Base of every module configuration asset; `enableDebugLog` switches a module's own logging.
class ModuleConfig {
public:
    virtual ~ModuleConfig() = default;
    bool enableDebugLog = false;
};

}  // namespace vantor::core
