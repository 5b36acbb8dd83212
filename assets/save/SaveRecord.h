#pragma once
// How the save storage holds a record type.
//
// Records are classes held by reference: the storage keeps the very object it was given
// (std::shared_ptr<T>) and hands the same object back, so a module that edits a loaded record in
// place changes what the next write stores. A small record that the system treats as a value
// declares `static constexpr bool kValueRecord = true;` and is copied in and out (T by value, T{}
// when absent).
//
// Every record type has a fixed full name (platform/reflect/TypeName.h): the save key and its
// "$type" tag. A type without one does not compile as a record.
//
// Saved record types: every T that a typed operation of ISaveStorage names (Save, Load,
// LoadOrCreateNew, RegisterState, OverwriteScriptable) is listed as a saved record when the program
// starts, through SavedRecordListing<T>. The "$type" of a saved item resolves only to a listed type
// (exactly: a record is found again only under its own type's name), so a save cannot create
// components, modules or configs. A record type that is read before any typed operation names it
// can be listed with ListSavedRecordType.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/reflect/TypeName.h"

namespace vantor::core {

// Lists a type (by full name) as a saved record; IsSavedRecordType answers for a full name.
void ListSavedRecordType(std::string_view fullName);
bool IsSavedRecordType(std::string_view fullName);

template <platform::reflect::Named T>
struct SavedRecordListing {
    // Initialised at start-up in every program that names T in a typed save operation.
    static inline const bool listed = (ListSavedRecordType(platform::reflect::TypeNameOf<T>), true);
};

template <typename T>
concept ValueRecord = requires {
    { T::kValueRecord } -> std::convertible_to<bool>;
} && T::kValueRecord;

// What Save takes and Load gives for T.
template <typename T>
using SaveRecordOf = std::conditional_t<ValueRecord<T>, T, std::shared_ptr<T>>;

// Anything with an asset path: the storage files a linked record in the bucket of that path.
template <typename L>
concept SaveLink = requires(const L& link) {
    { link.GetPath() } -> std::convertible_to<std::string>;
};

}  // namespace vantor::core
