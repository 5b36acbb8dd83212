#pragma once
// The JSON codec of std::shared_ptr<T> fields of asset types (T derived from Asset): copies share
// the asset, documents name it by address. Asset.h includes this header, so every translation unit
// that knows an asset type uses the same codec for it. See ReferenceScope.h for the written forms.
//
// Outside a scope an asset reference is written as {"$asset": "<address>"} (nothing for an asset
// without address) and cannot be read.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/assets/Asset.h"
#include "platform/assets/ReferenceScope.h"
#include "platform/json/FieldCodec.h"

namespace platform::json {

template <typename T>
    requires std::is_base_of_v<Asset, T>
struct ValueCodec<std::shared_ptr<T>> {
    static void Write(const std::shared_ptr<T>& value, Dom& out, WriteContext&) {
        out = nullptr;
        if (!value) return;
        if (ReferenceScope* scope = ReferenceScope::Current()) {
            out = Dom::object();
            out["$held"] = scope->HoldAsset(value);
        } else if (!value->address().empty()) {
            out = Dom::object();
            out["$asset"] = value->address();
        }
    }

    static bool Read(std::shared_ptr<T>& value, const Dom& in, ReadContext& ctx) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        ReferenceScope* scope = ReferenceScope::Current();
        if (!scope) return ctx.Error("An asset reference can only be read inside a template or a scene");
        if (!in.is_object()) return ctx.Error(Format("Unexpected {0} where an asset reference was expected", DescribeValue(in)));
        std::shared_ptr<Asset> asset;
        if (auto held = in.find("$held"); held != in.end() && held->is_number_unsigned()) {
            asset = scope->HeldAsset(held->get<size_t>());
        } else if (auto address = in.find("$asset"); address != in.end() && address->is_string()) {
            if (!scope->assetResolver()) return ctx.Error("Asset references cannot be resolved here");
            try {
                asset = scope->assetResolver()(address->get<std::string>());
            } catch (const std::exception& e) {
                return ctx.Error(Format("The asset '{0}' cannot be loaded: {1}", address->get<std::string>(), e.what()));
            }
        } else {
            return ctx.Error(Format("Unexpected {0} where an asset reference was expected", DescribeValue(in)));
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) return ctx.Error("The referenced asset is not of the field's type");
        value = std::move(typed);
        return true;
    }
};

}  // namespace platform::json
