#pragma once
// The saved form of a kernel link field (std::shared_ptr<L> where L is a kernel link interface):
// the link's address as a string; no link, or an empty one, is written as nothing. Reading makes the
// asset layer's link class registered as `typeName` (MakeLinkByName); null or "" reads as no link.
//
//     .Field("defaultArguments", &GlobalEvent::defaultArguments,
//            LinkAddressCodec<EventArgumentsLink>("Vantor.Core.EventArgumentsLink"))
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/LinkByName.h"
#include "platform/json/FieldCodec.h"
#include "platform/json/ReadContext.h"

namespace vantor::core {

template <typename L>
std::shared_ptr<const platform::json::FieldCodec> LinkAddressCodec(std::string_view typeName) {
    using Codec = platform::json::FunctionCodec<std::shared_ptr<L>>;
    return std::make_shared<Codec>(
        [](const std::shared_ptr<L>& link, platform::json::Dom& out, platform::json::WriteContext&) {
            if (link && !link->IsEmpty()) out = link->GetPath();
        },
        [name = std::string(typeName)](std::shared_ptr<L>& link, const platform::json::Dom& in,
                                       platform::json::ReadContext& ctx) {
            if (in.is_null()) {
                link = nullptr;
                return true;
            }
            if (!in.is_string()) return ctx.Error("an asset address must be a string");
            std::string path = in.get<std::string>();
            if (path.empty()) {
                link = nullptr;
                return true;
            }
            try {
                link = MakeLinkByName<L>(name, std::move(path));
            } catch (const platform::Exception& e) {
                return ctx.Error(e.Message());
            }
            return true;
        });
}

}  // namespace vantor::core
