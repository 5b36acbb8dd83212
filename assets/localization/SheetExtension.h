#pragma once
// The export format of a localization sheet: TSV (tab-separated) or CSV (comma-separated).
#include <cstdint>
#include <string_view>

namespace vantor::core {

enum class SheetExtension : int32_t { TSV = 0, CSV = 1 };

// "tsv" or "csv": the cache file's extension.
inline std::string_view LowerCaseName(SheetExtension extension) {
    return extension == SheetExtension::CSV ? "csv" : "tsv";
}
inline char SeparatorOf(SheetExtension extension) { return extension == SheetExtension::CSV ? ',' : '\t'; }

}  // namespace vantor::core
