#pragma once
// The saved form of asset links: the object of the link's "Path", then the fields of the link's
// class, with "$type" where a field holds a link of a class other than the declared one.
//
//     RegisterLinkRecord<Link>(registry, &Link::Path);
//     platform::json::RegisterRecord<PriceLink>(registry).Base<Link>().Field("amount", &PriceLink::amount);
//
// Reading: a "Path" of null reads as "null" (the empty link), any text as it stands; after a link
// object is read its Reset() runs, when the class has one, so no cached value or load outlives the
// path it belonged to.
#include <memory>
#include <string>

#include "platform/json/FieldCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

// The text of the empty link.
inline constexpr const char* EmptyLinkPath = "null";

std::shared_ptr<const platform::json::FieldCodec> LinkPathCodec();

template <platform::reflect::Named L>
platform::json::RecordBuilder<L> RegisterLinkRecord(platform::reflect::TypeRegistry& registry,
                                                    std::string L::*path) {
    auto builder = platform::json::RegisterRecord<L>(registry);
    if (!builder.Type().IsNew()) return builder;
    builder.Field("Path", path, LinkPathCodec());
    if constexpr (requires(L& link) { link.Reset(); }) builder.AfterRead([](L& link) { link.Reset(); });
    return builder;
}

}  // namespace vantor::core
