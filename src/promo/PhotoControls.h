#pragma once

#include "engine/Component.h"
#include "platform/Photos.h"

namespace pap {

// The grown-ups' photo controls, past the parental gate: one opens the
// platform's photo picker, one forgets the photos chosen. Where the platform
// has no picker (the desktop reads a folder instead) they hide themselves.
class PhotoControls : public Component {
public:
    void Start() override;

    void Pick();
    void Clear();

private:
    PhotoPicker& picker() const;
};

} // namespace pap
