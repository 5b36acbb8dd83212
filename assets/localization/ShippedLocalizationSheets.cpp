/*
 * Reads the list of shipped sheets and turns each entry into a GoogleLocalizationSheet filled with
 * the rows of its file. Load parses and checks the list, then checks each entry's name and path
 * before it opens the file. Format errors are rethrown with the list's path in front, and one bad
 * entry ends the whole load.
 */
#include "assets/localization/ShippedLocalizationSheets.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assets/localization/SheetText.h"
#include "platform/base/ContainedPath.h"
#include "platform/base/Errors.h"
#include "platform/codec/Utf.h"
#include "platform/json/DomReader.h"

namespace vantor::core {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as it stands, so SplitLines sees the same line ends on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw platform::NotFoundException("Cannot read localization sheet file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::shared_ptr<GoogleLocalizationSheet>> ShippedLocalizationSheets::Load(const std::filesystem::path& folder) {
    const auto listPath = folder / "sheets.json";
    std::string error;
    std::optional<nlohmann::ordered_json> read = platform::json::ReadDom(ReadFile(listPath), &error);
    if (!read) throw platform::FormatException("Malformed " + listPath.string() + ": " + error);
    nlohmann::ordered_json list = std::move(*read);
    // The order matters: only an object can be asked for "sheets", and operator[] on this
    // non-const value would insert a missing key.
    if (!list.is_object() || !list.contains("sheets") || !list["sheets"].is_array())
        throw platform::FormatException("Malformed " + listPath.string() + ": \"sheets\" must be a list");

    std::vector<std::shared_ptr<GoogleLocalizationSheet>> sheets;
    for (const auto& entry : list["sheets"]) {
        try {
            const std::string name = entry.at("name").get<std::string>();
            const std::filesystem::path file = entry.at("file").get<std::string>();
            if (name.empty() || name.find_first_of("/\\") != std::string::npos)
                throw platform::FormatException("invalid sheet name \"" + name + "\"");
            // Normalizing first lets "a/../Main.tsv" pass as "Main.tsv" and refuses
            // "a/../../x.tsv", which becomes "../x.tsv".
            if (file.is_absolute() || file.lexically_normal().string().starts_with(".."))
                throw platform::FormatException("sheet file " + file.string() + " is outside the folder");
            // The test above sees only the text of the path; this one goes by the real path on
            // disk.
            if (!platform::RealPathLiesInside(folder, folder / file))
                throw platform::FormatException("sheet file " + file.string() +
                                                " is refused: its real path lies outside the folder");
            auto sheet = std::make_shared<GoogleLocalizationSheet>();
            sheet->SetName(name);
            // The comparison is case-sensitive, so ".CSV" is read as TSV.
            sheet->sheetExtension = file.extension() == ".csv" ? SheetExtension::CSV : SheetExtension::TSV;
            // value() covers absent members only; one of the wrong type throws and is reported as
            // a malformed list.
            sheet->publishedGoogleSheetUrl = entry.value("publishedGoogleSheetUrl", std::string());
            sheet->downloadTimeout = entry.value("downloadTimeout", 3);
            sheet->downloadSheetOnLoad = entry.value("downloadSheetOnLoad", false);
            sheet->downloadedSheet = SheetText::SplitLines(platform::codec::StripUtf8Bom(ReadFile(folder / file)));
            sheets.push_back(std::move(sheet));
        } catch (const nlohmann::json::exception& e) {
            throw platform::FormatException("Malformed " + listPath.string() + ": " + e.what());
        } catch (const platform::FormatException& e) {
            throw platform::FormatException("Malformed " + listPath.string() + ": " + e.Message());
        }
    }
    return sheets;
}

}  // namespace vantor::core
