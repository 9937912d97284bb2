/*
 * Checks how collected pictures are shown: in colour once their name is flagged as seen in the
 * preferences, black until then. The gallery tests load a small scene, hand a picture list to the
 * gallery and run a frame, in which it collects its buttons, deals out the pictures and wires the
 * seen ones to a popup. Pictures must therefore be given, and flags stored, before that first
 * frame. The shower tests cover a single button that judges its own picture.
 */
#include "support/TestWorld.h"

#include "collections/GalleryImageShower.h"
#include "collections/ImageEnable.h"
#include "engine/UiButton.h"
#include "game/RegisterComponents.h"

#include <gtest/gtest.h>

#include <map>

namespace pap {
namespace {

// Each call makes a new object, and comparing two references compares the objects, not their
// names. Two pictures called twin can so be told apart.
PictureRef picture(const std::string& name) {
    return std::make_shared<Picture>(name, PictureLook{name, {}, {}, {}});
}

// A tint the scene gives every button, so that a test can tell an untouched one.
constexpr Color sceneTint{0.5f, 0.5f, 0.5f, 1};

// A gallery as a scene would hold it:
//   Gallery (ImageEnable)
//     Menu1: A (button) > A1 (button), Hidden (inactive) > H1 (button), B (button)
//     Menu2 (inactive): C (button)
//     Menu3 (button itself): D (button)
//     Popup (inactive) > Large (image)
struct GalleryTest : ::testing::Test {
    test::TestWorld world;
    // These pointers lead into the loaded scene, which owns what they point to. Each load runs
    // build, which sets them anew, so a pointer copied earlier must not be used after a reload.
    SceneObject* gallery = nullptr;
    ImageEnable* enable = nullptr;
    std::map<std::string, UiButton*> buttons;
    const PictureRef scenePicture = picture("fromTheScene");

    GalleryTest() {
        // The component types are registered before the scene is loaded, so the scene is built
        // with the registry already filled.
        registerAllComponents(world.registry);
        world.engine.setSceneFactory([this](Engine& engine, int) { build(engine); });
        world.engine.loadSceneNow(0);
    }

    UiButton& button(SceneObject& parent, const std::string& name) {
        auto& b = parent.addChild(name).addComponent<UiButton>();
        b.image = {scenePicture, sceneTint};
        // The map is keyed by object name, so button names in this scene must differ, or a later
        // one would hide an earlier one from the tests.
        buttons[name] = &b;
        return b;
    }

    void build(Engine& engine) {
        // A second load would otherwise start with pointers to the buttons of the scene before it.
        buttons.clear();
        gallery = &engine.createRoot("Gallery", Space::Screen);
        enable = &gallery->addComponent<ImageEnable>();
        auto& menu1 = gallery->addChild("Menu1");
        // A1 hangs below A's own object, so a button can be the parent of another. Collecting has
        // to go on below a button it has found.
        button(button(menu1, "A").object(), "A1");
        auto& hidden = menu1.addChild("Hidden");
        hidden.SetActive(false);
        button(hidden, "H1");
        button(menu1, "B");
        auto& menu2 = gallery->addChild("Menu2");
        menu2.SetActive(false);
        button(menu2, "C");
        // Here the menu is itself a button, so collecting must begin with the menu object and not
        // with its children.
        UiButton& menu3 = button(*gallery, "Menu3");
        button(menu3.object(), "D");
        auto& popup = gallery->addChild("Popup");
        popup.SetActive(false);
        // The order of this list decides which button gets which picture. Menu2 is inactive but
        // listed all the same, to show that it is passed over without using up a picture.
        enable->pickMenus = {&menu1, &menu2, &menu3.object()};
        enable->popupWindow = &popup;
        enable->popupImage = &popup.addChild("Large").addComponent<UiImage>();
    }

    static PictureListRef pictures(std::initializer_list<const char*> names) {
        auto list = PictureList::make();
        for (const char* n : names) list->add(picture(n));
        return list;
    }

