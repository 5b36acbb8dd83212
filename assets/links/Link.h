#pragma once
// A link: a small serialisable reference to an addressable asset by its address, `Path`.
//
// Forms of Path: empty ("null", the empty text), generated ("generated_" and a new GUID: an object
// made at run time and kept in the save storage under this link), or an asset address.
//
// Links are reference objects held by std::shared_ptr: every holder of one link object shares its
// cached value and its one load promise. Equality: two links are equal when their paths are equal
// (the cached hash of the path is compared first, so unequal links are told apart without touching
// the texts); the class of a link takes no part, so a window link and a view link with one address
// are equal; every empty link (path "null" or the empty text) equals every other empty link. A null
// pointer equals only a null pointer (AreEqual), never an empty link.
//
// Saved form: {"Path": "<address>"} plus the fields of the link's class (RegisterLinkTypes).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/ILink.h"
#include "assets/links/LinkMarks.h"
#include "kernel/promises/IPromise.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {
class Asset;
}

namespace vantor::core {

class Link : public ILink, public std::enable_shared_from_this<Link> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Link";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    // The path of an empty link.
    static constexpr const char* NULL_PATH = "null";
    // The prefix of a generated link's path.
    static constexpr const char* GENERATED = "generated_";
    // The member name of the path in the saved form.
    static constexpr const char* PathPropertyName = "Path";

    Link() = default;
    explicit Link(std::string path) : Path(std::move(path)) {}
    Link(const Link& other) : ILink(other), std::enable_shared_from_this<Link>(), Path(other.Path) {}
    Link& operator=(const Link& other);
    ~Link() override = default;

    // The address; the only saved member of a plain link. Prefer SetPath, which also forgets the
    // cached hash.
    std::string Path = NULL_PATH;
    void SetPath(std::string path);

    // Path empty or "null".
    bool IsEmpty() const override;
    // A plain link: Path is not "null" (an empty text counts as a value). Every concrete link
    // class: exactly !IsEmpty().
    bool HasValue() const override;
    std::string GetPath() const override { return Path; }
    // Path begins with "generated_".
    bool IsGenerated() const override;
    // The text after the last '/'.
    std::string GetName() const;
    // Path with every '/' and '\' turned into '-'.
    virtual std::string ToString() const;

    // The cached 32-bit hash of Path (0 means "not computed yet").
    int32_t GetHashCode() const;
    bool Equals(const Link* other) const;
    friend bool operator==(const Link& a, const Link& b) { return a.Equals(&b); }
    // Null-aware equality of link pointers of any classes.
    static bool AreEqual(const Link* a, const Link* b);
    template <typename A, typename B>
    static bool AreEqual(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
        return AreEqual(static_cast<const Link*>(a.get()), static_cast<const Link*>(b.get()));
    }

    // A plain link is ready at once; the generic forms load their value.
    virtual IPromisePtr<> Preload();
    // Forgets the cached hash (the generic forms also their value, load promise and handle).
    virtual void Reset();
    virtual void OnBeforeSerialize() {}
    // After the engine or the JSON reader filled the link.
    virtual void OnAfterDeserialize() { Reset(); }
    void OnDeserialized() { Reset(); }

    template <typename L>
    std::shared_ptr<L> Copy() const {
        return Create<L>(GetPath());
    }

    template <typename L>
    static std::shared_ptr<L> Create(std::string path) {
        auto link = std::make_shared<L>();
        link->SetPath(std::move(path));
        return link;
    }
    // The class's folder, '/', then `folder`, '/', then the asset's name; each of the first two only
    // when not empty.
    template <typename L>
    static std::shared_ptr<L> Create(const std::string& folder, const platform::Asset& asset) {
        return Create<L>(JoinAddress(LinkFolderOf<L>(), folder, AssetName(asset)));
    }
    template <typename L>
    static std::shared_ptr<L> CreateNull() {
        return Create<L>(NULL_PATH);
    }
    // "generated_" + a new GUID (36 characters, lower-case hex in groups of 8-4-4-4-12).
    template <typename L>
    static std::shared_ptr<L> Generate() {
        return Create<L>(std::string(GENERATED) + NewGuid());
    }

    // The folder of the class's LinkFolder mark (base-class marks count), or "".
    static std::string GetLinkFolder(const platform::reflect::TypeInfo* linkType);
    template <typename L>
    static std::string GetLinkFolder() {
        return LinkFolderOf<L>();
    }

    static std::string NewGuid();
    static int32_t HashOf(std::string_view text);

protected:
    // What an asynchronous completion holds of its link: the link while it lives (a link held by
    // std::shared_ptr is watched through a weak reference; one that is not is trusted to outlive
    // its loads).
    class Guard {
    public:
        explicit Guard(Link* link) : weak_(link->weak_from_this()), raw_(link), shared_(!weak_.expired()) {}
        template <typename L>
        L* Get() const {
            if (shared_ && weak_.expired()) return nullptr;
            return static_cast<L*>(raw_);
        }

    private:
        std::weak_ptr<Link> weak_;
        Link* raw_;
        bool shared_;
    };

    static std::string JoinAddress(const std::string& classFolder, const std::string& folder, const std::string& name);
    static std::string AssetName(const platform::Asset& asset);

    mutable int32_t cachedHash = 0;
};

// For hash tables keyed by link pointers (null-aware, by path).
struct LinkPtrHash {
    template <typename L>
    size_t operator()(const std::shared_ptr<L>& link) const {
        return link ? static_cast<uint32_t>(link->GetHashCode()) : 0u;
    }
};
struct LinkPtrEqual {
    template <typename A, typename B>
    bool operator()(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) const {
        return Link::AreEqual(a, b);
    }
};

}  // namespace vantor::core

template <>
struct std::hash<vantor::core::Link> {
    size_t operator()(const vantor::core::Link& link) const noexcept { return static_cast<uint32_t>(link.GetHashCode()); }
};
