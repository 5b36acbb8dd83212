#pragma once
// Registers the link classes of the asset layer (and the price and reward contracts) with a type
// registry: names, bases, marks (LinkFolder, FlatHierarchy, PrewarmAsset) and the saved fields -
// "Path" for every link, then "amount" for a price link. Reading a link resets it. Call once at
// start-up; calling it again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterLinkTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
