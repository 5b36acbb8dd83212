#include "platform/json/DomReader.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::json {

namespace {

using Member = std::pair<std::string, Dom>;
using Members = std::vector<std::pair<const std::string, Dom>>;

// Objects up to this size are checked for duplicate keys pair by pair; larger ones through a sort.
constexpr size_t kSmallObject = 16;

// Builds the Dom from nlohmann's reading events. Open objects and lists wait on a stack, each with
// its own plain list of members or items, moved into the tree once complete. The frames of the stack
// are kept for the next object or list at the same depth, so their lists grow only to the largest
// one seen there: each object or list of the tree costs one allocation, at its final size.
class DomBuilder {
public:
    using number_integer_t = Dom::number_integer_t;
    using number_unsigned_t = Dom::number_unsigned_t;
    using number_float_t = Dom::number_float_t;
    using string_t = Dom::string_t;
    using binary_t = Dom::binary_t;

    explicit DomBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Place(Dom(nullptr)); }
    bool boolean(bool value) { return Place(Dom(value)); }
    bool number_integer(number_integer_t value) { return Place(Dom(value)); }
    bool number_unsigned(number_unsigned_t value) { return Place(Dom(value)); }
    bool number_float(number_float_t value, const string_t&) { return Place(Dom(value)); }
    bool string(string_t& value) { return Place(Dom(std::move(value))); }
    bool binary(binary_t& value) { return Place(Dom::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(true); }
    bool key(string_t& value) {
        stack_[depth_ - 1].key = std::move(value);
        return true;
    }
    bool end_object() {
        Frame& frame = stack_[--depth_];
        Dom object = MakeObject(frame.members);
        frame.members.clear();
        return Place(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Frame& frame = stack_[--depth_];
        Dom list = Dom::array();
        auto& items = list.get_ref<Dom::array_t&>();
        items.reserve(frame.items.size());
        for (Dom& item : frame.items) items.push_back(std::move(item));
        frame.items.clear();
        return Place(std::move(list));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // Without the library's "[json.exception.parse_error.101] " prefix.
        std::string_view message = ex.what();
        if (message.size() > 1 && message.front() == '[') {
            size_t close = message.find("] ");
            if (close != std::string_view::npos) message.remove_prefix(close + 2);
        }
        error_ = std::string(message);
        return false;
    }

    Dom TakeRoot() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    struct Frame {
        bool isObject = false;
        std::vector<Member> members;
        std::vector<Dom> items;
        std::string key;
    };

    bool Open(bool isObject) {
        if (static_cast<int>(depth_) >= maxDepth_) {
            error_ = "the JSON nests deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        if (depth_ == stack_.size()) stack_.emplace_back();
        stack_[depth_++].isObject = isObject;
        return true;
    }

    bool Place(Dom&& value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return true;
        }
        Frame& top = stack_[depth_ - 1];
        if (top.isObject)
            top.members.emplace_back(std::move(top.key), std::move(value));
        else
            top.items.push_back(std::move(value));
        return true;
    }

    // The object of the members in reading order; a repeated key keeps its first place and takes
    // the last value.
    static Dom MakeObject(std::vector<Member>& members) {
        std::vector<bool> dropped;
        if (members.size() > 1) {
            if (members.size() <= kSmallObject) {
                for (size_t i = 1; i < members.size(); ++i)
                    for (size_t j = 0; j < i; ++j)
                        if (!IsDropped(dropped, j) && members[j].first == members[i].first) {
                            members[j].second = std::move(members[i].second);
                            Drop(dropped, members.size(), i);
                            break;
                        }
            } else {
                std::vector<uint32_t> order(members.size());
                for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
                std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                    int c = members[a].first.compare(members[b].first);
                    return c != 0 ? c < 0 : a < b;
                });
                // Runs of one key: the first of the run keeps its place and takes each later value.
                for (size_t i = 0; i < order.size();) {
                    size_t j = i + 1;
                    for (; j < order.size() && members[order[j]].first == members[order[i]].first; ++j) {
                        members[order[i]].second = std::move(members[order[j]].second);
                        Drop(dropped, members.size(), order[j]);
                    }
                    i = j;
                }
            }
        }
        Dom object = Dom::object();
        auto& list = static_cast<Members&>(object.get_ref<Dom::object_t&>());
        list.reserve(members.size());
        for (size_t i = 0; i < members.size(); ++i)
            if (!IsDropped(dropped, i)) list.emplace_back(std::move(members[i].first), std::move(members[i].second));
        return object;
    }

    static bool IsDropped(const std::vector<bool>& dropped, size_t i) { return !dropped.empty() && dropped[i]; }
    static void Drop(std::vector<bool>& dropped, size_t size, size_t i) {
        if (dropped.empty()) dropped.assign(size, false);
        dropped[i] = true;
    }

    int maxDepth_;
    // Frames [0, depth_) are open; the ones above are kept for reuse.
    std::vector<Frame> stack_;
    size_t depth_ = 0;
    Dom root_;
    std::string error_;
};

}  // namespace

std::optional<Dom> ReadDom(std::string_view text, std::string* error, int maxDepth) {
    DomBuilder builder(maxDepth);
    bool read = false;
    try {
        read = Dom::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!read) {
        if (error) *error = builder.Error().empty() ? std::string("the JSON cannot be read") : builder.Error();
        return std::nullopt;
    }
    return builder.TakeRoot();
}

void AppendNewMember(Dom& object, std::string key, Dom&& value) {
    auto& list = static_cast<Members&>(object.get_ref<Dom::object_t&>());
    list.emplace_back(std::move(key), std::move(value));
}

}  // namespace platform::json
