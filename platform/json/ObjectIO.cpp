/*
 * Turns reflected objects into JSON and back by walking the field table of their TypeInfo and
 * handing each field's address to its codec. Both directions exist twice, over a Dom and over
 * text, and the two have to stay in step. Reading an object picks the type, gets a target from
 * ObjectToFill, fills the fields and then runs the after-read hooks. The text reader hands over to
 * the Dom functions for values that are not objects and for a tag that is not the first member.
 */
#include "platform/json/ObjectIO.h"

#include <cstring>
#include <vector>

#include "platform/base/Format.h"
#include "platform/json/DomReader.h"
#include "platform/json/FieldCodec.h"
#include "platform/json/JsonText.h"
#include "platform/json/TextReader.h"

namespace platform::json {

namespace {
// Field names are unique per table: no search for an existing member.
void AppendMember(Dom& object, const std::string& name, Dom&& value) { AppendNewMember(object, name, std::move(value)); }
}  // namespace

// The string is cut before it is quoted, so the dots stand inside the quotes and no escape
// sequence is split. Objects and arrays are not dumped, which keeps a message short however large
// the value is.
std::string DescribeValue(const Dom& value) {
    switch (value.type()) {
        case Dom::value_t::object: return "{...}";
        case Dom::value_t::array: return "[...]";
        case Dom::value_t::string: {
            const std::string& s = value.get_ref<const std::string&>();
            std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
            std::string out;
            JsonText::AppendString(out, shown);
            return out;
        }
        default: return JsonText::Dump(value);
    }
}

void WriteFields(const void* object, const reflect::TypeInfo& type, Dom& out, WriteContext& ctx) {
    const reflect::TypeInfo* owner = nullptr;
    void* ownerPtr = nullptr;
    for (const reflect::FieldInfo* field : type.Fields()) {
        if (!field->codec) continue;
        // A field's address is taken from the subobject of its declaring type, which need not
        // start where `object` does. Casting only when the declaring type changes gives two casts
        // for fields declared by A, A, B.
        if (field->declaringType != owner) {
            owner = field->declaringType;
            ownerPtr = type.CastTo(const_cast<void*>(object), owner->CppType());
        }
        if (!ownerPtr) continue;
        // A codec that writes nothing leaves this fresh Dom null, so its member is dropped just as
        // an explicit null is.
        Dom value;
        field->codec->Write(field->Address(ownerPtr), value, ctx);
        if (!value.is_null()) AppendMember(out, field->name, std::move(value));
    }
}

void WriteObject(const void* object, const reflect::TypeInfo& type, const reflect::TypeInfo* declared, Dom& out,
                 WriteContext& ctx) {
    // A refused object gets no LeaveObject. The null put in `out` is what WriteFields leaves out
    // when it comes back as a field's value.
    if (!ctx.EnterObject()) {
        out = nullptr;
        return;
    }
    out = Dom::object();
    // At its final size at once: growing a member list copies the members already in it.
    out.get_ref<Dom::object_t&>().reserve(type.Fields().size() + 1);
    // The tag goes in ahead of the fields: ReadObjectText can then choose the type at once, while
    // a later tag makes it scan the members and build a document. Types are compared by address,
    // so this relies on a single TypeInfo per type.
    if (ctx.TypeTags() && &type != declared) AppendMember(out, "$type", Dom(type.TypeTag()));
    WriteFields(object, type, out, ctx);
    ctx.LeaveObject();
}

bool WriteObjectText(const void* object, const reflect::TypeInfo& type, const reflect::TypeInfo* declared,
                     std::string& out, WriteContext& ctx) {
    if (!ctx.EnterObject()) return false;
    out.push_back('{');
    bool first = true;
    if (ctx.TypeTags() && &type != declared) {
        out.append("\"$type\":");
        JsonText::AppendString(out, type.TypeTag());
        first = false;
    }
    const reflect::TypeInfo* owner = nullptr;
    void* ownerPtr = nullptr;
    for (const reflect::FieldInfo* field : type.Fields()) {
        if (!field->codec) continue;
        if (field->declaringType != owner) {
            owner = field->declaringType;
            ownerPtr = type.CastTo(const_cast<void*>(object), owner->CppType());
        }
        if (!ownerPtr) continue;
        // Comma and name are written before the codec tells whether there is a value. After {"a":1
        // a field b adds ,"b": and, when WriteText returns false, the resize cuts back to {"a":1.
        // `first` changes only on success, so a dropped first field does not give the next one a
        // leading comma.
        size_t mark = out.size();
        if (!first) out.push_back(',');
        JsonText::AppendString(out, field->name);
        out.push_back(':');
        if (field->codec->WriteText(field->Address(ownerPtr), out, ctx))
            first = false;
        else
            out.resize(mark);
    }
    out.push_back('}');
    ctx.LeaveObject();
    return true;
}

// Walks the members of the document, not the field table, so no absent field is touched. True
// means the object was walked, not that every member could be read: the codecs' results are not
// looked at.
bool ReadFields(void* object, const reflect::TypeInfo& type, const Dom& in, ReadContext& ctx) {
    if (!in.is_object())
        return ctx.Error(Format("Error converting value {0} to type '{1}'", DescribeValue(in), type.FullName()));
    if (!ctx.EnterObject()) return false;
    ReadContext::RecordScope record(ctx, type);
    for (auto it = in.begin(); it != in.end(); ++it) {
        const std::string& key = it.key();
        if (key == "$type") continue;
        const reflect::FieldInfo* field = type.FindField(key);
        if (!field || !field->codec) continue;
        void* owner = type.CastTo(object, field->declaringType->CppType());
        if (!owner) continue;
        ReadContext::Scope scope(ctx, key);
        field->codec->Read(field->Address(owner), it.value(), ctx);
    }
    ctx.LeaveObject();
    // Runs after the last member, so a hook sees the fields as the document leaves them, even when
    // some members failed.
    type.RunAfterRead(object);
    return true;
}

namespace {

// `existing` when it is of `type` and may be filled in place, else a new object of `type` (empty
// after reporting when none can be made).
reflect::AnyObject ObjectToFill(const reflect::TypeInfo& type, const reflect::AnyObject& existing, ReadContext& ctx) {
    reflect::AnyObject object;
    // The match is exact: an existing object of a subclass of `type` is not reused.
    if (existing && existing.Type() == &type && ctx.Options().reuseExistingObjects) {
        object = existing;
    } else {
        if (!type.CanCreate()) {
            ctx.Error(
                Format("Could not create an instance of type {0}. Type is an interface or abstract class and "
                       "cannot be instantiated",
                       type.FullName()));
            return {};
        }
        // A factory may throw or return nothing, and both become a reported error. Exceptions not
        // derived from std::exception pass through to the caller.
        try {
            object = type.Create();
        } catch (const std::exception& e) {
            ctx.Error(Format("Could not create an instance of type {0}: {1}", type.FullName(), e.what()));
            return {};
        }
        if (!object) {
            ctx.Error(Format("Could not create an instance of type {0}", type.FullName()));
            return {};
        }
    }
    return object;
}

}  // namespace

reflect::AnyObject ReadObject(const Dom& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                              ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error(Format("Error converting value {0} to type '{1}'", DescribeValue(in),
                         declared ? declared->FullName() : std::string("object")));
        return {};
    }
    const reflect::TypeInfo* type = declared;
    if (ctx.TypeTags()) {
        auto tag = in.find("$type");
        if (tag != in.end()) {
            ReadContext::Scope scope(ctx, "$type");
            if (!tag->is_string()) {
                ctx.Error(Format("Error converting value {0} to a type name", DescribeValue(*tag)));
                return {};
            }
            const std::string& name = tag->get_ref<const std::string&>();
            const reflect::TypeInfo* named = ctx.Registry().Find(name);
            if (!named) {
                ctx.Error(Format("Type specified in JSON '{0}' was not resolved", name));
                return {};
            }
            // Checked before anything is created, so no object of an unrelated type is built or
            // returned. With a null `declared`, any registered type passes.
            if (declared && !named->IsAssignableTo(*declared)) {
                ctx.Error(Format("Type specified in JSON '{0}' is not compatible with '{1}'", name, declared->TypeTag()));
                return {};
            }
            type = named;
        }
    }
    if (!type) {
        ctx.Error("The object has no \"$type\" member, so its type is unknown");
        return {};
    }
    reflect::AnyObject object = ObjectToFill(*type, existing, ctx);
    if (!object) return {};
    // `in` is known to be an object, so a failure here is EnterObject refusing. That comes before
    // the first field, so an `existing` object is still unchanged.
    if (!ReadFields(object.Get(), *type, in, ctx)) return {};
    return object;
}

}  // namespace platform::json

