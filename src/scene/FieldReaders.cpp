/*
 * Checks the JSON value of one component field and turns it into a FieldSetting. readField picks
 * the reader for the field's kind and passes it a FieldRead with the value, its place and a note
 * for messages. Plain values and single pictures end up in scalar; object and component fields are
 * resolved through SceneReferences into objects or components, and a picture list becomes a
 * category index or a list of pictures. A fault goes to file_.fail, and the code after such a call
 * counts on it not coming back. checkWithPrototype takes a setting that has already been read.
 */
#include "scene/FieldReaders.h"

#include "scene/SceneFile.h"
#include "scene/SceneReferences.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pap {

namespace {

// Pictures of one name share their seen flag and may stand side by side, but a
// reference by that name could mean any of them.
std::string ambiguousName(const std::string& holder, int count, const std::string& name) {
    return holder + " holds " + std::to_string(count) + " pictures named \"" + name +
           "\", and a reference by name cannot tell which one is meant";
}

// Whether a field's value stands in FieldSetting::scalar, rather than referring
// to objects, components or a category's list.
bool holdsScalar(FieldKind kind) {
    // Picture falls under default, since a single PictureRef is kept in scalar while a PictureList
    // is not. A new kind that keeps its value elsewhere must join the cases below, or
    // checkWithPrototype would pass on a scalar that no reader has set.
    switch (kind) {
    case FieldKind::Object:
    case FieldKind::ObjectArray:
    case FieldKind::Component:
    case FieldKind::ComponentArray:
    case FieldKind::PictureList:
        return false;
    default:
        return true;
    }
}

} // namespace

// All three are kept by reference and must outlive the readers. Sounds, categories and icons are
// looked up in scene at the time of each read, so they must be in place before a field that names
// them is read.
FieldReaders::FieldReaders(const SceneFile& file, const SceneDescription& scene, SceneReferences& references)
    : file_(file), scene_(scene), references_(references) {}

// A kind without a row here ends in a logic_error: a fault of the program and not of the scene, so
// it bears no file or place. Float and Double share readReal, which tells them apart by the
// field's kind.
FieldReaders::Reader FieldReaders::readerOf(FieldKind kind) {
    static const std::pair<FieldKind, Reader> readers[] = {
        {FieldKind::Int, &FieldReaders::readInt},
        {FieldKind::Float, &FieldReaders::readReal},
        {FieldKind::Double, &FieldReaders::readReal},
        {FieldKind::Bool, &FieldReaders::readBool},
        {FieldKind::Text, &FieldReaders::readText},
        {FieldKind::Sound, &FieldReaders::readSound},
        {FieldKind::Picture, &FieldReaders::readPictureField},
        {FieldKind::PictureList, &FieldReaders::readPictureList},
        {FieldKind::Object, &FieldReaders::readObjectField},
        {FieldKind::ObjectArray, &FieldReaders::readObjectArray},
        {FieldKind::Component, &FieldReaders::readComponentField},
        {FieldKind::ComponentArray, &FieldReaders::readComponentArray},
    };
    for (const auto& [k, reader] : readers)
        if (k == kind) return reader;
    throw std::logic_error("the scene has no reader for a kind of field");
}

FieldReaders::FieldSetting FieldReaders::readField(const FieldInfo& field, const Json& value,
                                                   const std::string& place, int object,
                                                   const std::string& note) {
    FieldSetting s;
    s.field = field.name;
    s.kind = field.kind;
    (this->*readerOf(field.kind))(FieldRead{field, value, place, object, note}, s);
    return s;
}

// Sets the value on the class's prototype, so that an exception from the field's setter is
// reported at the value's place in the file. Settings that keep their value outside scalar are
// skipped, as there is nothing to set here.
void FieldReaders::checkWithPrototype(const ClassInfo& info, const FieldInfo& field, const FieldSetting& s,
                                      const std::string& place, const std::string& note) {
    if (!holdsScalar(s.kind)) return;
    try {
        field.set(references_.prototype(info), s.scalar);
    } catch (const std::exception& e) {
        file_.fail(place, e.what(), note);
    }
}

