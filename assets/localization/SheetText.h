#pragma once
// The text form of localization sheets.
//
// Rows are separated by line ends (CR LF, LF or a lone CR; a final line end starts no row). Cells
// are separated by the separator. In CSV (separator ',') a cell may be quoted as published
// spreadsheets write it: "a, b" holds a comma, "" inside quotes is one quote, and a quoted cell
// may span line ends. TSV cells are taken exactly as they stand.
#include <string>
#include <string_view>
#include <vector>

namespace vantor::core {

class SheetText {
public:
    static std::vector<std::string> SplitLines(std::string_view text);
    // The cells of the row at `index`, moving `index` past the rows it used (more than one when a
    // quoted CSV cell spans line ends; those are joined with "\n").
    static std::vector<std::string> ReadRow(const std::vector<std::string>& rows, size_t& index, char separator);
    static std::vector<std::string> SplitCells(std::string_view row, char separator);
};

}  // namespace vantor::core
