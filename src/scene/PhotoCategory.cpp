/*
 * Turns a list of photos into a memory-game category, one picture per accepted photo in the order
 * given. Names are filtered as the list is walked: a refused photo costs one log line and the loop
 * goes on, so no bad name stops the start.
 */
#include "scene/PhotoCategory.h"

#include "platform/Log.h"
#include "scene/Utf8.h"

#include <algorithm>
#include <set>

namespace pap {

namespace {

// The encoding is tested first, so the game's rule only sees well-formed text. An empty rule is
// allowed and refuses nothing; calling it would throw.
std::string photoNameProblem(const std::string& name, const PictureNameRule& nameProblem) {
    if (!decodeUtf8(name)) return "its name is not well-formed UTF-8";
    return nameProblem ? nameProblem(name) : std::string();
}

} // namespace

std::optional<Category> makePhotoCategory(const PhotoCategoryPlan& plan, const std::vector<Photo>& photos,
                                          const PictureNameRule& nameProblem, Log& log) {
    Category category;
    category.id = plan.id;
    category.name = plan.name;
    category.cardBack = plan.cardBack;
    std::set<std::string> names;
    for (const Photo& photo : photos) {
        if (std::string problem = photoNameProblem(photo.name, nameProblem); !problem.empty()) {
            log.write("photo " + photo.file.string() + " skipped: " + problem);
            continue;
        }
        if (!names.insert(photo.name).second) {
            log.write("photo " + photo.file.string() + " skipped: another photo is already named \"" +
                      photo.name + "\"");
            continue;
        }
        PictureLook look;
        look.photo = photo.square;
        category.pictures.push_back(std::make_shared<const Picture>(photo.name, std::move(look)));
    }
    // Counts the pictures accepted, not the photos given: three photos of which two were skipped
    // leave one, hence no category. An empty list ends here too, without a log line.
    if (category.pictures.size() < 2) {
        if (!photos.empty())
            log.write("photos: a category needs at least 2 photos, and " +
                      std::to_string(category.pictures.size()) + " can be shown; no photo category");
        return std::nullopt;
    }
    return category;
}

} // namespace pap
