/*
 * Holds one read scene in memory, shared by the whole process behind a mutex, together with a
 * stamp of each file it came from. Storing a scene stamps its files and replaces the entry before
 * it; looking one up stamps the same files again and gives the scene out only when the two lists
 * are equal.
 */
#include "scene/SceneReadCache.h"

#include <mutex>
#include <optional>
#include <vector>

namespace pap {

namespace {

namespace fs = std::filesystem;

struct Stamp {
    fs::path file;
    std::uintmax_t size = 0;
    fs::file_time_type modified;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

std::optional<Stamp> stampOf(const fs::path& file) {
    std::error_code ec;
    // The path is made canonical first, so two spellings of one file, such as a/../b.json and
    // b.json, give equal stamps.
    Stamp s{fs::weakly_canonical(file, ec), 0, {}};
    if (ec) return std::nullopt;
    s.size = fs::file_size(s.file, ec);
    if (ec) return std::nullopt;
    s.modified = fs::last_write_time(s.file, ec);
    if (ec) return std::nullopt;
    return s;
}

struct Entry {
    std::vector<Stamp> stamps; // the scene file first, then its categories
    std::shared_ptr<const SceneDescription> scene;
};

std::mutex guard;
std::optional<Entry> last;

std::optional<std::vector<Stamp>> stampsOf(const SceneDescription& scene) {
    std::vector<Stamp> stamps;
    auto add = [&](const fs::path& file) {
        auto s = stampOf(file);
        if (s) stamps.push_back(*s);
        return s.has_value();
    };
    if (!add(scene.file)) return std::nullopt;
    for (const auto& category : scene.categories)
        if (!add(category.file)) return std::nullopt;
    return stamps;
}

} // namespace

std::shared_ptr<const SceneDescription> SceneReadCache::find(const fs::path& sceneFile) {
    const std::lock_guard lock(guard);
    if (!last) return nullptr;
    const auto wanted = stampOf(sceneFile);
    // stampsOf adds the scene file first, so front() is there and names the scene.
    if (!wanted || !(last->stamps.front().file == wanted->file)) return nullptr;
    const auto now = stampsOf(*last->scene);
    if (!now || *now != last->stamps) return nullptr;
    return last->scene;
}

void SceneReadCache::remember(std::shared_ptr<const SceneDescription> scene) {
    auto stamps = stampsOf(*scene);
    const std::lock_guard lock(guard);
    // A file that can't be stamped also drops the scene kept before, so the next find gives null.
    if (!stamps) {
        last.reset();
        return;
    }
    last = Entry{std::move(*stamps), std::move(scene)};
}

} // namespace pap
