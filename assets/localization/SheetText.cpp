#include "assets/localization/SheetText.h"

#include <algorithm>

namespace vantor::core {

std::vector<std::string> SheetText::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// Splits one CSV record; false when it ends inside an open quote.
bool SplitQuoted(std::string_view row, char separator, std::vector<std::string>& cells) {
    cells.clear();
    std::string cell;
    size_t i = 0;
    while (true) {
        cell.clear();
        if (i < row.size() && row[i] == '"') {
            ++i;
            bool closed = false;
            while (i < row.size()) {
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += row[i++];
            }
            if (!closed) return false;
            // Text after the closing quote belongs to the cell as it stands.
            while (i < row.size() && row[i] != separator) cell += row[i++];
        } else {
            while (i < row.size() && row[i] != separator) cell += row[i++];
        }
        cells.push_back(cell);
        if (i >= row.size()) return true;
        ++i;  // the separator
    }
}

}  // namespace

std::vector<std::string> SheetText::SplitCells(std::string_view row, char separator) {
    std::vector<std::string> cells;
    if (separator == ',') {
        if (SplitQuoted(row, separator, cells)) return cells;
        // An unclosed quote: the text stands as it is.
    }
    cells.clear();
    size_t start = 0;
    while (true) {
        const size_t end = row.find(separator, start);
        if (end == std::string_view::npos) {
            cells.emplace_back(row.substr(start));
            return cells;
        }
        cells.emplace_back(row.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> SheetText::RowReader::Next() {
    const size_t first = index_;
    if (separator_ != ',') {
        ++index_;
        return SplitCells(rows_[first], separator_);
    }
    // One pass over the record's characters, line after line, with the same rules as SplitQuoted.
    std::vector<std::string> cells;
    std::string cell;
    bool atCellStart = true;
    bool quoted = false;
    size_t line = first;
    while (true) {
        const std::string& row = rows_[line];
        for (size_t i = 0; i < row.size(); ++i) {
            const char c = row[i];
            if (quoted) {
                if (c != '"') {
                    cell += c;
                } else if (i + 1 < row.size() && row[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;  // text after the closing quote belongs to the cell as it stands
                }
            } else if (c == separator_) {
                cells.push_back(std::move(cell));
                cell.clear();
                atCellStart = true;
            } else if (atCellStart && c == '"') {
                quoted = true;
                atCellStart = false;
            } else {
                cell += c;
                atCellStart = false;
            }
        }
        if (!quoted) {
            cells.push_back(std::move(cell));
            index_ = line + 1;
            return cells;
        }
        // The quote is open at the line end: the record goes on, unless it is known to stay open.
        if (line + 1 >= rows_.size() || line + 1 >= openToEnd_) break;
        ++line;
        cell += '\n';
    }
    // A quote that never closes: every line after the first was entered with the quote open, and
    // from each of them it stays open to the end.
    openToEnd_ = std::min(openToEnd_, first + 1);
    index_ = first + 1;
    return SplitCells(rows_[first], separator_);
}

}  // namespace vantor::core
