/*
 * Lets the JSON field codecs store an AnimationCurve as an object with a list of keys, four
 * members to a key. Write and Read use the same member names, so the two must change together.
 */
#pragma once
// How an animation curve is stored in records: {"keys":[{"time":0,"value":0,"inTangent":1,
// "outTangent":1}, ...]}. A key with a member missing keeps that member at 0; a curve written
// without "keys" has none.
#include "platform/anim/AnimationCurve.h"
#include "platform/json/FieldCodec.h"

// An explicit specialization must be declared before any use that would instantiate the template,
// so a file that describes a curve field has to include this header.
template <>
struct platform::json::ValueCodec<platform::AnimationCurve> {
    static void Write(const platform::AnimationCurve& curve, Dom& out, WriteContext& ctx) {
        Dom keys = Dom::array();
        for (const Keyframe& key : curve.keys) {
            Dom entry = Dom::object();
            WriteValue(key.time, entry["time"], ctx);
            WriteValue(key.value, entry["value"], ctx);
            WriteValue(key.inTangent, entry["inTangent"], ctx);
            WriteValue(key.outTangent, entry["outTangent"], ctx);
            keys.push_back(std::move(entry));
        }
        // A curve with no keys is written as {"keys":[]}.
        out = Dom::object();
        out["keys"] = std::move(keys);
    }
    static bool Read(platform::AnimationCurve& curve, const Dom& in, ReadContext& ctx) {
        if (!in.is_object()) return ctx.Error("An animation curve must be a JSON object");
        // Keys are gathered here and moved into the curve at the end, so a failed read leaves the
        // curve unchanged.
        std::vector<Keyframe> keys;
        auto found = in.find("keys");
        if (found != in.end()) {
            if (!found->is_array()) return ctx.Error("The keys of an animation curve must be a JSON array");
            for (const Dom& entry : *found) {
                if (!entry.is_object()) return ctx.Error("A key of an animation curve must be a JSON object");
                Keyframe key;
                const std::pair<const char*, float*> members[] = {
                    {"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}};
                for (auto [name, member] : members) {
                    auto value = entry.find(name);
                    // An absent member is skipped, but a present one that cannot be read fails the
                    // whole curve.
                    if (value != entry.end() && !ReadValue(*member, *value, ctx)) return false;
                }
                keys.push_back(key);
            }
        }
        curve.keys = std::move(keys);
        return true;
    }
};
