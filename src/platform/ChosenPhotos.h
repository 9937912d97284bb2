#pragma once

#include "platform/Photos.h"

#include <functional>
#include <string>
#include <vector>

namespace pap {

// The photos a grown-up chose inside the game, each already its upright square,
// held in memory by name (where a platform keeps them, such as the browser's
// storage, is its own affair). They make the photo category as a folder's do.
class ChosenPhotos : public PhotoLibrary {
public:
    // Adds photos chosen together. A photo named like one kept replaces it (the
    // newer choice of "Grandma"); of two chosen together under one name the
    // first by file name is kept and the other left out with a line on log.
    void add(std::vector<Photo> chosen, Log& log);
    void clear() { photos_.clear(); }
    // Forgets every photo but those keep says to keep.
    void keepOnly(const std::function<bool(const Photo&)>& keep) {
        std::erase_if(photos_, [&](const Photo& photo) { return !keep(photo); });
    }

    // Every photo kept, by file name.
    const std::vector<Photo>& all() const { return photos_; }

    // The first limit photos kept by file name (0: all); the folder is not
    // looked at. The others are named in one line on log, as a folder's are.
    std::vector<Photo> load(const std::filesystem::path& folder, std::size_t limit, Log& log) const override;
    bool holdsNone(const std::filesystem::path&) const override { return photos_.empty(); }

private:
    std::vector<Photo> photos_;
};

} // namespace pap
