#pragma once
// Textures by id: plain RGBA pictures that draw lists refer to by TextureId. Pictures come from
// content files, downloads or a read-back frame (decoded by the SDL back end's ImageCodec). Each
// entry carries a version that grows on every change, so back ends know when to upload again.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Image.h"

namespace platform::gfx {

class TextureRegistry {
public:
    // Ids start at 1 and are never reused. Throws ArgumentException for an empty image.
    TextureId Add(Image image, TextureFilter filter = TextureFilter::Point);
    // Replaces the pixels of a texture (sizes may differ); KeyNotFoundException for an unknown id.
    void Update(TextureId id, Image image);
    // False when the id was unknown.
    bool Remove(TextureId id);
    // KeyNotFoundException for an unknown id.
    void SetFilter(TextureId id, TextureFilter filter);
    // Point for an unknown id.
    TextureFilter Filter(TextureId id) const;

    bool Contains(TextureId id) const { return entries_.count(id) != 0; }
    // Null for an unknown id.
    const Image* Find(TextureId id) const;
    // 0 for an unknown id; otherwise grows with every Add/Update of that id.
    uint64_t Version(TextureId id) const;
    size_t Count() const { return entries_.size(); }
    std::vector<TextureId> Ids() const;

private:
    struct Entry {
        Image image;
        uint64_t version = 0;
        TextureFilter filter = TextureFilter::Point;
    };
    std::map<TextureId, Entry> entries_;
    TextureId nextId_ = 1;
    uint64_t nextVersion_ = 1;
};

}  // namespace platform::gfx
