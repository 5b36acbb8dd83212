// A localization sheet's text, split into rows as the sheets load it and into records and cells as
// the localization module reads it. The records are written back in the sheet's own form (CSV with
// quotes where a cell needs them; TSV as it stands) and read again: the same records. Both texts
// also go through the module: every key looks up the same text, formatted with a few arguments, in
// every language of the header.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/CompositeFormat.h"
#include "assets/localization/LocalizationConfig.h"
#include "assets/localization/LocalizationManager.h"
#include "assets/localization/SheetText.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/codec/Utf.h"
#include "platform/device/DeviceLanguage.h"

namespace tessary::fuzz {

namespace {

using vantor::core::SheetText;
using SheetRecords = std::vector<std::vector<std::string>>;

// Enough to cover the reader without letting one input run for long.
constexpr size_t kMaxLookups = 64;

SheetRecords ReadRecords(const std::vector<std::string>& rows, char separator) {
    SheetRecords records;
    SheetText::RowReader reader(rows, separator);
    while (!reader.AtEnd()) records.push_back(reader.Next());
    return records;
}

bool NeedsQuotes(const std::string& cell) { return cell.find_first_of(",\"\n\r") != std::string::npos; }

std::string WriteSheet(const SheetRecords& records, char separator) {
    std::string out;
    for (const auto& cells : records) {
        for (size_t k = 0; k < cells.size(); ++k) {
            if (k > 0) out += separator;
            const std::string& cell = cells[k];
            if (separator == ',' && NeedsQuotes(cell)) {
                out += '"';
                for (char c : cell) {
                    if (c == '"') out += '"';
                    out += c;
                }
                out += '"';
            } else {
                out += cell;
            }
        }
        out += '\n';
    }
    return out;
}

// The texts the module gives for every key of the records, in every language of the header.
std::vector<std::string> Lookups(const std::vector<std::string>& rows, const SheetRecords& records, char separator) {
    auto config = std::make_shared<vantor::core::LocalizationConfig>();
    vantor::core::LocalizationManager manager(config);
    manager.ParseSheet(rows, separator, "fuzz");
    std::vector<std::string> out;
    if (records.empty()) return out;
    const vantor::core::FormatArguments args{int64_t{42}, 1.5, std::string("text")};
    size_t lookups = 0;
    for (size_t k = 1; k < records[0].size(); ++k) {
        auto language = platform::device::ParseDeviceLanguage(platform::codec::TrimWhiteSpace(records[0][k]));
        if (!language) continue;
        manager.SetLanguage(*language);
        for (size_t r = 1; r < records.size() && lookups < kMaxLookups; ++r, ++lookups) {
            if (records[r].empty()) continue;
            out.push_back(manager.GetText(records[r][0]));
            out.push_back(manager.GetText(records[r][0], args));
        }
    }
    return out;
}

}  // namespace

void LocalizationSheet(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const char separator = data[0] == 'c' ? ',' : '\t';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<std::string> rows = SheetText::SplitLines(platform::codec::StripUtf8Bom(text));
    const SheetRecords records = ReadRecords(rows, separator);
    const std::string written = WriteSheet(records, separator);
    const std::vector<std::string> rewrittenRows = SheetText::SplitLines(written);
    if (ReadRecords(rewrittenRows, separator) != records)
        Mismatch("localization_sheet", "the records read differently once written as\n" + written);

    // The module strips a byte-order mark from the first row once more; that row is the header,
    // whose first cell (the key column's title) nothing reads. Compare lookups only where no mark
    // is left to strip, so that both texts split their header alike.
    if (!rows.empty() && platform::codec::StripUtf8Bom(rows[0]).size() != rows[0].size()) return;
    if (Lookups(rows, records, separator) != Lookups(rewrittenRows, records, separator))
        Mismatch("localization_sheet", "the module finds other texts once the sheet is written as\n" + written);
}

}  // namespace tessary::fuzz
