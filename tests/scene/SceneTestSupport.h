#pragma once

// Helpers of the scene tests: a test world that knows every component class of
// the game, and short ways to reach the objects and components of a loaded scene.

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "game/RegisterComponents.h"
#include "scene/SceneLoader.h"
#include "support/GameScenes.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace pap::test {

inline std::filesystem::path testScenes() {
    return std::filesystem::path(PEEKAPAIR_TEST_DATA) / "scenes";
}

struct GameWorld : TestWorld {
    GameWorld() { registerAllComponents(registry); }

    SceneObject& at(const std::string& path) const {
        SceneObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error("the scene has no object " + path);
        return *o;
    }
    template <class T> T& component(const std::string& path) const { return at(path).requireComponent<T>(); }
    // A click as the player's finger gives it: only where the platform delivers one.
    bool click(const std::string& path) { return engine.click(component<UiButton>(path)); }
};

// Every object of the scene, in tree order.
inline void forEachObject(const Engine& engine, const std::function<void(SceneObject&)>& visit) {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        visit(o);
        for (const auto& c : o.children()) walk(*c);
    };
    for (const auto& root : engine.roots()) walk(*root);
}

} // namespace pap::test
