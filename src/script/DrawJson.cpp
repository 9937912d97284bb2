/*
 * Turns a draw list into one line of JSON text. Each item becomes a small document of its own,
 * with the common fields first, then those of its kind, then the clip and the tint, and its text
 * is appended to the line before the next item is built. The engine is asked only for object
 * paths, so these are the paths of the scene loaded at the time of the call.
 */
#include "script/DrawJson.h"

#include "engine/DrawListBuilder.h"
#include "engine/Engine.h"
#include "engine/Picture.h"

#include <nlohmann/json.hpp>

namespace pap {

namespace {

using json = nlohmann::ordered_json;

const char* kindName(DrawItem::Kind kind) {
    switch (kind) {
    case DrawItem::Kind::Picture:
        return "picture";
    case DrawItem::Kind::Rect:
        return "rect";
    case DrawItem::Kind::Text:
        return "text";
    case DrawItem::Kind::Particle:
        return "particle";
    case DrawItem::Kind::Ring:
        return "ring";
    }
    // Reached only by a value outside the enum. The switch has no default, so that a compiler can
    // warn when a kind is added.
    return "?";
}

json itemJson(const Engine& engine, const DrawItem& item) {
    // An id of 0 stands for no object; that, or an id the engine finds nothing for, gives a null
    // path.
    const SceneObject* object = item.object ? engine.objectById(item.object) : nullptr;
    json j{{"kind", kindName(item.kind)}, {"path", object ? json(object->path()) : json(nullptr)},
           {"x", item.centre.x},          {"y", item.centre.y},
           {"width", item.size.x},        {"height", item.size.y},
           {"angle", item.angle},         {"turn", item.turn},
           {"scaleX", item.scaleX}};
    switch (item.kind) {
    case DrawItem::Kind::Picture:
        j["picture"] = item.picture ? json(item.pictureName()) : json(nullptr);
        j["cornerRadius"] = item.cornerRadius;
        break;
    case DrawItem::Kind::Rect:
        j["cornerRadius"] = item.cornerRadius;
        if (item.coversWindow) j["coversWindow"] = true;
        break;
    case DrawItem::Kind::Text:
        j["text"] = item.text;
        j["fontSize"] = item.fontSize;
        j["wrapWidth"] = item.wrapWidth;
        break;
    case DrawItem::Kind::Particle:
        j["shape"] = item.shape == DrawItem::Shape::Star ? "star" : "paper";
        break;
    case DrawItem::Kind::Ring:
        j["cornerRadius"] = item.cornerRadius;
        j["lineWidth"] = item.lineWidth;
        break;
    }
    // Left out, not null, when the item has no clip. The order is centre x, centre y, width,
    // height.
    if (item.clip)
        j["clip"] = {item.clip->centre.x, item.clip->centre.y, item.clip->size.x, item.clip->size.y};
    j["tint"] = {item.tint.r, item.tint.g, item.tint.b, item.tint.a};
    return j;
}

} // namespace

std::string drawLine(const Engine& engine, const DrawList& list) {
    std::string out = "{\"draw\":[";
    bool first = true;
    for (const DrawItem& item : list.items) {
        if (!first) out += ',';
        first = false;
        // Bytes that are not valid UTF-8 are replaced, where dump would otherwise throw and lose
        // the whole line. The indent of -1 keeps the item free of line breaks.
        out += itemJson(engine, item).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return out + "]}";
}

std::string drawLine(const Engine& engine) {
    return drawLine(engine, drawListOf(engine));
}

} // namespace pap
