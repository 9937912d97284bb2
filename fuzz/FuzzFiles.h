#pragma once

// What the fuzz targets share: the input written to a file in a folder of the
// target's own, since every reader under test takes a file; and the game's
// scenes read as the session reads them (its classes, the desktop's emoji font).

#include "engine/Registry.h"
#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/SystemFont.h"
#include "session/GameRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace pap::fuzz {

// A fresh folder under the temporary folder, removed when the process ends.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "peekapair-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the fuzz target");
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline const EmojiFont& emojiFont() {
    static const EmojiFont font(pap::emojiFont.file());
    return font;
}

inline SceneContext gameScene() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerAllComponents(r);
        return r;
    }();
    return gameSceneContext(registry, emojiFont());
}

} // namespace pap::fuzz
