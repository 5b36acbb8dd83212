#pragma once
// The text form of localization sheets.
//
// Rows are separated by line ends (CR LF, LF or a lone CR; a final line end starts no row). Cells
// are separated by the separator. In CSV (separator ',') a cell may be quoted as published
// spreadsheets write it: "a, b" holds a comma, "" inside quotes is one quote, and a quoted cell
// may span line ends. TSV cells are taken exactly as they stand.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::core {

class SheetText {
public:
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitCells(std::string_view row, char separator);

    // Reads the records of a sheet's lines one after another. A record is one line, or more when a
    // quoted CSV cell spans line ends (the lines are joined with "\n"); a quote that never closes
    // leaves its line to be read alone, as plain cells. Reading every record costs time linear in
    // the text: each record's lines are scanned once, and once a quote has been seen to stay open to
    // the last line, a later record that opens a quote across a line end is known to do the same.
    class RowReader {
    public:
        RowReader(const std::vector<std::string>& rows, char separator) : rows_(rows), separator_(separator) {}

        bool AtEnd() const { return index_ >= rows_.size(); }
        // The index of the next record's first line.
        size_t Index() const { return index_; }
        // The cells of the next record (call only while !AtEnd()).
        std::vector<std::string> Next();

    private:
        const std::vector<std::string>& rows_;
        char separator_;
        size_t index_ = 0;
        // A quote open at the start of any line from this one on stays open to the end.
        size_t openToEnd_ = static_cast<size_t>(-1);
    };
};

}  // namespace vantor::core
