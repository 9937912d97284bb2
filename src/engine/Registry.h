/*
 * Describes component classes at run time, so that names held as text can create, copy, call and
 * fill them. ComponentRegistry::add makes the ClassInfo of a class with its maker and copier, and
 * returns a ClassBuilder whose chained method and field calls append closures to it. Those
 * closures take a plain Component& and cast it back to the class without a check, so they must be
 * given a component of the class they were registered for. Field values travel as a FieldValue,
 * and the setter expects the alternative that the field's kind names.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "platform/Sound.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace pap {

// The kinds of public field a scene may set.
enum class FieldKind {
    Int,            // int
    Float,          // float
    Double,         // double
    Bool,           // bool
    Text,           // std::string
    Object,         // SceneObject*
    ObjectArray,    // std::vector<SceneObject*>
    Component,      // T* for a component class T
    ComponentArray, // std::vector<T*>
    Picture,        // PictureRef
    PictureList,    // PictureListRef
    Sound,          // Sound
};

using FieldValue =
    std::variant<int, float, double, bool, std::string, SceneObject*, std::vector<SceneObject*>, Component*,
                 std::vector<Component*>, PictureRef, PictureListRef, Sound>;

struct FieldInfo {
    std::string name;
    // Tells a caller which FieldValue alternative to build before it calls set.
    FieldKind kind;
    // For Component and ComponentArray fields: whether a component fits the field.
    std::function<bool(const Component&)> accepts;
    // Throws std::invalid_argument when the value is of the wrong kind.
    std::function<void(Component&, const FieldValue&)> set;
};

struct MethodInfo {
    std::string name;
    // When false, the closure that ClassBuilder stores ignores arg.
    bool takesText = false; // StartGame("Level12"), showPopup(name)
    std::function<void(Component&, const std::string& arg)> invoke;
};

// What the engine knows of one component class: how to make it, how to copy it,
// the methods that bindings and delayed calls may reach, the fields a scene may set.
class ClassInfo {
public:
    std::string name;
    // A type_index has no default constructor, so typeid(void) holds the place until add writes
    // the real class.
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::vector<MethodInfo> methods;
    std::vector<FieldInfo> fields;

    const MethodInfo* findMethod(const std::string& methodName) const;
    const FieldInfo* findField(const std::string& fieldName) const;
};

// Fills in one ClassInfo by chained calls. It holds only a reference, so it must not be used after
// the registry that owns the ClassInfo is gone.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& method(std::string name, void (T::*m)()) {
        info_.methods.push_back(
            {std::move(name), false, [m](Component& c, const std::string&) { (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    ClassBuilder& method(std::string name, void (T::*m)(const std::string&)) {
        info_.methods.push_back({std::move(name), true, [m](Component& c, const std::string& arg) {
                                     (static_cast<T&>(c).*m)(arg);
                                 }});
        return *this;
    }
    // A member function taking its string by value has a different pointer type from one taking a
    // const reference, so it needs its own overload; the text is copied at the call.
    ClassBuilder& method(std::string name, void (T::*m)(std::string)) {
        info_.methods.push_back({std::move(name), true, [m](Component& c, const std::string& arg) {
                                     (static_cast<T&>(c).*m)(arg);
                                 }});
        return *this;
    }

    // A field whose member type maps directly onto one FieldValue alternative.
    template <class V> ClassBuilder& field(std::string name, V T::*member) {
        // Component pointers need a branch of their own: FieldValue carries only Component*, so
        // the setter must cast down to the field's class C, and accepts must say which components
        // allow that.
        if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Component, std::remove_pointer_t<V>>) {
            using C = std::remove_pointer_t<V>;
            addField(std::move(name), FieldKind::Component, acceptsType<C>(),
                     [member](Component& c, const FieldValue& v) {
                         auto* comp = std::get<Component*>(v);
                         // Null clears the field. A component that is no C makes the reference
                         // cast throw, so a mismatch cannot pass for a null.
                         static_cast<T&>(c).*member = comp ? &dynamic_cast<C&>(*comp) : nullptr;
                     });
        } else if constexpr (isComponentVector<V>::value) {
            using C = typename isComponentVector<V>::type;
            addField(std::move(name), FieldKind::ComponentArray, acceptsType<C>(),
                     [member](Component& c, const FieldValue& v) {
                         // The list is built apart and moved in at the end, so a cast that throws
                         // midway leaves the field's old list untouched. Nulls keep their places,
                         // so positions match the list that was given.
                         V out;
                         for (auto* comp : std::get<std::vector<Component*>>(v))
                             out.push_back(comp ? &dynamic_cast<C&>(*comp) : nullptr);
                         static_cast<T&>(c).*member = std::move(out);
                     });
        } else {
            // Nothing is converted: std::get throws unless the value holds exactly V, so a float
            // field given a FieldValue holding the int 3 throws instead of storing 3.0.
            addField(std::move(name), kindOf<V>(), nullptr, [member](Component& c, const FieldValue& v) {
                static_cast<T&>(c).*member = std::get<V>(v);
            });
        }
        return *this;
    }

    // A field written by code of the class's own (the hundred board fields, say).
    ClassBuilder& field(std::string name, FieldKind kind, std::function<void(T&, const FieldValue&)> set,
                        std::function<bool(const Component&)> accepts = nullptr) {
        // kind and set are stored side by side without being compared, so whoever registers the
        // field must have its setter read the alternative that kind announces.
        addField(std::move(name), kind, std::move(accepts),
                 [set = std::move(set)](Component& c, const FieldValue& v) { set(static_cast<T&>(c), v); });
        return *this;
    }

private:
    // Recognises a vector of pointers to component classes and keeps the class as type. A
    // std::vector<SceneObject*> does not match, since SceneObject is no Component, and goes on to
    // kindOf as an ObjectArray.
    template <class V> struct isComponentVector : std::false_type {};
    template <class C>
    struct isComponentVector<std::vector<C*>> : std::bool_constant<std::is_base_of_v<Component, C>> {
        using type = C;
    };

    // Makes the same test as the cast in the setters, so a component accepted here does not make
    // set throw. Classes derived from C pass too.
    template <class C> static std::function<bool(const Component&)> acceptsType() {
        return [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    }

    // The final assertion depends on V, so it stops the build only when a field of an unlisted
    // type is registered.
    template <class V> static constexpr FieldKind kindOf() {
        if constexpr (std::is_same_v<V, int>)
            return FieldKind::Int;
        else if constexpr (std::is_same_v<V, float>)
            return FieldKind::Float;
        else if constexpr (std::is_same_v<V, double>)
            return FieldKind::Double;
        else if constexpr (std::is_same_v<V, bool>)
            return FieldKind::Bool;
        else if constexpr (std::is_same_v<V, std::string>)
            return FieldKind::Text;
        else if constexpr (std::is_same_v<V, SceneObject*>)
            return FieldKind::Object;
        else if constexpr (std::is_same_v<V, std::vector<SceneObject*>>)
            return FieldKind::ObjectArray;
        else if constexpr (std::is_same_v<V, PictureRef>)
            return FieldKind::Picture;
        else if constexpr (std::is_same_v<V, PictureListRef>)
            return FieldKind::PictureList;
        else if constexpr (std::is_same_v<V, Sound>)
            return FieldKind::Sound;
        else
            static_assert(sizeof(V) == 0, "field type a scene cannot set");
    }

    void addField(std::string name, FieldKind kind, std::function<bool(const Component&)> accepts,
                  std::function<void(Component&, const FieldValue&)> set) {
        info_.fields.push_back({std::move(name), kind, std::move(accepts), std::move(set)});
    }

    ClassInfo& info_;
};

// Every component class the scene may name, by its exact class name.
class ComponentRegistry {
public:
    template <class T> ClassBuilder<T> add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        // Copied here because name itself is moved into the map's key below.
        info->name = name;
        info->type = typeid(T);
        // T must be default constructible for create and copy constructible for copy, or add does
        // not compile for it.
        info->create = [] { return std::make_unique<T>(); };
        info->copy = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
        // Taken before info is moved away. The ClassInfo stays at its heap address when its
        // unique_ptr moves into the map, so this reference and the pointer in byType_ remain good.
        ClassInfo& ref = *info;
        byType_[ref.type] = &ref;
        byName_[std::move(name)] = std::move(info);
        return ClassBuilder<T>(ref);
    }

    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(const Component& component) const;
    std::vector<std::string> names() const;

private:
    // Owns the ClassInfo objects; byType_ only points at them.
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, const ClassInfo*> byType_;
};

} // namespace pap
