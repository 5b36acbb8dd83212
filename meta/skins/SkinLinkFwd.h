#pragma once
// Declarations of the skin links, for headers that only hold them (SkinLinks.h defines them).
#include <memory>

namespace qorvane::shareddata::skins {

class SkinLink;
class SkinOwnerLink;
class SkinCollectionLink;

using SkinLinkPtr = std::shared_ptr<SkinLink>;
using SkinOwnerLinkPtr = std::shared_ptr<SkinOwnerLink>;
using SkinCollectionLinkPtr = std::shared_ptr<SkinCollectionLink>;

}  // namespace qorvane::shareddata::skins
