#pragma once

#include "scene/JsonFile.h"
#include "scene/SceneDescription.h"

#include <string>

namespace pap {

class SceneFile;
class SceneReferences;

// Reads a component field's value by the field's kind, one reader a kind:
// numbers, true/false, texts, a sound by its name, a picture
// ({"category": id, "picture": name}, {"category": id, "cardBack": true},
// {"category": id, "first": true} or {"icon": name}), a picture list
// ({"category": id} or an array of pictures), and the objects and components
// a field refers to, which the scene's references resolve.
class FieldReaders {
public:
    using FieldSetting = SceneDescription::FieldSetting;

    // The scene is the parser's, read as it grows: its sounds, categories and icons.
    FieldReaders(const SceneFile& file, const SceneDescription& scene, SceneReferences& references);

    FieldSetting readField(const FieldInfo& field, const Json& value, const std::string& place, int object,
                           const std::string& note);
    // The class's own setter may refuse a plain value of the right kind ("#12" as
    // a colour); references are checked when they are resolved.
    void checkWithPrototype(const ClassInfo& info, const FieldInfo& field, const FieldSetting& s,
                            const std::string& place, const std::string& note);

private:
    // One field's value being read: where it is written, and on which object.
    struct FieldRead {
        const FieldInfo& field;
        const Json& value;
        const std::string& place;
        int object;
        const std::string& note;
    };
    using Reader = void (FieldReaders::*)(const FieldRead& read, FieldSetting& out);

    static Reader readerOf(FieldKind kind);
    [[noreturn]] void wrongKind(const FieldRead& read) const;
    void readInt(const FieldRead& read, FieldSetting& out);
    void readReal(const FieldRead& read, FieldSetting& out);
    void readBool(const FieldRead& read, FieldSetting& out);
    void readText(const FieldRead& read, FieldSetting& out);
    void readSound(const FieldRead& read, FieldSetting& out);
    void readPictureField(const FieldRead& read, FieldSetting& out);
    void readPictureList(const FieldRead& read, FieldSetting& out);
    void readObjectField(const FieldRead& read, FieldSetting& out);
    void readObjectArray(const FieldRead& read, FieldSetting& out);
    void readComponentField(const FieldRead& read, FieldSetting& out);
    void readComponentArray(const FieldRead& read, FieldSetting& out);

    PictureRef readPicture(const Json& json, const std::string& place, const std::string& note) const;
    PictureRef readIcon(const Json& json, const std::string& place, const std::string& note) const;
    PictureRef namedPicture(const Json& json, const Category& category, const std::string& place,
                            const std::string& note) const;
    const Category& categoryOf(const Json& json, const std::string& place, const std::string& note) const;
    int categoryIndex(const std::string& id) const;

    const SceneFile& file_;
    const SceneDescription& scene_;
    SceneReferences& references_;
};

} // namespace pap
