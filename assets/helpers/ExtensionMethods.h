#pragma once
// The framework's small shared helpers: collections (count, first, last, average, random pick,
// shuffle, deep copy, topological sort), texts of times, multipliers and file sizes, small text
// helpers and number helpers.
//
// Random picks and shuffles draw from the one shared generator (platform::SharedRandom()).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmpxx.h>

#include "assets/helpers/Duration.h"
#include "assets/helpers/IDeepCopy.h"
#include "assets/helpers/LocalizedText.h"
#include "platform/base/Errors.h"
#include "platform/base/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace vantor::core {

class ExtensionMethods {
public:
    // ---- collections ----

    template <std::ranges::input_range R>
    static int CountFast(R&& sequence) {
        int count = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it) ++count;
        return count;
    }

    // The first element, or the empty value (T{}) when there is none.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> FirstOrDefaultFast(R&& sequence) {
        auto it = std::ranges::begin(sequence);
        if (it == std::ranges::end(sequence)) return std::ranges::range_value_t<R>{};
        return *it;
    }

    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> LastFast(R&& sequence) {
        int count = CountFast(sequence);
        int position = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it, ++position)
            if (position == count - 1) return *it;
        return std::ranges::range_value_t<R>{};
    }

    // 0 for an empty sequence; else the single-precision sum in order divided by the count.
    template <std::ranges::forward_range R>
    static float AverageFast(R&& sequence) {
        if (CountFast(sequence) == 0) return 0.0f;
        float sum = 0.0f;
        for (auto&& v : sequence) sum += float(v);
        return sum / float(CountFast(sequence));
    }

    // A uniformly drawn element (one draw per call, also for an empty sequence, which gives T{}).
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> Random(R&& sequence) {
        int count = CountFast(sequence);
        int index = Draw(count);
        int position = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it, ++position)
            if (position == index) return *it;
        return FirstOrDefaultFast(sequence);
    }

    // Fisher-Yates from the end: n - 1 draws for n elements, none for 0 or 1.
    template <std::ranges::random_access_range R>
    static void Shuffle(R&& list) {
        auto first = std::ranges::begin(list);
        int n = int(std::ranges::distance(list));
        while (n > 1) {
            int k = Draw(n);
            --n;
            using std::swap;
            swap(first[k], first[n]);
        }
    }

    // A new list holding DeepCopy() of every element in order; a missing element throws
    // NullReferenceException.
    template <typename T>
    static std::vector<std::shared_ptr<T>> DeepCopy(const std::vector<std::shared_ptr<T>>& list)
        requires std::derived_from<T, IDeepCopy<T>>
    {
        std::vector<std::shared_ptr<T>> copy;
        copy.reserve(list.size());
        for (const auto& item : list) {
            if (!item) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
            copy.push_back(item->DeepCopy());
        }
        return copy;
    }

    // The synchronous values of a sequence of links (objects or pointers with a `Value()`), lazily:
    // nothing is read until the result is enumerated, each step reads the next link's value, and
    // every enumeration starts again from the first link. The linked assets must be preloaded.
    // The result refers to `links`, which must outlive it.
    template <std::ranges::forward_range R>
    static auto GetValues(R& links) {
        return LinkValues<R>(links);
    }

    // The view GetValues gives: a forward range over the links that reads a link's value each time an
    // element is looked at.
    template <typename R>
    class LinkValues {
    public:
        using Inner = std::ranges::iterator_t<R>;
        static decltype(auto) Read(const std::iter_reference_t<Inner>& link) {
            if constexpr (requires { link->Value(); })
                return link->Value();
            else
                return link.Value();
        }
        class Iterator {
        public:
            using value_type = std::remove_cvref_t<decltype(Read(std::declval<std::iter_reference_t<Inner>>()))>;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            explicit Iterator(Inner at) : at_(at) {}
            decltype(auto) operator*() const { return Read(*at_); }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++at_;
                return before;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

        private:
            Inner at_{};
        };
        explicit LinkValues(R& links) : links_(&links) {}
        Iterator begin() const { return Iterator(std::ranges::begin(*links_)); }
        Iterator end() const { return Iterator(std::ranges::end(*links_)); }

    private:
        R* links_;
    };

    // Every item after the items it depends on. Items reached only through `dependencies` are
    // included; null pointers among the dependencies are skipped. A cycle is cut at the item whose
    // visit is under way, or fails with "Cyclic dependency found" when `throwOnCycle` is set.
    template <typename T, std::ranges::input_range R, typename D>
    static std::vector<T> TopologicalSort(R&& source, D&& dependencies, bool throwOnCycle = false) {
        std::vector<T> sorted;
        std::vector<T> visited;
        std::function<void(const T&)> visit = [&](const T& item) {
            if (std::find(visited.begin(), visited.end(), item) != visited.end()) {
                if (throwOnCycle && std::find(sorted.begin(), sorted.end(), item) == sorted.end())
                    throw platform::Exception("Cyclic dependency found");
                return;
            }
            visited.push_back(item);
            for (auto&& dependency : dependencies(item)) {
                if constexpr (requires { dependency == nullptr; }) {
                    if (dependency == nullptr) continue;
                }
                visit(dependency);
            }
            sorted.push_back(item);
        };
        for (auto&& item : source) visit(item);
        return sorted;
    }

    // ---- time and number texts ----

    // "DDdHHh" from one day on, "HH:MM:SS" from one hour on, else "MM:SS"; each part "00".
    static std::string ToTimerString(Duration duration);
    static std::string ToTimerString(float seconds);
    static std::string ToTimerString(int64_t seconds);
    static std::string ToTimerString(int32_t seconds);

    // The localized "#days", "#hours", "#minutes" or "#seconds" text with the whole count of the
    // largest unit that is at least 1.
    static std::string ToDurationString(Duration duration, const LocalizedText& local);
    static std::string ToDurationString(float seconds, const LocalizedText& local);
    // The seconds go through single precision first.
    static std::string ToDurationString(int64_t seconds, const LocalizedText& local);
    static std::string ToTimeAgoString(Duration duration, const LocalizedText& local);

    // "" for 0, else "x " and the multiplier as "0.0" when it has a fractional part, "0" otherwise.
    static std::string ToMultiplierString(float multiplier);
    static std::string ToMultiplierString(int32_t multiplier) { return ToMultiplierString(float(multiplier)); }
    static std::string ToMultiplierString(int64_t multiplier) { return ToMultiplierString(float(multiplier)); }

    // "1.5KB": the size in the largest unit of B, KB, MB, GB, TB that is not above it, rounded to
    // one decimal (ties to even), shortest text. Sizes from 1024 TB on stay in TB.
    static std::string ToFileSize(int64_t bytes);
    static std::string ToFileSize(int32_t bytes) { return ToFileSize(int64_t(bytes)); }
    static std::string ToFileSize(std::span<const uint8_t> bytes) { return ToFileSize(int64_t(bytes.size())); }

    // ---- text ----

    static std::string Bold(std::string_view text) { return "<b>" + std::string(text) + "</b>"; }
    // "<color=#RRGGBBAA>text</color>".
    static std::string Paint(std::string_view text, platform::Color color);
    // The first character upper- (lower-) cased. Null throws ArgumentException "Value cannot be
    // null. (Parameter 'input')"; empty throws "input cannot be empty (Parameter 'input')".
    static std::string FirstCharToUpper(std::string_view input);
    static std::string FirstCharToUpper(const char* input);
    static std::string FirstCharToLower(std::string_view input);
    static std::string FirstCharToLower(const char* input);
    // The path without the extension of its file-name part.
    static std::string RemoveExtention(std::string_view path);

    // ---- numbers and vectors ----

    static bool IsValid(float value) { return std::isfinite(value); }
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    static float Remap(int32_t value, float from1, float to1, float from2, float to2) {
        return Remap(float(value), from1, to1, from2, to2);
    }
    static float Sigmoid(float value) { return 1.0f / (std::exp(-value) + 1.0f); }
    // ((a * precision) / b) / precision as a float; 0 when b is 0.
    static float DivideFloat(const mpz_class& a, const mpz_class& b, int precision = 1000);
    // baseValue * c^exponent / precision^exponent with c = int(precision * coefficient).
    static mpz_class BigPow(float coefficient, const mpz_class& baseValue, int exponent, int precision = 1000000);
    static platform::Color SetAlpha(platform::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    static platform::Vector3 SetZ(platform::Vector3 vector, float z) { return {vector.x, vector.y, z}; }

private:
    // One draw in [0, n) from the shared generator; an empty range still consumes a draw.
    static int Draw(int n);
};

}  // namespace vantor::core