void FieldReaders::wrongKind(const FieldRead& r) const {
    file_.fail(r.place, "must be " + kindName(r.field.kind) + ", not " + typeName(r.value), r.note);
}

// ---- plain values --------------------------------------------------------------

void FieldReaders::readInt(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_number_integer()) wrongKind(r);
    // Unsigned numbers are compared as unsigned: 18446744073709551615 read as long long would turn
    // into -1 and pass. A number written as 2.0 has already been refused, because the JSON library
    // holds it as a real.
    const bool fits = r.value.is_number_unsigned()
                          ? r.value.get<unsigned long long>() <= INT_MAX
                          : r.value.get<long long>() >= INT_MIN && r.value.get<long long>() <= INT_MAX;
    if (!fits) file_.fail(r.place, "the number does not fit a 32-bit whole number", r.note);
    out.scalar = r.value.get<int>();
}

void FieldReaders::readReal(const FieldRead& r, FieldSetting& out) {
    // Whole numbers are taken too, so 3 reads as 3.0.
    if (!r.value.is_number()) wrongKind(r);
    const double d = r.value.get<double>();
    const bool isFloat = r.field.kind == FieldKind::Float;
    // The limit is tested before the cast, because a double beyond the float range has no defined
    // conversion: 1e39 fails for a Float field and passes for a Double.
    if (!std::isfinite(d) || (isFloat && std::abs(d) > FLT_MAX))
        file_.fail(r.place, "the number is out of range", r.note);
    if (isFloat)
        out.scalar = static_cast<float>(d);
    else
        out.scalar = d;
}

void FieldReaders::readBool(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_boolean()) wrongKind(r);
    out.scalar = r.value.get<bool>();
}

void FieldReaders::readText(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_string()) wrongKind(r);
    out.scalar = r.value.get<std::string>();
}

void FieldReaders::readSound(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_string()) wrongKind(r);
    const auto& name = r.value.get_ref<const std::string&>();
    if (std::find(scene_.sounds.begin(), scene_.sounds.end(), name) == scene_.sounds.end())
        file_.fail(r.place,
                   "the scene lists no sound \"" + name + "\" in \"sounds\"" +
                       suggestion(name, scene_.sounds),
                   r.note);
    out.scalar = Sound{name};
}

// ---- pictures ------------------------------------------------------------------

void FieldReaders::readPictureField(const FieldRead& r, FieldSetting& out) {
    // null is allowed here and gives an empty reference, unlike in a picture list.
    out.scalar = r.value.is_null() ? PictureRef{} : readPicture(r.value, r.place, r.note);
}

void FieldReaders::readPictureList(const FieldRead& r, FieldSetting& out) {
    // An object means a whole category, an array means pictures one by one. For a category its
    // index is stored and out.pictures stays empty.
    if (r.value.is_object()) {
        if (r.value.size() != 1 || !r.value.contains("category"))
            file_.fail(r.place, "a category's pictures are written {\"category\": id}", r.note);
        out.category = categoryIndex(categoryOf(r.value, r.place, r.note).id);
        return;
    }
    if (!r.value.is_array()) wrongKind(r);
    for (std::size_t i = 0; i < r.value.size(); ++i) {
        const std::string place = jsonPlace(r.place, i);
        if (r.value[i].is_null()) file_.fail(place, "a picture list holds pictures, not null", r.note);
        out.pictures.push_back(readPicture(r.value[i], place, r.note));
    }
}

int FieldReaders::categoryIndex(const std::string& id) const {
    for (std::size_t i = 0; i < scene_.categories.size(); ++i)
        if (scene_.categories[i].id == id) return static_cast<int>(i);
    return -1;
}

