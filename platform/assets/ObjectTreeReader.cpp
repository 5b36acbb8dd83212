/*
 * Turns a parsed JSON tree into live scene objects. Building a tree creates its objects and
 * components but only queues their field blocks in pending_ and their ids in ids_. ReadFields
 * applies the queued blocks once the trees exist, with the ids as reference targets, and Activate
 * switches the roots on last. The queue holds raw pointers into both the JSON document and the new
 * objects, so the nodes given to AddRoot must stay in place and unchanged until ReadFields has
 * run.
 */
#include "platform/assets/ObjectTreeReader.h"

#include "platform/assets/ReferenceScope.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/ObjectIO.h"

namespace platform {

namespace {

// The root is depth 0 and a depth of 256 is still accepted, so a chain may hold 257 objects. The
// limit bounds the recursion in Build, which a deeply nested document could otherwise drive until
// the stack runs out.
constexpr int kMaxDepth = 256;

// A key holding null counts as absent, so the readers built on this fall back to their defaults
// for it instead of reporting a wrong type.
const json::Dom* Member(const json::Dom& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() || it->is_null() ? nullptr : &*it;
}

std::string Text(const json::Dom& node, const char* key, const std::string& fallback, const std::string& where) {
    const json::Dom* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_string()) throw InvalidOperationException(where + ": \"" + key + "\" must be a string");
    return v->get<std::string>();
}

bool Flag(const json::Dom& node, const char* key, bool fallback, const std::string& where) {
    const json::Dom* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw InvalidOperationException(where + ": \"" + key + "\" must be true or false");
    return v->get<bool>();
}

// Integer ids become decimal text, the same form the reference codec gives an integer "$ref". An
// object with id 7 is therefore found by a reference to 7 or to "7", and the two spellings count
// as one id.
std::string IdText(const json::Dom& id, const std::string& where) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    throw InvalidOperationException(where + ": \"id\" must be a string or an integer");
}