    void seen(std::initializer_list<const char*> names) {
        // The key is the picture's bare name and 1 means seen, so pictures that share a name share
        // the flag.
        for (const char* n : names) world.prefs.SetInt(n, 1);
    }

    std::vector<std::string> collectedNames() const {
        std::vector<std::string> out;
        for (const UiButton* b : enable->collectedButtons()) out.push_back(b->object().name());
        return out;
    }

    std::string shownOn(const std::string& b) const { return buttons.at(b)->image.picture->name(); }
};

// The order of collection: each menu depth first, an object before its children,
// skipping what an inactive object hides; then picture i goes to button i.
const std::vector<std::string> collectionOrder = {"A", "A1", "B", "Menu3", "D"};

TEST_F(GalleryTest, SeenPicturesShowInColourWithAPopupActionAndTheOthersBlackWithout) {
    seen({"cat", "fish"});
    world.prefs.SetInt("dog", 2); // any value but 1 counts as not seen
    // B gets a seen picture yet starts out unclickable, so the check further down would catch a
    // gallery that switched it on.
    buttons["B"]->interactable = false;
    enable->takeImages(pictures({"cat", "dog", "fish", "owl", "bee"}));
    world.frames(1);

    // A wrong order would make each row below fail in a confusing way, so the test stops here
    // instead.
    ASSERT_EQ(collectedNames(), collectionOrder);
    struct Expect {
        const char* button;
        const char* picture;
        bool seen;
    };
    const Expect expected[] = {{"A", "cat", true},
                               {"A1", "dog", false},
                               {"B", "fish", true},
                               {"Menu3", "owl", false},
                               {"D", "bee", false}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.button);
        const UiButton& b = *buttons[e.button];
        EXPECT_EQ(shownOn(e.button), e.picture);
        EXPECT_EQ(b.image.tint, e.seen ? Color::white() : Color::black());
        if (e.seen) {
            // The size is asserted first because the lines after it read element 0.
            ASSERT_EQ(b.onClick.size(), 1u);
            EXPECT_EQ(b.onClick[0].binding.target, "Gallery");
            EXPECT_EQ(b.onClick[0].binding.component, "ImageEnable");
            EXPECT_EQ(b.onClick[0].binding.method, "showPopup");
            // The action carries the picture's name and not its position, so a click has to look
            // the picture up again in the list.
            EXPECT_EQ(b.onClick[0].binding.arg, e.picture);
        } else {
            EXPECT_TRUE(b.onClick.empty());
        }
    }
    // The gallery leaves the clickable state as the scene made it, seen or not.
    EXPECT_FALSE(buttons["B"]->interactable);
    EXPECT_TRUE(buttons["A1"]->interactable);

    // What the inactive parts hide keeps what the scene gave it.
    for (const char* hidden : {"H1", "C"}) {
        SCOPED_TRACE(hidden);
        EXPECT_EQ(buttons[hidden]->image.picture, scenePicture);
        EXPECT_EQ(buttons[hidden]->image.tint, sceneTint);
        EXPECT_TRUE(buttons[hidden]->onClick.empty());
    }

    // A click on a seen button opens the popup on its picture.
    EXPECT_TRUE(world.engine.click(*buttons["A"]));
    // The click opened a window that the scene had built inactive, and it shows the very object at
    // position 0 of the list, not a lookalike.
    EXPECT_TRUE(enable->popupWindow->activeSelf());
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(0));
    EXPECT_TRUE(world.log.lines().empty());

    enable->closePopup();
    EXPECT_FALSE(enable->popupWindow->activeSelf());
}