const Category& FieldReaders::categoryOf(const Json& json, const std::string& place,
                                         const std::string& note) const {
    // The caller must have made sure that the key is there: json is const, and the const
    // operator[] has no defined result for a missing key.
    const Json& id = json["category"];
    const std::string where = jsonPlace(place, "category");
    if (!id.is_string()) file_.fail(where, "a category id is a text", note);
    const auto& text = id.get_ref<const std::string&>();
    const Category* category = scene_.findCategory(text);
    if (!category) {
        std::vector<std::string> ids;
        for (const auto& c : scene_.categories) ids.push_back(c.id);
        file_.fail(where,
                   "the scene lists no category \"" + text + "\" in \"categories\"" + suggestion(text, ids),
                   note);
    }
    return *category;
}

PictureRef FieldReaders::readIcon(const Json& json, const std::string& place, const std::string& note) const {
    if (json.size() != 1) file_.fail(place, "an icon is written {\"icon\": name} alone", note);
    const Json& name = json["icon"];
    const std::string where = jsonPlace(place, "icon");
    if (!name.is_string()) file_.fail(where, "an icon's name is a text", note);
    const auto& text = name.get_ref<const std::string&>();
    // Counted before find, which gives back a single picture and would hide that there are others.
    // Two icons may share a name as long as no field refers to them by it.
    if (const int n = scene_.icons.countNamed(text); n > 1)
        file_.fail(where, ambiguousName("the scene's \"icons\"", n, text), note);
    if (PictureRef p = scene_.icons.find(text)) return p;
    std::vector<std::string> names;
    for (const auto& p : scene_.icons.pictures) names.push_back(p->name());
    // With no return after it, this line needs fail not to come back; so does categoryOf, which
    // would otherwise dereference a null category.
    file_.fail(where, "the scene has no icon \"" + text + "\"" + suggestion(text, names), note);
}

PictureRef FieldReaders::namedPicture(const Json& json, const Category& category, const std::string& place,
                                      const std::string& note) const {
    if (!json.contains("picture")) file_.fail(place, "a picture needs its \"picture\" name", note);
    const Json& name = json["picture"];
    const std::string where = jsonPlace(place, "picture");
    if (!name.is_string()) file_.fail(where, "a picture's name is a text", note);
    const auto& text = name.get_ref<const std::string&>();
    // The card back counts as well: a picture that shares its name cannot be referred to by that
    // name, though the suggestions below list the pictures alone.
    if (const int n = category.countNamed(text); n > 1)
        file_.fail(where, ambiguousName(category.file.string(), n, text), note);
    if (PictureRef p = category.find(text)) return p;
    std::vector<std::string> names;
    for (const auto& p : category.pictures) names.push_back(p->name());
    file_.fail(where, category.file.string() + " has no picture \"" + text + "\"" + suggestion(text, names),
               note);
}

PictureRef FieldReaders::readPicture(const Json& json, const std::string& place,
                                     const std::string& note) const {
    if (!json.is_object())
        file_.fail(place, "must be " + kindName(FieldKind::Picture) + ", not " + typeName(json), note);
    // Tested before "category", so an object with both keys ends in readIcon, which refuses it for
    // its size.
    if (json.contains("icon")) return readIcon(json, place, note);
    if (!json.contains("category"))
        file_.fail(
            place,
            "a picture is {\"category\": id, \"picture\": name}, {\"category\": id, \"cardBack\": true}, "
            "{\"category\": id, \"first\": true} or {\"icon\": name}",
            note);
    const Category& category = categoryOf(json, place, note);
    static const SceneFile::Keys keys{"category", "picture", "cardBack", "first"};
    file_.checkKeys(json, place, keys, note);
    if (json.contains("first")) {
        if (json.contains("picture") || json.contains("cardBack"))
            file_.fail(place, "a picture is the category's first, a named picture or the card back, only one",
                       note);
        // Compared with true itself, so false, 1 or "yes" are refused: the key's presence is what
        // picks this form, and its value carries no choice.
        if (json["first"] != true) file_.fail(jsonPlace(place, "first"), "is written \"first\": true", note);
        if (category.pictures.empty()) file_.fail(place, category.file.string() + " has no picture", note);
        return category.pictures.front();
    }
    // An object with "category" alone also lands here and fails in namedPicture for want of a
    // name.
    if (!json.contains("cardBack")) return namedPicture(json, category, place, note);
    if (json.contains("picture"))
        file_.fail(place, "a picture is a named picture or the card back, not both", note);
    if (json["cardBack"] != true)
        file_.fail(jsonPlace(place, "cardBack"), "is written \"cardBack\": true", note);
    return category.cardBack;
}

