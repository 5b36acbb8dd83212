#pragma once
// Describes one code module of the build; the field names are the keys of the build system's
// module-definition files.
#include <string>
#include <vector>

namespace vantor::core::shareddata {

struct AssemblyDefinition {
    std::string name;
    std::vector<std::string> references;
    std::vector<std::string> includePlatforms;
    std::vector<std::string> excludePlatforms;
    bool allowUnsafeCode = false;
    bool overrideReferences = false;
    std::vector<std::string> precompiledReferences;
    bool autoReferenced = false;
    std::vector<std::string> defineConstraints;
    std::vector<std::string> versionDefines;
    bool noEngineReferences = false;
};

}  // namespace vantor::core::shareddata
