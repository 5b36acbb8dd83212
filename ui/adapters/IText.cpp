/*
 * Expands a label format by copying it piecewise into a new string.
 */
#include "ui/adapters/IText.h"

namespace vantor::core {

std::string IText::FillFormat(const std::string& format, const std::string& value) {
    static const std::string placeholder = "{0}";
    std::string out;
    size_t from = 0;
    while (true) {
        size_t at = format.find(placeholder, from);
        if (at == std::string::npos) break;
        out.append(format, from, at - from);
        out += value;
        // The search resumes in the format, not the output, so a value containing "{0}" is not
        // expanded again.
        from = at + placeholder.size();
    }
    out.append(format, from, std::string::npos);
    return out;
}

}  // namespace vantor::core
