#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "engine/UiButton.h"

#include <string>
#include <vector>

namespace pap {

// Puts a category's pictures on the gallery's buttons: seen ones in their own
// colours with a popup action, the others as black silhouettes.
class ImageEnable : public Component {
public:
    std::vector<SceneObject*> pickMenus;
    SceneObject* popupWindow = nullptr;
    UiImage* popupImage = nullptr;

    void takeImages(PictureListRef list);
    void showPopup(const std::string& imgName);
    // Hides the popup again; the scene binds its close control here.
    void closePopup();

    void Start() override;

    // Read-only views for inspection.
    const std::vector<UiButton*>& collectedButtons() const { return allButtons; }
    const PictureListRef& pictures() const { return imgCollection; }

private:
    std::vector<UiButton*> collectButtons() const;

    std::vector<UiButton*> allButtons;
    PictureListRef imgCollection = PictureList::make();
};

} // namespace pap