// With seven pictures for five buttons, D takes p4, and p5 and p6 are left over. The popup
// searches the whole list by name, so p6 can still be opened.
TEST_F(GalleryTest, SurplusPicturesGoOnNoButtonButThePopupStillFindsThem) {
    seen({"p0", "p1", "p2", "p3", "p4", "p5", "p6"});
    enable->takeImages(pictures({"p0", "p1", "p2", "p3", "p4", "p5", "p6"}));
    world.frames(1);

    EXPECT_EQ(shownOn("D"), "p4");
    for (const auto& [name, b] : buttons) EXPECT_NE(b->image.picture->name(), "p6") << name;
    enable->showPopup("p6");
    EXPECT_TRUE(enable->popupWindow->activeSelf());
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(6));
}

// The first three buttons take p0 to p2, and Menu3 then asks for position 3 of a list of 3, which
// fails. Since A keeps the scene's tint though p0 is seen, tinting and wiring must come in a later
// pass, after the pictures are dealt to the whole row of buttons.
TEST_F(GalleryTest, FewerPicturesThanButtonsStopTheSetUpAtTheFirstButtonWithoutOne) {
    seen({"p0", "p1", "p2"});
    enable->takeImages(pictures({"p0", "p1", "p2"}));
    world.frames(1);

    EXPECT_EQ(shownOn("A"), "p0");
    EXPECT_EQ(shownOn("A1"), "p1");
    EXPECT_EQ(shownOn("B"), "p2");
    EXPECT_EQ(buttons["Menu3"]->image.picture, scenePicture);
    EXPECT_EQ(buttons["D"]->image.picture, scenePicture);
    // Not one button is tinted or wired, not even those that got a seen picture.
    for (const auto& [name, b] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(b->image.tint, sceneTint);
        EXPECT_TRUE(b->onClick.empty());
    }
    // One line for the whole gallery: the failure ends the set up, so D isn't tried and logged as
    // well.
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("start of ImageEnable on Gallery"), std::string::npos);
    EXPECT_NE(world.log.lines()[0].find("position 3 of a list of 3"), std::string::npos)
        << world.log.lines()[0];
}

// Without a call to takeImages the list is empty, not missing, so the failure reads like the one
// above, only at position 0.
TEST_F(GalleryTest, AGalleryGivenNoPicturesFailsAtItsFirstButton) {
    world.frames(1);
    for (const auto& [name, b] : buttons) EXPECT_EQ(b->image.picture, scenePicture) << name;
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("position 0 of a list of 0"), std::string::npos)
        << world.log.lines()[0];
}

TEST_F(GalleryTest, ThePopupShowsTheLastPictureOfANameAndKeepsItsPictureWithNoMatch) {
    seen({"twin"});
    // A shows position 0 and Menu3 position 3, both named twin. The sixth picture differs in its
    // capital letter alone and must not count as a match, or the popup would show position 5.
    enable->takeImages(pictures({"twin", "p1", "p2", "twin", "p4", "Twin"}));
    world.frames(1);

    // Both buttons of that name open the later picture.
    world.engine.click(*buttons["A"]);
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(3));
    enable->closePopup();
    ASSERT_EQ(shownOn("Menu3"), "twin");
    world.engine.click(*buttons["Menu3"]);
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(3));

    enable->closePopup();
    // An unknown name still opens the window, which goes on showing the picture from the last
    // click.
    enable->showPopup("nobody");
    EXPECT_TRUE(enable->popupWindow->activeSelf());
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(3));
}

TEST_F(GalleryTest, FlagsAndPicksAfterSetUpShowOnlyAfterTheSceneLoadsAgain) {
    const auto list = pictures({"p0", "p1", "p2", "p3", "p4"});
    enable->takeImages(list);
    world.frames(1);
    EXPECT_EQ(buttons["A"]->image.tint, Color::black());

    // Both the flag and the new list come after the set up has run. Three more frames show that it
    // isn't repeated.
    seen({"p0"});
    enable->takeImages(pictures({"q0", "q1", "q2", "q3", "q4"}));
    world.frames(3);
    EXPECT_EQ(shownOn("A"), "p0");
    EXPECT_EQ(buttons["A"]->image.tint, Color::black());
    EXPECT_TRUE(buttons["A"]->onClick.empty());

    // Loading again builds new buttons and so brings a new set up, which reads the flag stored in
    // the meantime. The list is handed over afresh before that set up runs.
    world.engine.loadScene(0);
    enable->takeImages(list);
    world.frames(1);
    EXPECT_EQ(shownOn("A"), "p0");
    EXPECT_EQ(buttons["A"]->image.tint, Color::white());
    EXPECT_EQ(buttons["A"]->onClick.size(), 1u);
}

