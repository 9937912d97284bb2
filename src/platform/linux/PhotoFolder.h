#pragma once

#include "platform/Photos.h"

namespace pap {

// The photos of a folder on the desktop: every file but hidden ones (a name
// starting with a dot) is offered to the decoder; subfolders are passed over.
class PhotoFolder : public PhotoLibrary {
public:
    std::vector<Photo> load(const std::filesystem::path& folder, std::size_t limit, Log& log) const override;
};

} // namespace pap
