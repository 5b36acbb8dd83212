#pragma once
// The localization sheets the game ships in its content folder, so that it shows its texts with
// no network. The folder holds "sheets.json" and the sheet files it lists:
//
//     { "sheets": [ { "name": "Main", "file": "Main.tsv",
//                     "publishedGoogleSheetUrl": "", "downloadTimeout": 3, "downloadSheetOnLoad": false } ] }
//
// Each entry becomes a GoogleLocalizationSheet named `name` whose stored rows are the file's lines
// (".csv" files are CSV, every other file TSV). With an address set, the sheet is also downloaded
// and cached as any published sheet. Files are relative to the folder; absolute paths and ".." are
// refused.
#include <filesystem>
#include <memory>
#include <vector>

#include "assets/localization/GoogleLocalizationSheet.h"

namespace vantor::core {

class ShippedLocalizationSheets {
public:
    // The sheets in the listed order. Throws platform::NotFoundException when "sheets.json" or a
    // listed file is missing and platform::FormatException for a malformed list.
    static std::vector<std::shared_ptr<GoogleLocalizationSheet>> Load(const std::filesystem::path& folder);
};

}  // namespace vantor::core
