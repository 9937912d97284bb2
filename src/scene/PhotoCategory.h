#pragma once

#include "platform/Photos.h"
#include "scene/Category.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pap {

class Log;

// The family's photos as one more category: each photo a picture named after
// its file, in file-name order, dealt and remembered like any other picture.
struct PhotoCategoryPlan {
    std::string id;      // "photos"
    std::string name;    // "Our photos"
    PictureRef cardBack; // one of the game's own card backs, as the parent chose
};

// Why a picture may not carry a name; empty when it may. Every picture name
// passes it, those written in category files and those of photos alike.
using PictureNameRule = std::function<std::string(const std::string& name)>;

// The category of photos, or none when fewer than two of them can be shown. A
// photo whose name a picture may not carry (not UTF-8, a level key's form, ...)
// or that another photo already carries ("Grandma.jpg" and "Grandma.png") is
// left out with one line naming its file; the game starts whatever the photos.
std::optional<Category> makePhotoCategory(const PhotoCategoryPlan& plan, const std::vector<Photo>& photos,
                                          const PictureNameRule& nameProblem, Log& log);

} // namespace pap
