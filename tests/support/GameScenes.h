#pragma once

// The game's scenes as the session reads them: its component classes, the
// desktop's emoji font, its boards' cards and its rule for picture names.

#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/SystemFont.h"
#include "scene/SceneLoader.h"
#include "session/GameRules.h"

#include <filesystem>

namespace pap::test {

// The emoji font's file: the system's on the desktop, the picture atlas's index in the browser.
inline std::filesystem::path emojiFontFile() {
#ifdef __EMSCRIPTEN__
    return EmojiFont::defaultFile;
#else
    return pap::emojiFont.file();
#endif
}

inline const PictureCoverage& emojiFont() {
    static const EmojiFont font(emojiFontFile());
    return font;
}

inline const ComponentRegistry& gameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerAllComponents(r);
        return r;
    }();
    return registry;
}

inline SceneContext gameScene(const ComponentRegistry& registry = gameRegistry()) {
    return gameSceneContext(registry, emojiFont());
}

inline void loadScene(Engine& engine, const std::filesystem::path& file) {
    pap::loadScene(engine, file, gameScene(engine.registry()));
}
inline void validateSceneFile(const std::filesystem::path& file) {
    pap::validateSceneFile(file, gameScene());
}
inline SceneFactory makeSceneFactory(const std::filesystem::path& file) {
    return pap::makeSceneFactory(file, gameScene());
}

} // namespace pap::test
