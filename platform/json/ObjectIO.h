#pragma once
// Reading and writing objects through their field tables, with the static type erased. The typed
// codecs (FieldCodec.h) and the entry points (Json.h) are built on these; custom codecs may call them
// too (for instance to write a link's subclass fields after its own members).
#include <string>
#include <string_view>

#include "platform/json/Dom.h"
#include "platform/json/ReadContext.h"
#include "platform/json/WriteContext.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

class TextReader;

// Writes the complete object `object` of type `type` as a JSON object into `out`: first a "$type"
// member with the type tag when type tags are on and `type` is not `declared` (nullptr: declared as
// any object, so the tag is always written), then every field with a codec, base-class fields first,
// null values left out.
void WriteObject(const void* object, const reflect::TypeInfo& type, const reflect::TypeInfo* declared, Dom& out,
                 WriteContext& ctx);

// The same as WriteObject followed by JsonText::Dump, appending the compact text to `out`; false
// (nothing appended) when the object is left out.
bool WriteObjectText(const void* object, const reflect::TypeInfo& type, const reflect::TypeInfo* declared,
                     std::string& out, WriteContext& ctx);

// Appends the fields of `object` to the JSON object `out` (no "$type").
void WriteFields(const void* object, const reflect::TypeInfo& type, Dom& out, WriteContext& ctx);

// Reads the members of the JSON object `in` into the existing complete object `object` of `type`:
// members in any order, unknown ones (and "$type") ignored, absent ones keep their values; each
// member error is reported and only that member skipped. Runs the type's after-read hooks.
// False (reported) when `in` is not an object or nesting is too deep.
bool ReadFields(void* object, const reflect::TypeInfo& type, const Dom& in, ReadContext& ctx);

// Reads an object declared as `declared` (nullptr: any registered type, a "$type" is required).
// With type tags on, a "$type" (at any position) selects the type, honoured only when it names a
// registered type assignable to `declared`. The result is `existing` filled in place when that is
// of the selected type (unless ReadOptions::reuseExistingObjects is off), else a new object from the
// type's factory. Empty (after reporting one error) when the object is skipped.
reflect::AnyObject ReadObject(const Dom& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                              ReadContext& ctx);

// ReadFields and ReadObject over the next value of a text reader (TextReader.h) instead of a
// document: the same result and reports. An object whose "$type" is not its first member is read
// through its document (the tag may stand anywhere); a member named twice in one object throws
// TextReader::Unsure.
bool ReadFieldsText(void* object, const reflect::TypeInfo& type, TextReader& in, ReadContext& ctx);
reflect::AnyObject ReadObjectText(TextReader& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                                  ReadContext& ctx);
// The same with one more check of a registered type that a "$type" names, before any other:
// `refuse` gives the error for a type the caller does not accept (it is reported at "$type" and the
// object skipped), or an empty text.
using TypeRefusal = std::string (*)(const reflect::TypeInfo& named, std::string_view tag);
reflect::AnyObject ReadObjectText(TextReader& in, const reflect::TypeInfo* declared, const reflect::AnyObject& existing,
                                  ReadContext& ctx, TypeRefusal refuse);

// A short description of a JSON value for messages: "abc" (quoted), 12, true, null, {...}, [...].
std::string DescribeValue(const Dom& value);

}  // namespace platform::json
