/*
 * Keeps the chosen photos sorted by file with no two sharing a name. Both rules are set up by add,
 * and load relies on the order when it cuts the list to a limit.
 */
#include "platform/ChosenPhotos.h"

#include "platform/Log.h"

#include <algorithm>
#include <set>

namespace pap {

namespace {

void sortByFile(std::vector<Photo>& photos) {
    // Stable, so photos with equal files keep the order they came in.
    std::stable_sort(photos.begin(), photos.end(),
                     [](const Photo& a, const Photo& b) { return a.file < b.file; });
}

} // namespace

void ChosenPhotos::add(std::vector<Photo> chosen, Log& log) {
    sortByFile(chosen);
    std::set<std::string> names;
    std::vector<Photo> added;
    for (Photo& photo : chosen) {
        // The batch is already sorted, so the first photo to claim a name wins.
        if (!names.insert(photo.name).second) {
            log.write("photo " + photo.file.string() + " skipped: another photo chosen with it is named \"" +
                      photo.name + "\"");
            continue;
        }
        added.push_back(std::move(photo));
    }
    // Names now holds the whole batch's names; dropping kept photos that bear one keeps names
    // unique after the insert.
    std::erase_if(photos_, [&](const Photo& kept) { return names.count(kept.name) > 0; });
    photos_.insert(photos_.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    sortByFile(photos_);
}

std::vector<Photo> ChosenPhotos::load(const std::filesystem::path&, std::size_t limit, Log& log) const {
    // With 5 photos, limit 2 returns the first 2 and logs the other 3.
    if (limit == 0 || photos_.size() <= limit) return photos_;
    log.write("photos: the first " + std::to_string(limit) + " photos by name are used, as many as a level " +
              "can deal; the other " + std::to_string(photos_.size() - limit) + " are not");
    return {photos_.begin(), photos_.begin() + static_cast<std::ptrdiff_t>(limit)};
}

} // namespace pap
