#pragma once

#include "engine/CanvasShape.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/UiButton.h"
#include "platform/Math.h"
#include "scene/Category.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// A scene file as read and checked: every object, component, field value and
// click binding resolved, so that building it into an engine cannot fail on the
// file and takes only the time to make the objects. Objects are listed in tree
// order (an object before its children, children in order); references are
// indexes into that list.
struct SceneDescription {
    struct ComponentTarget {
        int object = -1; // -1: none
        int component = -1;
    };

    // A field's place in the file is its component's and its name.
    struct FieldSetting {
        std::string field;
        FieldKind kind = FieldKind::Int;
        FieldValue scalar;                       // Int, Float, Double, Bool, Text, Picture, Sound
        std::vector<int> objects;                // Object (one entry, -1 for none), ObjectArray
        std::vector<ComponentTarget> components; // Component (one entry), ComponentArray
        int category = -1;                       // PictureList: that category's list of the load, or
        std::vector<PictureRef> pictures;        // a new list of these pictures
    };

    // A click binding: the target's path and component class are the target's own.
    struct Binding {
        ComponentTarget target;
        std::string method;
        std::string arg;
        int index = 0; // in its button's "onClick" as written
    };

    // A component's place in the file is its object's and its class name.
    struct ComponentDesc {
        std::string className;
        bool enabled = true;
        std::vector<FieldSetting> fields;
        std::vector<Binding> onClick; // UiButton only
    };

    struct ObjectDesc {
        std::string name;
        std::string path;
        std::string place;
        int parent = -1;
        bool active = true;
        Space space = Space::World;
        Vec3 position{};
        Vec2 size{1, 1};
        // How it follows a canvas grown past the landscape one's own size.
        Stretch stretch;
        // Where it goes on a portrait canvas, when the scene lays it out anew there.
        std::optional<Placement> portrait;
        std::vector<ComponentDesc> components;
        std::vector<int> children;
    };

    std::filesystem::path file;
    std::filesystem::path assetsDir;
    std::vector<Category> categories; // in the order the scene lists them
    // What reading the family's photos wrote to the log: the files left out and why.
    std::vector<std::string> photoNotes;
    // The photo category the scene asks for, whether or not its photos were
    // read: its id (empty: none) and the most photos a level deals (0: all).
    std::string photoCategoryId;
    int photosMostDealt = 0;
    Category icons;
    std::vector<std::string> sounds;
    std::vector<ObjectDesc> objects;

    // Index of an object by its path; -1 when none.
    int findObject(const std::string& path) const;
    // Index of the first component of that class on an object; -1 when none.
    int findComponent(int object, const std::string& className) const;
    // The place in the file of an object: its own, or for the cards of a board,
    // which have none of their own, the board's. Made only for a message.
    std::string placeOf(int object) const;
    std::string placeOf(int object, int component) const;
    std::string placeOf(int object, int component, const FieldSetting& field) const;
    std::string placeOf(int object, int component, const Binding& binding) const;
    // A binding as the scene wrote it: its target's path, component, method and argument.
    ClickBinding shown(const Binding& binding) const;
    // The category of an id; null when the scene does not use it.
    const Category* findCategory(const std::string& id) const;
};

} // namespace pap
