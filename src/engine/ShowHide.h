#pragma once

#include "engine/Component.h"

namespace pap {

// Lets a click binding show or hide the object it sits on: the screens of the
// menu, the gallery's pages and panels open and close through it.
class ShowHide : public Component {
public:
    void Show();
    void Hide();
};

} // namespace pap
