#include "collections/ImageEnable.h"

#include "collections/PrefKeys.h"

#include "engine/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/Voices.h"

#include <stdexcept>

namespace pap {

namespace {

// The buttons on an object and below it, depth first in sibling order, leaving
// out everything under an inactive object.
void collectActiveButtons(const SceneObject& object, std::vector<UiButton*>& out) {
    if (!object.activeSelf()) return;
    for (const auto& c : object.components())
        if (auto* button = dynamic_cast<UiButton*>(c.get())) out.push_back(button);
    for (const auto& child : object.children()) collectActiveButtons(*child, out);
}

// A picture's seen flag lies under its bare name.
bool seen(ProgressStore& prefs, const Picture& picture) {
    return prefs.GetInt(picture.name()) == flagSet;
}

} // namespace

void ImageEnable::takeImages(PictureListRef list) {
    if (!list)
        throw std::invalid_argument("ImageEnable on " + object().path() + ": takeImages was given no list");
    imgCollection = std::move(list);
}

std::vector<UiButton*> ImageEnable::collectButtons() const {
    std::vector<UiButton*> buttons;
    for (std::size_t m = 0; m < pickMenus.size(); ++m) {
        const SceneObject* menu = pickMenus[m];
        if (!menu)
            throw std::runtime_error("ImageEnable on " + object().path() + ": pick menu " +
                                     std::to_string(m) + " is none");
        // The menu's own flag and its parents' both hide it.
        if (!menu->activeInHierarchy()) continue;
        collectActiveButtons(*menu, buttons);
    }
    return buttons;
}

void ImageEnable::Start() {
    allButtons = collectButtons();

    // Picture i to button i; a list shorter than the buttons stops here with its
    // range error, before any button is tinted.
    for (std::size_t i = 0; i < allButtons.size(); ++i)
        allButtons[i]->image.picture = imgCollection->at(static_cast<int>(i));

    const std::string gallery = object().path();
    const ObjectId galleryId = object().id();
    Engine& eng = engine();
    for (UiButton* button : collectButtons()) {
        if (!button->image.picture)
            throw std::runtime_error("ImageEnable on " + gallery + ": the button " + button->object().path() +
                                     " shows no picture");
        const Picture& picture = *button->image.picture;
        if (!seen(eng.prefs(), picture)) {
            button->image.tint = Color::black();
            continue;
        }
        button->image.tint = Color::white();
        // The action finds the gallery by its id, so a gallery removed meanwhile
        // fails with a clear line instead of reaching a component that is gone.
        button->addListener(ClickBinding{gallery, "ImageEnable", "showPopup", picture.name()},
                            [&eng, galleryId, gallery, name = picture.name()] {
                                SceneObject* o = eng.objectById(galleryId);
                                ImageEnable* self = o ? o->getComponent<ImageEnable>() : nullptr;
                                if (!self) throw std::runtime_error("the gallery " + gallery + " is gone");
                                self->showPopup(name);
                            });
    }
}

void ImageEnable::showPopup(const std::string& imgName) {
    if (!popupWindow) throw std::runtime_error("ImageEnable on " + object().path() + ": popupWindow is none");
    popupWindow->SetActive(true);
    // The last picture of that name wins.
    const auto& items = imgCollection->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!*it || (*it)->name() != imgName) continue;
        if (!popupImage)
            throw std::runtime_error("ImageEnable on " + object().path() + ": popupImage is none");
        popupImage->image.picture = *it;
        // The picture shown large says its name, as on a found pair.
        engine().audio().play(spokenName(imgName));
        return;
    }
}

void ImageEnable::closePopup() {
    if (!popupWindow) throw std::runtime_error("ImageEnable on " + object().path() + ": popupWindow is none");
    popupWindow->SetActive(false);
}

} // namespace pap
