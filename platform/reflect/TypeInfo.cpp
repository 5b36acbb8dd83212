/*
 * Answers questions about one registered type by walking its declared base links, which hold C++
 * types that are looked up in the registry on each walk, so a base registered later is picked up.
 * Casting, assignability and the field table branch into all registered base classes (the first
 * two into interfaces as well), while marks, methods, indexers, elements and after-read hooks
 * follow only the first registered base class at each level. The merged field table is the one
 * cached result, rebuilt under a mutex when the registry's generation number has moved.
 */
#include "platform/reflect/TypeInfo.h"

#include "platform/reflect/AnyObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::reflect {

namespace {
// Declared base chains are short; the limit only stops a malformed (cyclic) declaration.
constexpr int kMaxDepth = 64;

// Cuts after whichever of the two separators comes last, so "Vantor.Core.StateSwitch`1" gives
// "StateSwitch`1"; a name with neither is returned whole.
std::string LastPiece(const std::string& fullName) {
    size_t cut = fullName.find_last_of(".+");
    return cut == std::string::npos ? fullName : fullName.substr(cut + 1);
}
}  // namespace

// name_ and typeTag_ are computed from the members, since the parameters have been moved from by
// then. This relies on fullName_ and moduleName_ being declared before them in the class, because
// members are initialised in declaration order.
TypeInfo::TypeInfo(const TypeRegistry* registry, std::string fullName, std::string moduleName, std::type_index cppType,
                   size_t index)
    : registry_(registry),
      fullName_(std::move(fullName)),
      moduleName_(std::move(moduleName)),
      name_(LastPiece(fullName_)),
      typeTag_(moduleName_.empty() ? fullName_ : fullName_ + ", " + moduleName_),
      cppType_(cppType),
      index_(index) {}

std::vector<const TypeInfo*> TypeInfo::BaseClasses() const {
    std::vector<const TypeInfo*> out;
    for (const BaseLink& b : bases_)
        if (!b.isInterface)
            if (const TypeInfo* t = registry_->Find(b.type)) out.push_back(t);
    return out;
}