TEST_F(GalleryTest, ThePicksShareTheCategoryList) {
    const auto list = pictures({"p0"});
    enable->takeImages(list);
    EXPECT_EQ(enable->pictures(), list);
    // A null list is turned away before anything is replaced, so the list given earlier stays in
    // place.
    EXPECT_THROW(enable->takeImages(nullptr), std::invalid_argument);
    EXPECT_EQ(enable->pictures(), list);
}

TEST_F(GalleryTest, TheSceneCanOpenAndCloseThePopupThroughTheRegisteredMethods) {
    enable->takeImages(pictures({"p0", "p1", "p2", "p3", "p4"}));
    world.frames(1);
    // Goes by method name and text argument, the same form as the action a seen button carries.
    // Renaming the registered method would break both.
    world.engine.callMethod(*enable, "showPopup", "p2");
    EXPECT_EQ(enable->popupImage->image.picture, enable->pictures()->at(2));
    world.engine.callMethod(*enable, "closePopup");
    EXPECT_FALSE(enable->popupWindow->activeSelf());
}

// No scene factory is needed here: each test puts its showers straight into the engine, and they
// start together in the first frame.
struct ShowerTest : ::testing::Test {
    test::TestWorld world;
    ShowerTest() { registerAllComponents(world.registry); }

    UiButton& shower(const std::string& pictureName, bool interactable) {
        auto& o = world.engine.createRoot("Shower" + pictureName, Space::Screen);
        auto& b = o.addComponent<UiButton>();
        b.image = {picture(pictureName), sceneTint};
        // Set before the shower is added, so the shower finds a finished button when it starts.
        b.interactable = interactable;
        o.addComponent<GalleryImageShower>();
        return b;
    }
};

TEST_F(ShowerTest, ASeenPictureIsColouredAndClickableAndAnyOtherBlackAndUnclickable) {
    world.prefs.SetInt("seen", 1);
    world.prefs.SetInt("two", 2);
    // Each button starts with the opposite of the clickable state expected of it, so a shower that
    // left the state alone would fail.
    UiButton& seen = shower("seen", false);
    UiButton& unseen = shower("unseen", true);
    UiButton& two = shower("two", true);
    world.frames(1);

    EXPECT_EQ(seen.image.tint, Color::white());
    EXPECT_TRUE(seen.interactable);
    for (UiButton* b : {&unseen, &two}) {
        SCOPED_TRACE(b->object().name());
        EXPECT_EQ(b->image.tint, Color::black());
        EXPECT_FALSE(b->interactable);
    }
    // Unlike the gallery, a shower adds no action even to a seen picture. What a click does is
    // left to the scene.
    for (UiButton* b : {&seen, &unseen, &two}) EXPECT_TRUE(b->onClick.empty());
    EXPECT_EQ(seen.object().getComponent<GalleryImageShower>()->shownButton(), &seen);

    // Read once: a flag stored later changes nothing here.
    world.prefs.SetInt("unseen", 1);
    world.frames(2);
    EXPECT_FALSE(unseen.interactable);
}

// The missing button shows up as a log line naming the object when the shower starts, not when it
// is added.
TEST_F(ShowerTest, AShowerWithoutAButtonSaysSo) {
    world.engine.createRoot("Lonely").addComponent<GalleryImageShower>();
    world.frames(1);
    ASSERT_EQ(world.log.lines().size(), 1u);
    EXPECT_NE(world.log.lines()[0].find("Lonely: the object has no button"), std::string::npos)
        << world.log.lines()[0];
}

} // namespace
} // namespace pap
