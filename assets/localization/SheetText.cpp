#include "assets/localization/SheetText.h"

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

std::vector<std::string> SheetText::ReadRow(const std::vector<std::string>& rows, size_t& index, char separator) {
    std::vector<std::string> cells;
    if (separator == ',') {
        std::string record = rows[index];
        size_t last = index;
        while (!SplitQuoted(record, separator, cells) && last + 1 < rows.size()) {
            ++last;
            record += '\n';
            record += rows[last];
        }
        if (SplitQuoted(record, separator, cells)) {
            index = last + 1;
            return cells;
        }
        // A quote that never closes: read the row alone, as plain cells.
    }
    cells = SplitCells(rows[index], separator);
    ++index;
    return cells;
}

}  // namespace vantor::core