namespace platform::json {

namespace {

// The field named `key`, as TypeInfo::FindField finds it (the last of a name wins): small tables
// are searched in place, without hashing the key.
const reflect::FieldInfo* FieldNamed(const reflect::TypeInfo& type, std::string_view key) {
    const std::vector<const reflect::FieldInfo*>& fields = type.Fields();
    // An empty key has to leave here, since the loop below looks at key[0].
    if (fields.size() > 12 || key.empty()) return type.FindField(key);
    // The loop runs on after a match so that a later field replaces an earlier one. Comparing
    // sizes first keeps memcmp within both names.
    const reflect::FieldInfo* found = nullptr;
    for (const reflect::FieldInfo* field : fields)
        if (field->name.size() == key.size() && field->name[0] == key[0] &&
            std::memcmp(field->name.data(), key.data(), key.size()) == 0)
            found = field;
    return found;
}

// Reads the members of an object whose '{' has been taken (and its "$type" too when `tagRead`).
void ReadMembersText(void* object, const reflect::TypeInfo& type, TextReader& in, ReadContext& ctx, bool tagRead) {
    ReadContext::RecordScope record(ctx, type);
    // The fields read so far: a field named twice throws (only the document says which value counts).
    const reflect::FieldInfo* smallSeen[16];
    std::vector<const reflect::FieldInfo*> seen;
    size_t seenCount = 0;
    // Up to 16 fields stay in the stack array. With 16 seen, the 17th is compared with the array,
    // then the 16 are copied over and it is pushed behind them, so `seen` holds all 17 and later
    // checks read the vector alone.
    auto markSeen = [&](const reflect::FieldInfo* field) {
        for (size_t i = 0; i < seenCount; ++i)
            if ((seenCount <= 16 ? smallSeen[i] : seen[i]) == field) detail::RepeatedMember();
        if (seenCount < 16) {
            smallSeen[seenCount++] = field;
            return;
        }
        if (seenCount == 16) seen.assign(smallSeen, smallSeen + 16);
        seen.push_back(field);
        ++seenCount;
    };
    std::string scratch;
    while (std::optional<std::string_view> key = in.NextKey(scratch)) {
        if (*key == "$type") {
            if (tagRead) detail::RepeatedMember();
            in.SkipValue();
            continue;
        }
        const reflect::FieldInfo* field = FieldNamed(type, *key);
        if (!field || !field->codec) {
            // Every branch that goes on must use up exactly one value, or NextKey would start in
            // the wrong place.
            in.SkipValue();
            continue;
        }
        // Marked before the value is read, so a repeat throws before it can overwrite the first
        // value.
        markSeen(field);
        void* owner = field->declaringType == &type ? object : type.CastTo(object, field->declaringType->CppType());
        if (!owner) {
            in.SkipValue();
            continue;
        }
        ReadContext::Scope scope(ctx, field->name);
        field->codec->ReadText(field->Address(owner), in, ctx);
    }
}

}  // namespace

bool ReadFieldsText(void* object, const reflect::TypeInfo& type, TextReader& in, ReadContext& ctx) {
    if (in.Peek() != TextReader::Kind::Object) return ReadFields(object, type, in.ReadDom(), ctx);
    if (!ctx.EnterObject()) {
        // The object is passed over whole, so that the caller can go on with what follows it.
        in.SkipValue();
        return false;
    }
    in.BeginObject();
    ReadMembersText(object, type, in, ctx, false);
    ctx.LeaveObject();
    type.RunAfterRead(object);
    return true;
}

reflect::AnyObject ReadObjectText(TextReader& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                                  ReadContext& ctx) {
    return ReadObjectText(in, declared, existing, ctx, nullptr);
}

// On each return the reader stands behind the value, whether or not an object came out: reading
// the members, ReadDom or skip() sees to that. A caller in the middle of a list or an object can
// therefore carry on.
reflect::AnyObject ReadObjectText(TextReader& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                                  ReadContext& ctx, TypeRefusal refuse) {
    // The refusal of the type `tag` names, reported; false when it is accepted (or not registered:
    // the read reports that).
    auto refused = [&](std::string_view tag, const reflect::TypeInfo* named) {
        if (!refuse || !named) return false;
        const std::string message = refuse(*named, tag);
        if (message.empty()) return false;
        ReadContext::Scope scope(ctx, "$type");
        ctx.Error(message);
        return true;
    };
    if (in.Peek() != TextReader::Kind::Object) return ReadObject(in.ReadDom(), declared, existing, ctx);
    const TextReader::Mark start = in.Save();
    // Failures happen at different places, such as on the tag's value, just after it or at the
    // first member. Going back to the start and skipping the whole value makes them all end alike.
    auto skip = [&] {
        in.Restore(start);
        in.SkipValue();
        return reflect::AnyObject();
    };
    const reflect::TypeInfo* type = declared;
    bool tagRead = false;
    in.BeginObject();
    if (ctx.TypeTags()) {
        std::string scratch;
        std::optional<std::string_view> first = in.NextKey(scratch);
        if (first && *first == "$type") {
            ReadContext::Scope scope(ctx, "$type");
            if (in.Peek() != TextReader::Kind::String) {
                const Dom tag = in.ReadDom();
                ctx.Error(Format("Error converting value {0} to a type name", DescribeValue(tag)));
                return skip();
            }
            std::string nameScratch;
            const std::string_view name = in.ReadStringView(nameScratch);
            const reflect::TypeInfo* named = ctx.Registry().Find(name);
            if (refused(name, named)) return skip();
            if (!named) {
                ctx.Error(Format("Type specified in JSON '{0}' was not resolved", name));
                return skip();
            }
            if (declared && !named->IsAssignableTo(*declared)) {
                ctx.Error(
                    Format("Type specified in JSON '{0}' is not compatible with '{1}'", name, declared->TypeTag()));
                return skip();
            }
            type = named;
            // The reader now stands behind the tag, so ReadMembersText goes on with the second
            // member and takes another "$type" as a repeat.
            tagRead = true;
        } else {
            // A tag may still stand further on: look for one among the members.
            bool tagged = false;
            for (std::optional<std::string_view> key = first; key; key = in.NextKey(scratch)) {
                if (*key == "$type") tagged = true;
                in.SkipValue();
            }
            in.Restore(start);
            if (tagged) {
                // ReadObject knows nothing of `refuse`, so the tag is put to it here. A tag that
                // is not a string or not registered goes on to ReadObject, which reports it.
                const Dom document = in.ReadDom();
                if (ctx.TypeTags()) {
                    auto tag = document.find("$type");
                    if (tag != document.end() && tag->is_string()) {
                        const std::string& name = tag->get_ref<const std::string&>();
                        // No skip() here: ReadDom has already used up the value.
                        if (refused(name, ctx.Registry().Find(name))) return {};
                    }
                }
                return ReadObject(document, declared, existing, ctx);
            }
            // The scan went back to the start, so '{' is taken once more and the members are read
            // from the first.
            in.BeginObject();
        }
    }
    if (!type) {
        ctx.Error("The object has no \"$type\" member, so its type is unknown");
        return skip();
    }
    reflect::AnyObject object = ObjectToFill(*type, existing, ctx);
    if (!object) return skip();
    if (!ctx.EnterObject()) return skip();
    ReadMembersText(object.Get(), *type, in, ctx, tagRead);
    ctx.LeaveObject();
    type->RunAfterRead(object.Get());
    return object;
}

}  // namespace platform::json