// ---- references ----------------------------------------------------------------

void FieldReaders::readObjectField(const FieldRead& r, FieldSetting& out) {
    if (!r.value.is_null() && !r.value.is_string()) wrongKind(r);
    // -1 stands for null, so that a single field leaves exactly one entry in objects.
    out.objects.push_back(r.value.is_null() ? -1
                                            : references_.resolvePath(r.value, r.place, r.object, r.note));
}

void FieldReaders::readObjectArray(const FieldRead& r, FieldSetting& out) {
    if (r.value.is_object()) {
        // objectsOf needs somewhere to report this, but an array of objects makes no use of it;
        // readComponentArray does.
        bool descendants = false;
        out.objects = references_.objectsOf(r.value, r.place, r.object, r.note, descendants);
        if (r.value.contains("component"))
            file_.fail(jsonPlace(r.place, "component"), "an array of objects names no component", r.note);
        return;
    }
    if (!r.value.is_array()) wrongKind(r);
    for (std::size_t i = 0; i < r.value.size(); ++i) {
        const std::string place = jsonPlace(r.place, i);
        // Unlike a single object field, an array takes no null.
        if (!r.value[i].is_string()) file_.fail(place, "must be the path of an object", r.note);
        out.objects.push_back(references_.resolvePath(r.value[i], place, r.object, r.note));
    }
}

void FieldReaders::readComponentField(const FieldRead& r, FieldSetting& out) {
    out.components.push_back(r.value.is_null()
                                 ? SceneDescription::ComponentTarget{}
                                 : references_.resolveComponent(r.field, r.value, r.place, r.object, r.note));
}

void FieldReaders::readComponentArray(const FieldRead& r, FieldSetting& out) {
    // An array names the components one by one, and their order is kept. An object picks a group
    // of objects instead, and a component is sought on each.
    if (r.value.is_array()) {
        for (std::size_t i = 0; i < r.value.size(); ++i)
            out.components.push_back(
                references_.resolveComponent(r.field, r.value[i], jsonPlace(r.place, i), r.object, r.note));
        return;
    }
    if (!r.value.is_object()) wrongKind(r);
    bool descendants = false;
    const std::vector<int> objects = references_.objectsOf(r.value, r.place, r.object, r.note, descendants);
    std::string className;
    if (const auto it = r.value.find("component"); it != r.value.end()) {
        const std::string where = jsonPlace(r.place, "component");
        if (!it->is_string()) file_.fail(where, "a class name is a text", r.note);
        className = it->get<std::string>();
        // Comes before the loop, so that the name is looked up with its own place even when
        // objects is empty.
        references_.classNamed(className, where, r.note);
    }
    for (int o : objects) {
        // A null pointer says that no class was named. The last argument is true when the objects
        // were not picked as descendants. A result with a negative object is dropped, so
        // components can end up shorter than objects.
        const auto t = references_.componentOn(r.field, o, className.empty() ? nullptr : &className, r.place,
                                               r.note, !descendants);
        if (t.object >= 0) out.components.push_back(t);
    }
}

} // namespace pap