// An empty result means the key is absent: a list that is present must have exactly `count`
// entries, and callers ask for 3 or 4. A wrong length or a non-number throws.
std::vector<float> Numbers(const json::Dom& node, const char* key, size_t count, const std::string& where) {
    const json::Dom* v = Member(node, key);
    if (!v) return {};
    if (!v->is_array() || v->size() != count)
        throw InvalidOperationException(where + ": \"" + key + "\" must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const auto& n : *v) {
        if (!n.is_number()) throw InvalidOperationException(where + ": \"" + key + "\" must hold numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

}  // namespace

ObjectTreeReader::ObjectTreeReader(const reflect::TypeRegistry& registry, std::string source)
    : registry_(registry), source_(std::move(source)) {}

std::string ObjectTreeReader::Where(const std::string& path) const { return "'" + source_ + "' " + path; }

GameObject* ObjectTreeReader::AddRoot(const json::Dom& node, Transform* parent) {
    // Build stores the root here as soon as it exists, so the handler below can destroy a tree
    // that fails partway. It stays null when the failure comes before the root is made, and then
    // there is nothing to destroy.
    building_ = nullptr;
    GameObject* root = nullptr;
    try {
        root = Build(node, parent, "object " + std::to_string(roots_.size()), 0);
    } catch (...) {
        // A half-built tree is not left behind.
        if (building_) Object::DestroyImmediate(building_);
        building_ = nullptr;
        throw;
    }
    building_ = nullptr;
    roots_.push_back(root);
    rootActive_.push_back(Flag(node, "active", true, Where("root")));
    return root;
}

// Creates one object, then its components, then its children by recursion. `path` only serves
// messages: "object 0/2/1" is the second child of the third child of the first root, counted from
// zero.
GameObject* ObjectTreeReader::Build(const json::Dom& node, Transform* parent, const std::string& path, int depth) {
    const std::string where = Where(path);
    if (depth > kMaxDepth) throw InvalidOperationException(where + ": the object tree is too deep");
    if (!node.is_object()) throw InvalidOperationException(where + " is not a JSON object");
    std::string name = Text(node, "name", "GameObject", where);

    // The transform, derived when the document asks for a registered transform type.
    std::shared_ptr<Transform> transform;
    // The transform type is resolved before the object exists because GameObject::Create takes the
    // transform as an argument. Without a type name the pointer stays null and no derived
    // transform is passed.
    const json::Dom* tnode = Member(node, "transform");
    if (tnode && !tnode->is_object()) throw InvalidOperationException(where + ": \"transform\" must be an object");
    const reflect::TypeInfo* transformType = nullptr;
    if (tnode) {
        std::string typeName = Text(*tnode, "type", "", where);
        if (!typeName.empty()) {
            transformType = registry_.Find(typeName);
            if (!transformType)
                throw InvalidOperationException(where + ": the transform type '" + typeName + "' is not registered");
            transform = registry_.Create<Transform>(*transformType);
            if (!transform)
                throw InvalidOperationException(where + ": the type '" + typeName + "' cannot be created as a transform");
        }
    }

    GameObject* go = GameObject::Create(name, parent, transform);
    if (depth == 0) building_ = go;
    // Nothing may wake before the whole tree is in place: roots wait inactive for Activate, inner
    // objects sit under an inactive root and take their own flag now.
    if (depth == 0 || !Flag(node, "active", true, where)) go->SetActive(false);
    go->SetTag(Text(node, "tag", "Untagged", where));
    if (const json::Dom* layer = Member(node, "layer")) {
        if (!layer->is_number_integer()) throw InvalidOperationException(where + ": \"layer\" must be an integer");
        go->SetLayer(layer->get<int>());
    }
    if (const json::Dom* id = Member(node, "id")) ids_.emplace_back(IdText(*id, where), go);

    if (tnode) {
        Transform& t = go->transform();
        // Each part of the transform is set only when the document gives it. A missing "position"
        // leaves the value the new transform already has.
        if (auto p = Numbers(*tnode, "position", 3, where); !p.empty()) t.SetLocalPosition({p[0], p[1], p[2]});
        // "rotation" wins over "euler", which is not even read or checked when a rotation is
        // present.
        if (auto r = Numbers(*tnode, "rotation", 4, where); !r.empty())
            t.SetLocalRotation(Quaternion(r[0], r[1], r[2], r[3]));
        else if (auto e = Numbers(*tnode, "euler", 3, where); !e.empty())
            t.SetLocalEulerAngles({e[0], e[1], e[2]});
        if (auto s = Numbers(*tnode, "scale", 3, where); !s.empty()) t.SetLocalScale({s[0], s[1], s[2]});
        // The field table works on the address of the whole derived object, and dynamic_cast to
        // void* yields that address even where the Transform part does not start at offset zero.
        // Fields of a transform without a "type" are not read.
        if (transformType)
            if (const json::Dom* fields = Member(*tnode, "fields"))
                pending_.push_back({dynamic_cast<void*>(&t), transformType, fields, where + " transform"});
    }

    if (const json::Dom* components = Member(node, "components")) {
        if (!components->is_array()) throw InvalidOperationException(where + ": \"components\" must be a list");
        size_t index = 0;
        for (const json::Dom& c : *components) {
            std::string cwhere = where + " component " + std::to_string(index++);
            if (!c.is_object()) throw InvalidOperationException(cwhere + " is not a JSON object");
            std::string typeName = Text(c, "type", "", cwhere);
            if (typeName.empty()) throw InvalidOperationException(cwhere + ": \"type\" is missing");
            const reflect::TypeInfo* type = registry_.Find(typeName);
            if (!type) throw InvalidOperationException(cwhere + ": the component type '" + typeName + "' is not registered");
            // `made` and `component` refer to the same object. The cast gives the Component view
            // that AddComponent needs, while made.Get() is the untyped address queued for the
            // field table. The queue owns nothing, so the component must be kept alive elsewhere
            // until ReadFields.
            reflect::AnyObject made = type->Create();
            std::shared_ptr<Component> component = made.As<Component>();
            if (!component)
                throw InvalidOperationException(cwhere + ": the type '" + typeName + "' cannot be created as a component");
            Component* added = go->AddComponent(component);
            // The flag is set while the tree is still inactive, so a component marked disabled is
            // already so when Activate wakes its root.
            added->SetEnabled(Flag(c, "enabled", true, cwhere));
            if (const json::Dom* id = Member(c, "id")) ids_.emplace_back(IdText(*id, cwhere), added);
            if (const json::Dom* fields = Member(c, "fields"))
                pending_.push_back({made.Get(), type, fields, cwhere + " (" + typeName + ")"});
        }
    }

    if (const json::Dom* children = Member(node, "children")) {
        if (!children->is_array()) throw InvalidOperationException(where + ": \"children\" must be a list");
        size_t index = 0;
        for (const json::Dom& child : *children)
            Build(child, &go->transform(), path + "/" + std::to_string(index++), depth + 1);
    }
    return go;
}

void ObjectTreeReader::ReadFields() {
    // The reference codec finds its scope through ReferenceScope::Current, so this one must live
    // until the last field is read. All roots added so far share its ids, which lets one tree
    // refer to objects in another.
    ReferenceScope scope;
    scope.SetAssetResolver(resolver_);
    for (auto& [id, object] : ids_) {
        // ids_ follows build order: an object, its components, then its children. With a repeated
        // id the later entry replaces the earlier one in the scope.
        if (scope.TargetOf(id)) Log::Warning(Where("uses the id \"" + id + "\" twice: references name the last one"));
        scope.SetTarget(id, object);
    }
    for (PendingFields& p : pending_) {
        json::ReadOptions options;
        options.registry = &registry_;
        std::string where = p.where;
        // The location is captured by value and added to each warning, since the field reader's
        // own message does not know which component it is working on.
        options.warning = [where](const std::string& message) { Log::Warning(message + " (" + where + ")"); };
        json::ReadContext ctx(options);
        json::ReadFields(p.object, *p.type, *p.fields, ctx);
    }
    // Emptying the queue keeps a second call from writing the document's values over the objects
    // again.
    pending_.clear();
}

void ObjectTreeReader::Activate() {
    // Waking a root runs component code that may destroy another root, so each one is checked
    // right before its turn.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (rootActive_[i] && Object::IsAlive(roots_[i])) roots_[i]->SetActive(true);
}

}  // namespace platform
