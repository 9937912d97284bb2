#pragma once

#include "platform/Photos.h"

namespace pap {

// The photos of a folder on the desktop: every file but hidden ones (a name
// starting with a dot) is offered to the decoder; subfolders are passed over.
class PhotoFolder : public PhotoLibrary {
public:
    // The files are decoded on as many threads as there are cores.
    std::vector<Photo> load(const std::filesystem::path& folder, std::size_t limit, Log& log) const override;
    bool readsOnAThread() const override { return true; }
    bool holdsNone(const std::filesystem::path& folder) const override;
};

} // namespace pap
