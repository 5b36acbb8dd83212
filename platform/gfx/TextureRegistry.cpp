/*
 * Keeps pictures in a map by id and stamps each Add and Update with the next value of one counter
 * shared by the whole registry. A drawing back end stores the stamp it last uploaded and compares
 * it with Version to see whether its copy is out of date. Filter changes leave the stamp alone.
 */
#include "platform/gfx/TextureRegistry.h"

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform::gfx {

TextureId TextureRegistry::Add(Image image, TextureFilter filter) {
    if (image.Empty()) throw ArgumentException("A texture needs a non-empty image");
    const TextureId id = nextId_++;
    // Ids and versions count separately: a first Add gives id 1 with version 1, an Update of it
    // version 2, and a second Add id 2 with version 3.
    entries_[id] = Entry{std::move(image), nextVersion_++, filter};
    return id;
}

void TextureRegistry::Update(TextureId id, Image image) {
    auto it = entries_.find(id);
    if (it == entries_.end()) throw KeyNotFoundException(Format("Unknown texture id: {0}", id));
    // Both checks come before the move, so a failed call keeps the old picture and version.
    if (image.Empty()) throw ArgumentException("A texture needs a non-empty image");
    it->second.image = std::move(image);
    it->second.version = nextVersion_++;
}

bool TextureRegistry::Remove(TextureId id) { return entries_.erase(id) != 0; }

void TextureRegistry::SetFilter(TextureId id, TextureFilter filter) {
    auto it = entries_.find(id);
    if (it == entries_.end()) throw KeyNotFoundException(Format("Unknown texture id: {0}", id));
    it->second.filter = filter;
}

TextureFilter TextureRegistry::Filter(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? TextureFilter::Point : it->second.filter;
}

// The pointer leads into the map entry. It holds until that id is removed, and Update changes the
// picture behind it in place.
const Image* TextureRegistry::Find(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.image;
}

uint64_t TextureRegistry::Version(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? 0 : it->second.version;
}

std::vector<TextureId> TextureRegistry::Ids() const {
    std::vector<TextureId> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, e] : entries_) ids.push_back(id);
    return ids;
}

}  // namespace platform::gfx