const TypeInfo* TypeInfo::BaseClass() const {
    for (const BaseLink& b : bases_)
        if (!b.isInterface)
            if (const TypeInfo* t = registry_->Find(b.type)) return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Interfaces() const {
    std::vector<const TypeInfo*> out;
    for (const BaseLink& b : bases_)
        if (b.isInterface)
            if (const TypeInfo* t = registry_->Find(b.type)) out.push_back(t);
    return out;
}

bool TypeInfo::AssignableImpl(const TypeInfo& other, int depth) const {
    if (this == &other) return true;
    if (depth > kMaxDepth) return false;
    for (const BaseLink& b : bases_) {
        // Compared before the registry lookup, so a declared base that is not registered still
        // counts as a match. Its own bases are unknown, though, and the walk cannot go past it.
        if (b.type == other.cppType_) return true;
        if (const TypeInfo* t = registry_->Find(b.type))
            if (t->AssignableImpl(other, depth + 1)) return true;
    }
    return false;
}

bool TypeInfo::IsAssignableTo(const TypeInfo& other) const {
    if (AssignableImpl(other, 0)) return true;
    // Not declared: ask the language (a pointer to this type converts to a pointer to `other`).
    return thrower_ && other.catcher_ && other.catcher_(thrower_);
}

void* TypeInfo::CastToImpl(void* object, std::type_index target, int depth) const {
    if (target == cppType_) return object;
    if (depth > kMaxDepth) return nullptr;
    for (const BaseLink& b : bases_) {
        // A base subobject may lie at another address than the whole object, so the pointer is
        // adjusted at each step. The recursive call needs `up`, not `object`, because it treats
        // its argument as a pointer to the base type.
        void* up = b.upcast(object);
        if (b.type == target) return up;
        if (const TypeInfo* t = registry_->Find(b.type))
            if (void* p = t->CastToImpl(up, target, depth + 1)) return p;
    }
    return nullptr;
}

void* TypeInfo::CastTo(void* object, std::type_index target) const {
    if (!object) return nullptr;
    return CastToImpl(object, target, 0);
}

AnyObject TypeInfo::Create() const {
    if (!factory_) return {};
    return AnyObject(factory_(), this);
}

// The match is exact, with no conversions: CreateWith casts the stored std::any to a function
// taking exactly that argument type.
const std::any* TypeInfo::FindFactoryWith(std::type_index argument) const {
    for (const auto& [type, fn] : factoriesWith_)
        if (type == argument) return &fn;
    return nullptr;
}

// Fields() calls this with cacheMutex_ held. The table stores pointers into the fields_ vectors of
// this type and its bases, so they hold only while those vectors do not grow.
void TypeInfo::RebuildCache() const {
    allFields_.clear();
    fieldsByName_.clear();
    // Base-class fields first: walk the chain of base classes (each declared base class in order,
    // depth first), visiting every type once.
    std::vector<const TypeInfo*> visited;
    std::function<void(const TypeInfo&, int)> add = [&](const TypeInfo& type, int depth) {
        if (depth > kMaxDepth) return;
        for (const TypeInfo* v : visited)
            if (v == &type) return;
        // Marked before its bases are visited, which also ends a cycle. If D has bases B and C,
        // and both derive from A, the order is A, B, C, D, with A's fields listed once.
        visited.push_back(&type);
        for (const TypeInfo* base : type.BaseClasses()) add(*base, depth + 1);
        for (const FieldInfo& f : type.fields_) allFields_.push_back(&f);
    };
    add(*this, 0);
    for (const FieldInfo* f : allFields_) fieldsByName_[f->name] = f;  // later (derived) wins
}

// Double-checked: the second test under the lock keeps threads that waited from rebuilding again.
// The cache number starts at 0 and the registry's at 1, so the first call builds the table. The
// returned reference is the cache itself, whose contents change at the next rebuild.
const std::vector<const FieldInfo*>& TypeInfo::Fields() const {
    uint64_t generation = registry_->Generation();
    if (cacheGeneration_.load(std::memory_order_acquire) != generation) {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (cacheGeneration_.load(std::memory_order_relaxed) != generation) {
            RebuildCache();
            // Stored last, with release order, so a thread that reads this number without the lock
            // also sees the finished table.
            cacheGeneration_.store(generation, std::memory_order_release);
        }
    }
    return allFields_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Called only to bring fieldsByName_ up to date before it is searched.
    Fields();
    auto it = fieldsByName_.find(name);
    return it == fieldsByName_.end() ? nullptr : it->second;
}

// The result points at the stored value, so a mark without a value gives a non-null pointer to an
// empty std::any, and nullptr means there is no such mark.
const std::any* TypeInfo::FindMark(std::string_view key, bool inherit) const {
    const TypeInfo* type = this;
    for (int depth = 0; type && depth <= kMaxDepth; ++depth) {
        for (const auto& [k, v] : type->marks_)
            if (k == key) return &v;
        if (!inherit) return nullptr;
        type = type->BaseClass();
    }
    return nullptr;
}

// A base method is listed even when a derived type has one of the same name; the derived one comes
// earlier.
std::vector<const MethodInfo*> TypeInfo::Methods() const {
    std::vector<const MethodInfo*> out;
    int depth = 0;
    for (const TypeInfo* t = this; t && depth <= kMaxDepth; t = t->BaseClass(), ++depth)
        for (const MethodInfo& m : t->methods_) out.push_back(&m);
    return out;
}

std::vector<const IndexerInfo*> TypeInfo::Indexers() const {
    std::vector<const IndexerInfo*> out;
    int depth = 0;
    for (const TypeInfo* t = this; t && depth <= kMaxDepth; t = t->BaseClass(), ++depth)
        for (const IndexerInfo& i : t->indexers_) out.push_back(&i);
    return out;
}

bool TypeInfo::HasElements() const {
    int depth = 0;
    for (const TypeInfo* t = this; t && depth <= kMaxDepth; t = t->BaseClass(), ++depth)
        if (t->elements_) return true;
    return false;
}

std::vector<std::any> TypeInfo::Elements(void* object) const {
    int depth = 0;
    for (const TypeInfo* t = this; t && depth <= kMaxDepth; t = t->BaseClass(), ++depth)
        if (t->elements_) {
            // The function belongs to `t` and expects a pointer to that type, hence the cast. The
            // nearest type with an elements function decides the result, even when a null object
            // makes it empty.
            void* p = CastTo(object, t->cppType_);
            return p ? t->elements_(p) : std::vector<std::any>{};
        }
    return {};
}

const TypeInfo* TypeInfo::GenericDefinition() const {
    return genericDefinitionName_.empty() ? nullptr : registry_->Find(genericDefinitionName_);
}

std::vector<const TypeInfo*> TypeInfo::GenericArguments() const {
    std::vector<const TypeInfo*> out;
    for (std::type_index t : genericArguments_) out.push_back(registry_->Find(t));
    return out;
}

void TypeInfo::RunAfterRead(void* object) const {
    // Base classes first. Runs after every record read: the chain is kept on the stack.
    const TypeInfo* chain[kMaxDepth + 1];
    size_t count = 0;
    // The chain is filled from derived to base and then read backwards: for C, B, A the hooks run
    // as A, B, C. The limit on count keeps the last write at index kMaxDepth, the end of the
    // array.
    for (const TypeInfo* t = this; t && count <= static_cast<size_t>(kMaxDepth); t = t->BaseClass()) chain[count++] = t;
    while (count > 0) {
        const TypeInfo* t = chain[--count];
        if (t->afterRead_) {
            void* p = CastTo(object, t->cppType_);
            if (p) t->afterRead_(p);
        }
    }
}

}  // namespace platform::reflect
