// The default scene as a child meets it: every control leads somewhere real,
// every category is big enough for every level, every board can be played with
// small fingers, and the screens open and close as they should.

#include "SceneTestSupport.h"

#include "ads/ScriptForADS.h"
#include "camera/ZoomInZoomOut.h"
#include "collections/CatCollection.h"
#include "collections/CollectionMenuController.h"
#include "collections/ImageEnable.h"
#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "engine/Camera.h"
#include "engine/ParticleEffect.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "promo/LinkScript.h"
#include "promo/ParentalGate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pap::test {
namespace {

// What covers the canvas during play: the top bar and the advertising banner.
constexpr float topBar = 120;
// Canvas y grows downwards, so the banner takes the lowest 72 pixels. A card is in the clear
// between topBar and this line.
constexpr float bannerTop = landscapeCanvas.y - 72;
// The least length, in canvas pixels, of a card's shorter side.
constexpr float leastCardPixels = 48;

// GoogleTest makes a new fixture for each test, so each starts from a freshly loaded scene, and
// boards dealt or preferences set in one test do not reach the next.
class DefaultScene : public ::testing::Test {
protected:
    // Components start during the first frames, so the log is read after those have run. A failed
    // ASSERT here keeps the test body from running on a scene that did not start cleanly.
    void SetUp() override {
        loadScene(world.engine, defaultSceneFile());
        world.frames(2);
        ASSERT_THAT(world.log.lines(), ::testing::IsEmpty()) << "the scene's start wrote to the log";
    }

    // Looked up again on each call and not kept, so it still gives the right object after the Home
    // button has loaded the scene anew.
    MainScript& main() { return world.component<MainScript>("Main Camera"); }
    Camera& camera() { return world.component<Camera>("Main Camera"); }

    // The board of a level, dealt as its level button would deal it.
    SceneObject& deal(int level) {
        // Goes straight to StartGame, so a level whose button is still locked can be dealt too.
        // Level 7 has the mode name "Level7" and its board is "Level7Mode".
        main().StartGame(modeName(level));
        SceneObject* board = main().board();
        // Throws because a GoogleTest ASSERT can be used only in functions that return void. The
        // exception ends the test and is reported as its failure.
        if (!board || board->name() != modeName(level) + "Mode") throw std::runtime_error("no board dealt");
        return *board;
    }

    // A Rect holds its centre and full size, so each edge is half a size from the centre. A card
    // centred at y 150 and 80 high has its top at 110, which is above 120 and thus under the bar:
    // the answer is false. Touching an edge exactly still counts as inside.
    static bool insideUncovered(const Engine::Rect& r) {
        return r.centre.x - r.size.x / 2 >= 0 && r.centre.x + r.size.x / 2 <= landscapeCanvas.x &&
               r.centre.y - r.size.y / 2 >= topBar && r.centre.y + r.size.y / 2 <= bannerTop;
    }

    GameWorld world;
};

TEST_F(DefaultScene, EveryClickBindingReachesARegisteredMethodWithTheRightArgument) {
    // Counted so that a walk which finds no buttons cannot pass: the checks in the loop would then
    // simply not run.
    int bindings = 0;
    forEachObject(world.engine, [&](SceneObject& o) {
        const auto* button = o.getComponent<UiButton>();
        if (!button) return;
        for (const auto& listener : button->onClick) {
            const ClickBinding& b = listener.binding;
            SCOPED_TRACE(o.path() + " -> " + b.target + " " + b.component + "." + b.method);
            ++bindings;
            // From here the binding is resolved by hand, from path to object, component, class and
            // method, so a failure tells which step of the chain is broken.
            SceneObject* target = world.engine.findPath(b.target);
            ASSERT_NE(target, nullptr);
            const Component* component = nullptr;
            for (const auto& c : target->components())
                if (c->className() == b.component) component = c.get();
            ASSERT_NE(component, nullptr);
            const ClassInfo* info = world.registry.find(b.component);
            ASSERT_NE(info, nullptr);
            const MethodInfo* method = info->findMethod(b.method);
            ASSERT_NE(method, nullptr);
            // Fails in both directions: for an argument given to a method that takes none, and for
            // a missing one where a text is expected.
            EXPECT_EQ(method->takesText, !b.arg.empty());
            // The binding above is the description; the action is what a click runs, so it must
            // have been filled in as well.
            EXPECT_TRUE(listener.action);
        }
    });
    EXPECT_GT(bindings, 1000); // the cards alone bring more than 3000
}

// Reads the scene's description and not the live component, because a live field cannot tell a
// value written in the file from a default that happens to be equal.
TEST_F(DefaultScene, EveryFieldOfTheGameControllerIsFilled) {
    const SceneLoader loader(defaultSceneFile(), gameScene(world.registry));
    const auto& scene = loader.description();
    const int camera = scene.findObject("Main Camera");
    const int index = scene.findComponent(camera, "MainScript");
    // The index is negative when the component is absent. It must be checked before the cast
    // below, which would turn -1 into a huge position.
    ASSERT_GE(index, 0);
    const auto& written =
        scene.objects[static_cast<std::size_t>(camera)].components[static_cast<std::size_t>(index)];
    // Driven by the registered fields, so a field newly registered for MainScript fails here until
    // the default scene fills it.
    for (const auto& field : world.registry.find("MainScript")->fields) {
        SCOPED_TRACE(field.name);
        const auto it = std::find_if(written.fields.begin(), written.fields.end(),
                                     [&](const auto& s) { return s.field == field.name; });
        ASSERT_NE(it, written.fields.end()) << "the scene leaves the field at its default";
        // In the description a reference is an index into the scene's objects, and a negative one
        // stands for none. Such a field counts as written, so it needs this second check.
        if (field.kind == FieldKind::Object) {
            EXPECT_GE(it->objects.front(), 0) << "the field is set to none";
        } else if (field.kind == FieldKind::Component) {
            EXPECT_GE(it->components.front().object, 0) << "the field is set to none";
        }
    }
    EXPECT_NE(world.at("Main Camera").getComponent<ScriptForADS>(), nullptr);
    EXPECT_EQ(main().mainZoom, &world.component<ZoomInZoomOut>("Main Camera"));
    EXPECT_FALSE(main().mainZoom->enabled()) << "the camera controller waits for level 51";
    EXPECT_EQ(main().sfxMatch.name, "match");
    EXPECT_EQ(main().sfxApplause.name, "applause");
}

TEST_F(DefaultScene, EveryCategoryHoldsExactlyThePicturesTheLevelsReachAndItsOwnBackAndGallery) {
    // How far down a category the picture selection of the scene reaches.
    const MainScript& m = main();
    // A range with a first and a last part reaches as far as the two counts together: 8 and 4
    // would reach 12 pictures. The two highest ranges have a first part alone. The largest reach
    // is the number of pictures a category must hold.
    const int reach = std::max({m.level6_10FirstPartImageCount + m.level6_10LastPartImageCount,
                                m.level11_15FirstPartImageCount + m.level11_15LastPartImageCount,
                                m.level16_20FirstPartImageCount + m.level16_20LastPartImageCount,
                                m.level21_30FirstPartImageCount + m.level21_30LastPartImageCount,
                                m.level31_40FirstPartImageCount + m.level31_40LastPartImageCount,
                                m.level41_50FirstPartImageCount + m.level41_50LastPartImageCount,
                                m.level51_75FirstPartImageCount, m.level76_100FirstPartImageCount});
    // The largest board (30 pairs) can show different pictures on all its pairs.
    EXPECT_GE(reach, 30);
    SceneObject* master = main().categoryMaster;
    ASSERT_NE(master, nullptr);
    ASSERT_GE(master->childCount(), 5);
    // These two sets hold addresses, so at the end their sizes show whether two categories share a
    // list or a gallery object, even if the contents look alike.
    std::set<const PictureList*> lists;
    std::set<const SceneObject*> galleries;
    // Names must differ across categories because a picture's name is also the preference key that
    // marks it as seen. A name used twice would light up in two galleries after being found in
    // one.
    std::set<std::string> allNames;
    for (const auto& child : master->children()) {
        SCOPED_TRACE(child->path());
        auto& category = child->requireComponent<CatCollection>();
        const auto& pictures = category.categoryImages->items();
        // Counted once by object and once by name: the first catches the same picture listed
        // twice, the second also two different pictures with one name.
        std::set<const Picture*> distinct;
        std::set<std::string> names;
        for (const auto& p : pictures) {
            distinct.insert(p.get());
            names.insert(p->name());
            EXPECT_FALSE(isLevelKeyForm(p->name()));
            EXPECT_TRUE(allNames.insert(p->name()).second) << p->name() << " is in two categories";
        }
        // Enough for every level, and none that no level deals (it would stay black in the gallery).
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(reach));
        EXPECT_EQ(names.size(), pictures.size());
        ASSERT_NE(category.closedCardLooks, nullptr);
        EXPECT_FALSE(distinct.count(category.closedCardLooks.get())) << "the back is one of the faces";
        ASSERT_NE(category.pages, nullptr);
        EXPECT_NE(category.pages->getComponent<ImageEnable>(), nullptr);
        lists.insert(category.categoryImages.get());
        galleries.insert(category.pages);
        // Its gallery has a place for every picture: a button each on its pages.
        int slots = 0;
        forEachObject(world.engine, [&](SceneObject& o) {
            // rfind with position 0 is a test for a prefix. The "/Pages/" part leaves out the
            // gallery's other buttons, such as Home and the popup's Close, which are not places
            // for pictures.
            if (o.getComponent<UiButton>() && o.path().rfind(category.pages->path() + "/Pages/", 0) == 0)
                ++slots;
        });
        EXPECT_EQ(slots, category.categoryImages->count());
        // The button shows the category's own back.
        EXPECT_EQ(child->requireComponent<UiButton>().image.picture, category.closedCardLooks);
    }
    // Equal to the number of categories only if no list was met twice.
    EXPECT_EQ(lists.size(), static_cast<std::size_t>(master->childCount()));
    EXPECT_EQ(galleries.size(), static_cast<std::size_t>(master->childCount()));

    // The default category is the first, with one and the same list and gallery.
    auto& byDefault = world.component<CatCollection>("Main Camera");
    auto& first = master->child(0).requireComponent<CatCollection>();
    EXPECT_EQ(byDefault.categoryImages, first.categoryImages);
    EXPECT_EQ(byDefault.closedCardLooks, first.closedCardLooks);
    EXPECT_EQ(byDefault.pages, first.pages);
    // At first the picked category is the camera object itself, which carries a CatCollection of
    // its own, and not the first child of the master. That is why the two collections have to
    // agree.
    EXPECT_EQ(main().pickedCat, &world.at("Main Camera"));
    EXPECT_EQ(main().closedCardPicture(), byDefault.closedCardLooks);
}

TEST_F(DefaultScene, AChildChoosesByPicturesNotWords) {
    int buttons = 0;
    forEachObject(world.engine, [&](SceneObject& o) {
        const auto* button = o.getComponent<UiButton>();
        // Controls in the game world, such as the cards, are left out: a card shows the back of
        // its category and is not a choice on a screen.
        if (!button || o.space() != Space::Screen) return;
        // The gallery's places get their pictures when it opens.
        if (o.path().find("Gallery/Pages/") != std::string::npos) return;
        // Past the gate the grown-ups read: their controls have words too.
        const bool forGrownUps = o.path().starts_with("Menu/GrownUpsCorner/");
        ++buttons;
        EXPECT_NE(button->image.picture, nullptr) << o.path() << " shows no picture";
        // Words only as numbers: the levels, and the digits a grown-up taps.
        for (const auto& child : o.children()) {
            const auto* label = child->getComponent<UiText>();
            if (!label || forGrownUps) continue;
            // The check for empty text comes first because all_of is true for an empty range, so a
            // blank label would otherwise pass as a number.
            EXPECT_TRUE(!label->text.empty() &&
                        std::all_of(label->text.begin(), label->text.end(), ::isdigit))
                << o.path() << " says \"" << label->text << "\"";
        }
    });
    EXPECT_GT(buttons, 100);
}

TEST_F(DefaultScene, HundredBoardsOfEvenCardCountsGrowWithTheLevel) {
    int previous = 0;
    for (int level = 1; level <= 100; ++level) {
        SCOPED_TRACE(modeName(level));
        // The list starts at 0 and the levels at 1, so level 1 is entry 0.
        SceneObject* board = main().levelModes[static_cast<std::size_t>(level - 1)];
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->name(), modeName(level) + "Mode");
        // A lookup by name does not return the hidden board although it exists, so levelModes is
        // the way to reach a board before it is dealt.
        EXPECT_EQ(world.engine.find(board->name()), nullptr) << "a board waits, hidden, for its level";
        const int cards = board->childCount();
        EXPECT_EQ(cards % 2, 0);
        // Neighbouring levels may have equally many cards; a level just may not have fewer than
        // the one before.
        EXPECT_GE(cards, previous);
        previous = cards;
        for (const auto& card : board->children()) {
            ASSERT_NE(card->getComponent<CustomButton>(), nullptr);
            const auto& listeners = card->requireComponent<UiButton>().onClick;
            ASSERT_EQ(listeners.size(), 1u);
            // A card's click goes to the card itself, whose CustomButton passes it on. A copied
            // binding that still names another card would turn the wrong one.
            EXPECT_EQ(listeners[0].binding.target, card->path());
            EXPECT_EQ(listeners[0].binding.method, "SendInputMainScript");
        }
    }
    // Since the counts do not fall from level to level, these three bounds cover the ranges
    // between them: levels 1 to 50 have 4 to 30 cards, that is 2 to 15 pairs, and from level 51 on
    // there are at least 32.
    EXPECT_EQ(main().levelModes[0]->childCount(), 4);
    EXPECT_LE(main().levelModes[49]->childCount(), 30);
    EXPECT_GE(main().levelModes[50]->childCount(), 32);
}

TEST_F(DefaultScene, CardsOfLevels1To50AreLargeAndNothingCoversThem) {
    for (int level = 1; level <= 50; ++level) {
        SCOPED_TRACE(modeName(level));
        SceneObject& board = deal(level);
        ASSERT_TRUE(board.activeInHierarchy());
        for (const auto& card : board.children()) {
            const auto rect = world.engine.screenRect(*card);
            ASSERT_TRUE(rect);
            EXPECT_GE(std::min(rect->size.x, rect->size.y), leastCardPixels);
            EXPECT_TRUE(insideUncovered(*rect))
                << card->name() << " at " << rect->centre.x << ", " << rect->centre.y;
            // The hit test returns what a press at that point would reach, so this also catches an
            // invisible control lying over the card.
            EXPECT_EQ(world.engine.hitTest(rect->centre), card.get()) << card->name() << " is covered";
        }
        // Hidden again before the next deal; left active it would lie on the canvas together with
        // the next board and could take that board's hits.
        board.SetActive(false);
    }
}

TEST_F(DefaultScene, CardsOfLevels51To100NeedThePanAndAllLieWithinItsBounds) {
    Camera& cam = camera();
    SceneObject& camObject = cam.object();
    for (int level = 51; level <= 100; ++level) {
        SCOPED_TRACE(modeName(level));
        SceneObject& board = deal(level);
        bool someOutOfFirstView = false;
        for (const auto& card : board.children()) {
            // Reset for each card, because the checks further down leave the camera panned and
            // zoomed for the card before.
            cam.orthographicSize = 5;
            camObject.localPosition = {0, 0, -10};
            someOutOfFirstView |= !insideUncovered(*world.engine.screenRect(*card));
            // Panned towards the card as far as the camera goes, it shows whole and uncovered.
            const Vec3 p = card->position();
            // A card at x 3, y 4 would want the camera at 3, 4.3 and gets 2, 3. The shift of 0.3
            // upwards moves the card down on the canvas, because the uncovered strip is not
            // centred: with 120 pixels taken above and 72 below, its middle lies 24 pixels lower
            // than the canvas's.
            camObject.localPosition = {Clamp(p.x, -2, 2), Clamp(p.y + 0.3f, -3.5f, 3), -10};
            const auto rect = world.engine.screenRect(*card);
            EXPECT_TRUE(insideUncovered(*rect)) << card->name();
            EXPECT_EQ(world.engine.hitTest(rect->centre), card.get()) << card->name() << " is covered";
            // Zoomed out as far as the controller allows, the whole board shows.
            cam.orthographicSize = main().mainZoom->zoomOutMax;
            camObject.localPosition = {0, 0, -10};
            EXPECT_TRUE(insideUncovered(*world.engine.screenRect(*card))) << card->name() << " zoomed out";
        }
        EXPECT_TRUE(someOutOfFirstView) << "a large board fits the first view; it needs no zoom";
        board.SetActive(false);
    }
    cam.orthographicSize = 5;
    camObject.localPosition = {0, 0, -10};
}

TEST_F(DefaultScene, TheControlsSitOnABarThatAZoomedBoardNeverPassesUnder) {
    // The bar spans the canvas above the camera's clip, and holds the controls.
    const auto bar = world.engine.screenRect(world.at("HUD/Bar"));
    ASSERT_TRUE(bar && camera().clip);
    // The bar's lower edge and the clip's upper edge must be the same line. With a gap, a strip of
    // canvas would belong to neither; with an overlap, cards would be drawn in the bar's area.
    EXPECT_FLOAT_EQ(bar->centre.y + bar->size.y / 2, topBar);
    EXPECT_FLOAT_EQ(camera().clip->centre.y - camera().clip->size.y / 2, topBar);
    EXPECT_FLOAT_EQ(bar->size.x, landscapeCanvas.x);
    for (const char* control : {"HUD/Home", "HUD/LevelLabel", "HUD/Hint"}) {
        const auto r = world.engine.screenRect(world.at(control));
        EXPECT_LE(r->centre.y + r->size.y / 2, topBar) << control;
    }

    // Zoomed in and panned up, cards lie under the bar; presses there reach the bar and its controls only.
    SceneObject& board = deal(60);
    // Half-height 2 in place of the usual 5 enlarges the cards, and y 3 is the upper end of the
    // pan used in the test above, so the board's cards slide up towards the bar.
    camera().orthographicSize = 2;
    camera().object().localPosition = {0, 3, -10};
    world.frames(1);
    int cardsUnderBar = 0;
    for (const auto& card : board.children())
        cardsUnderBar +=
            world.engine.screenRect(*card)->centre.y - world.engine.screenRect(*card)->size.y / 2 < topBar;
    // Without a card under the bar the presses below would prove nothing, so the test stops here
    // in that case.
    ASSERT_GT(cardsUnderBar, 0);
    // Samples the bar on a grid. The rows run from y 2 to y 119 in steps of 13, ten in all, so the
    // last one lies just inside the lower edge.
    for (float y = 2; y < topBar; y += 13)
        for (float x = 2; x < landscapeCanvas.x; x += 37) {
            const SceneObject* hit = world.engine.hitTest({x, y});
            ASSERT_NE(hit, nullptr);
            // The bar and its controls are direct children of HUD, so their parent identifies them
            // without listing them. A card's parent is its board.
            EXPECT_EQ(hit->parent(), &world.at("HUD"))
                << "a press at " << x << ", " << y << " reaches " << hit->path();
        }
    // Press and release in the same frame make one whole tap. Its y of 100 lies within the bar's
    // 120 pixels, and it goes through the engine's real input path, which the hit tests above do
    // not.
    FrameInput tap;
    tap.mouseDown = tap.mouseUp = true;
    tap.pointer = {640, 100};
    world.frames(1, tap);
    for (const auto& card : board.children())
        EXPECT_TRUE(card->requireComponent<CustomButton>().restsFaceDown()) << card->name() << " turned";
    camera().orthographicSize = 5;
    camera().object().localPosition = {0, 0, -10};
}

TEST_F(DefaultScene, TheLevelSelectHasAHundredButtonsInLevelOrderOnPages) {
    ASSERT_TRUE(world.click("Menu/MainMenu/Play"));
    // Gives the screen that has just opened a frame to start in before its buttons are read.
    world.frames(1);
    EXPECT_FALSE(world.at("Menu/MainMenu").activeSelf());
    SceneObject& select = world.at("Menu/LevelSelect");
    ASSERT_TRUE(select.activeInHierarchy());
    // The order of this list is what the loop tests: entry 0 must start level 1, whatever page the
    // button sits on.
    const auto& buttons = select.requireComponent<LevelManager>().buttons;
    ASSERT_EQ(buttons.size(), 100u);
    for (int level = 1; level <= 100; ++level) {
        SCOPED_TRACE(level);
        const UiButton& b = *buttons[static_cast<std::size_t>(level - 1)];
        ASSERT_EQ(b.onClick.size(), 1u);
        EXPECT_EQ(b.onClick[0].binding.method, "StartGame");
        EXPECT_EQ(b.onClick[0].binding.arg, modeName(level));
        EXPECT_EQ(b.onClick[0].binding.target, "Main Camera");
        EXPECT_EQ(b.interactable, level == 1) << "on a first run only level 1 is open";
    }
    // One page shows at a time, and the arrows page through all five, round.
    SceneObject& pages = world.at("Menu/LevelSelect/Pages");
    // Returns the names of the active pages in child order, so two pages showing at once would
    // appear as two names and fail the comparisons.
    auto shown = [&] {
        std::vector<std::string> names;
        for (const auto& p : pages.children())
            if (p->activeSelf()) names.push_back(p->name());
        return names;
    };
    EXPECT_THAT(shown(), ::testing::ElementsAre("Page1"));
    // Going back from the first page leads to the last one.
    ASSERT_TRUE(world.click("Menu/LevelSelect/PreviousPage"));
    EXPECT_THAT(shown(), ::testing::ElementsAre("Page5"));
    // From Page5 the first click wraps round to Page1 and the second goes on to Page2.
    ASSERT_TRUE(world.click("Menu/LevelSelect/NextPage"));
    ASSERT_TRUE(world.click("Menu/LevelSelect/NextPage"));
    EXPECT_THAT(shown(), ::testing::ElementsAre("Page2"));
    // Level 1 from its button: the menu goes and the board is dealt.
    ASSERT_TRUE(world.click("Menu/LevelSelect/PreviousPage"));
    // The button sits on Page1, which is why the step back from Page2 has to come first.
    ASSERT_TRUE(world.click("Menu/LevelSelect/Pages/Page1/Level1Button"));
    EXPECT_FALSE(world.at("Menu").activeSelf());
    EXPECT_EQ(main().lastModeText(), "Level1");
    EXPECT_EQ(world.component<UiText>("HUD/LevelLabel").text, "Level 1");
    // The house of the top bar goes home: the scene loads afresh.
    ASSERT_TRUE(world.click("HUD/Home"));
    // The load in SetUp was the first. References taken earlier, such as select and pages, belong
    // to the scene that is gone, so the menu is looked up again by its path.
    EXPECT_EQ(world.engine.scenesLoaded(), 2);
    EXPECT_TRUE(world.at("Menu/MainMenu").activeInHierarchy());
}

TEST_F(DefaultScene, TheMainMenuPicksACategoryAndStarsItAndTheNextLevelDealsFromIt) {
    SceneObject& master = *main().categoryMaster;
    ASSERT_TRUE(master.activeInHierarchy()) << "the categories are on the main menu";
    // Collects the categories whose "Chosen" child is active. The result is a list, so a star left
    // on the former choice shows up as a second name.
    auto starred = [&] {
        std::vector<std::string> names;
        for (const auto& child : master.children())
            if (world.at(child->path() + "/Chosen").activeSelf()) names.push_back(child->name());
        return names;
    };
    EXPECT_THAT(starred(), ::testing::ElementsAre(master.child(0).name())) << "the default category";
    SceneObject& second = master.child(1);
    ASSERT_TRUE(world.click(second.path()));
    EXPECT_EQ(main().pickedCat, &second);
    EXPECT_THAT(starred(), ::testing::ElementsAre(second.name()));
    EXPECT_TRUE(world.at("Menu/MainMenu").activeInHierarchy());
    // The star lets a tap through to its category's button.
    const SceneObject& star = world.at(second.path() + "/Chosen");
    EXPECT_EQ(world.engine.hitTest(world.engine.screenRect(star)->centre), &second);

    SceneObject& board = deal(1);
    const auto& pictures = second.requireComponent<CatCollection>().categoryImages->items();
    // Level 1 has four cards, hence two pairs, and these take the first two pictures of the picked
    // category. A card from the default category would match neither.
    for (const auto& card : board.children()) {
        const auto& face = card->requireComponent<CustomButton>().assignedImg;
        EXPECT_TRUE(face == pictures[0] || face == pictures[1]);
        // The face is already assigned, but a card that rests face down shows the back, and that
        // must come from the picked category as well.
        EXPECT_EQ(card->requireComponent<UiButton>().image.picture,
                  second.requireComponent<CatCollection>().closedCardLooks);
    }
}

TEST_F(DefaultScene, AGalleryOpensOnItsCategoryWithOnePictureAButtonAndAClosablePopup) {
    // A picture of the second category, seen before the gallery opens.
    SceneObject& second = main().categoryMaster->child(1);
    const auto& pictures = second.requireComponent<CatCollection>().categoryImages;
    // The picture's name is the key, and 1 marks it as seen. Index 3 is used so that a gallery
    // which lights its first picture by mistake would be noticed.
    world.prefs.SetInt(pictures->at(3)->name(), 1);

    ASSERT_TRUE(world.click("Menu/MainMenu/Gallery"));
    SceneObject& chooser = world.at("Menu/Galleries/Choices");
    ASSERT_EQ(chooser.childCount(), main().categoryMaster->childCount());
    // The choices and the categories are assumed to be in the same order, so child 1 here must
    // open the gallery of child 1 there. The checks that follow confirm it.
    ASSERT_TRUE(world.click(chooser.child(1).path()));
    world.frames(1);
    SceneObject& gallery = *second.requireComponent<CatCollection>().pages;
    ASSERT_TRUE(gallery.activeInHierarchy());
    EXPECT_EQ(main().pickedCat, &second) << "the gallery's button picks its category first";
    EXPECT_TRUE(world.at(second.path() + "/Chosen").activeSelf()) << "and the main menu shows it picked";
    EXPECT_FALSE(world.at(main().categoryMaster->child(0).path() + "/Chosen").activeSelf());
    auto& shower = gallery.requireComponent<ImageEnable>();
    ASSERT_EQ(shower.collectedButtons().size(), static_cast<std::size_t>(pictures->count()));
    for (int i = 0; i < pictures->count(); ++i) {
        // Button i belongs to picture i, across the page borders. White shows a picture in its own
        // colours and black keeps an unseen one dark, so just one button may be white.
        const UiButton& b = *shower.collectedButtons()[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.image.picture, pictures->at(i));
        EXPECT_EQ(b.image.tint, i == 3 ? Color::white() : Color::black());
    }
    // Only the first page shows.
    SceneObject& pages = world.at(gallery.path() + "/Pages");
    EXPECT_TRUE(pages.child(0).activeSelf());
    for (int p = 1; p < pages.childCount(); ++p) EXPECT_FALSE(pages.child(p).activeSelf());
    // The seen picture opens large; the close control and the dim backdrop close it.
    SceneObject& popup = world.at(gallery.path() + "/Popup");
    // Clicked through the engine with the button at hand; the gallery's buttons are known here by
    // their position in the list and not by a path.
    ASSERT_TRUE(world.engine.click(*shower.collectedButtons()[3]));
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(world.component<UiImage>(popup.path() + "/Picture").image.picture, pictures->at(3));
    ASSERT_TRUE(world.click(popup.path() + "/Close"));
    EXPECT_FALSE(popup.activeSelf());
    ASSERT_TRUE(world.engine.click(*shower.collectedButtons()[3]));
    // The popup's own object is the backdrop, so a click on its path is a click beside the
    // picture.
    ASSERT_TRUE(world.click(popup.path()));
    EXPECT_FALSE(popup.activeSelf());
    // An unseen picture opens nothing.
    world.engine.click(*shower.collectedButtons()[0]);
    // What the click itself returned is left open; what matters is that the popup stays shut.
    EXPECT_FALSE(popup.activeSelf());
    // Home.
    ASSERT_TRUE(world.click(gallery.path() + "/Home"));
    EXPECT_FALSE(gallery.activeSelf());
    EXPECT_TRUE(world.at("Menu/MainMenu").activeInHierarchy());
}

TEST_F(DefaultScene, TheGrownUpsScreenAndThePromotionOpenOnlyBehindTheParentalGate) {
    ASSERT_TRUE(world.click("Menu/MainMenu/GrownUps"));
    SceneObject& gate = world.at("Menu/ParentalGate");
    ASSERT_TRUE(gate.activeInHierarchy());
    auto& parental = gate.requireComponent<ParentalGate>();
    ASSERT_EQ(parental.question().size(), static_cast<std::size_t>(ParentalGate::digitsAsked));
    EXPECT_THAT(world.component<UiText>("Menu/ParentalGate/Question").text, ::testing::HasSubstr("tap"));
    SceneObject& promotion = world.at("Menu/Promotion");
    SceneObject& corner = world.at("Menu/GrownUpsCorner");
    // A wrong digit locks the gate, then asks again, and opens nothing.
    const int wrong = (parental.question()[0] + 1) % 10;
    // Adding one modulo 10 gives a digit that exists as a button and differs from the right one: 4
    // gives 5, and 9 gives 0.
    ASSERT_TRUE(world.click("Menu/ParentalGate/Digits/Digit" + std::to_string(wrong)));
    EXPECT_FALSE(corner.activeSelf());
    EXPECT_FALSE(promotion.activeSelf());
    EXPECT_THAT(world.component<UiText>("Menu/ParentalGate/Question").text, ::testing::HasSubstr("wait"));
    // The lock is timed by the world's own clock, so this passes at once and follows the constant
    // if it is changed.
    world.seconds(ParentalGate::firstLockSeconds);
    EXPECT_THAT(world.component<UiText>("Menu/ParentalGate/Question").text, ::testing::HasSubstr("tap"));
    // Taken after the lock, because the gate asks again and the earlier question may no longer
    // hold. It is a copy, so the loop does not depend on what the gate does to its own list while
    // digits are tapped.
    const std::vector<int> asked = parental.question();
    for (int digit : asked)
        ASSERT_TRUE(world.click("Menu/ParentalGate/Digits/Digit" + std::to_string(digit)));
    EXPECT_FALSE(gate.activeSelf());
    ASSERT_TRUE(corner.activeInHierarchy());
    // Passing the gate leads to the grown-ups' screen alone; the promotion needs a further click
    // from there.
    EXPECT_FALSE(promotion.activeSelf());
    // The promotion's links are one control of the grown-ups' screen.
    ASSERT_TRUE(world.click("Menu/GrownUpsCorner/Games"));
    ASSERT_TRUE(promotion.activeInHierarchy());
    // LinkScript sets Play when it starts, which takes a frame after its panel has become active.
    world.frames(1);
    auto* envelope = promotion.requireComponent<LinkScript>().animator();
    ASSERT_NE(envelope, nullptr);
    EXPECT_TRUE(envelope->GetBool("Play"));
    for (const char* game : {"Tamboril", "Quenlow", "Brisvane", "Ombrical"})
        ASSERT_TRUE(world.click(std::string("Menu/Promotion/") + game));
    // One address for each game: the opener accepted the store link, so no web page was tried.
    ASSERT_EQ(world.links.opened.size(), 4u);
    EXPECT_THAT(world.links.opened[0], ::testing::HasSubstr(world.settings.tamborilPackage));
    ASSERT_TRUE(world.click("Menu/Promotion/Close"));
    EXPECT_FALSE(promotion.activeSelf());
    // Closing the promotion returns to the grown-ups' screen, which stayed open beneath it, and
    // not to the main menu.
    EXPECT_TRUE(corner.activeInHierarchy());
    ASSERT_TRUE(world.click("Menu/GrownUpsCorner/Close"));
    EXPECT_FALSE(corner.activeSelf());
}

TEST_F(DefaultScene, TheGatesQuestionLiesClearOfItsCloseControlAndItsDotsArePictures) {
    ASSERT_TRUE(world.click("Menu/MainMenu/GrownUps"));
    for (const CanvasShape shape : {CanvasShape::Landscape, CanvasShape::Portrait}) {
        world.engine.setCanvasShape(shape);
        world.frames(1);
        SCOPED_TRACE(std::string(shapeName(shape)));
        const auto question = world.engine.screenRect(world.at("Menu/ParentalGate/Question"));
        const auto close = world.engine.screenRect(world.at("Menu/ParentalGate/Close"));
        ASSERT_TRUE(question && close);
        // Two rectangles are clear of each other if, on at least one axis, their centres are half
        // the sum of their sizes apart. Both sides are doubled here: widths of 400 and 80 need
        // centres 240 apart, as 480 is then not less than 480. Touching edges count as apart.
        const bool apart =
            std::abs(question->centre.x - close->centre.x) * 2 >= question->size.x + close->size.x ||
            std::abs(question->centre.y - close->centre.y) * 2 >= question->size.y + close->size.y;
        EXPECT_TRUE(apart);
    }
    auto& gate = world.component<ParentalGate>("Menu/ParentalGate");
    ASSERT_EQ(gate.progressDots.size(), static_cast<std::size_t>(ParentalGate::digitsAsked));
    // Just the first of the digits is tapped, so the gate stays open with its first dot full and
    // its second still empty.
    ASSERT_TRUE(world.click("Menu/ParentalGate/Digits/Digit" + std::to_string(gate.question()[0])));
    EXPECT_EQ(gate.progressDots[0]->image.picture, gate.dotFull);
    EXPECT_EQ(gate.progressDots[1]->image.picture, gate.dotEmpty);
    EXPECT_TRUE(gate.progressDots[1]->object().activeInHierarchy());
}

TEST_F(DefaultScene, TheGrownUpsScreenOpensTheGamesPrivacyPage) {
    ASSERT_TRUE(world.click("Menu/MainMenu/GrownUps"));
    for (int digit : world.component<ParentalGate>("Menu/ParentalGate").question())
        ASSERT_TRUE(world.click("Menu/ParentalGate/Digits/Digit" + std::to_string(digit)));
    ASSERT_TRUE(world.at("Menu/GrownUpsCorner").activeInHierarchy());
    // Lets the components of the newly opened screen start before its Privacy button is used.
    world.frames(1);
    ASSERT_TRUE(world.click("Menu/GrownUpsCorner/Privacy"));
    EXPECT_THAT(world.links.opened, ::testing::ElementsAre("https://peekapair.org/privacy.html"));
    // The text after << is built only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(world.log.lines().empty()) << world.log.lines().front();
}

TEST_F(DefaultScene, AMatchPlacesStarsThatRemoveThemselves) {
    SceneObject& board = deal(1);
    // Counted after the deal, so the difference later comes from the match and not from the board.
    const std::size_t before = world.engine.objectCount();
    const auto& first = board.child(0).requireComponent<CustomButton>().assignedImg;
    int partner = 1;
    while (board.child(partner).requireComponent<CustomButton>().assignedImg != first) ++partner;
    ASSERT_TRUE(world.engine.click(board.child(0).requireComponent<UiButton>()));
    ASSERT_TRUE(world.engine.click(board.child(partner).requireComponent<UiButton>()));
    // The match sound comes first and then the picture's name is spoken; the order of the two is
    // part of the check.
    EXPECT_THAT(world.audio.played, ::testing::ElementsAre("match", "say:" + first->name()));
    world.seconds(0.55);
    // Two more objects, one copy of the stars for each card of the pair.
    ASSERT_EQ(world.engine.objectCount(), before + 2);
    // New copies are added at the end of the roots, so the last root is one of the two.
    const auto& stars = *world.engine.roots().back();
    EXPECT_EQ(stars.name(), "Stars");
    EXPECT_TRUE(stars.activeInHierarchy());
    EXPECT_TRUE(stars.requireComponent<ParticleEffect>().isPlaying());
    world.seconds(1.1);
    EXPECT_EQ(world.engine.objectCount(), before) << "the copies of the stars stay behind";
    // The copies are made from this template, so it must outlive them; were it removed along with
    // them, the next match would have nothing to copy.
    EXPECT_NE(world.engine.findPath("Templates/Stars"), nullptr);
}

TEST_F(DefaultScene, Level51ShowsThePinchHintForThreeSecondsAndSwitchesTheZoomOn) {
    SceneObject& hint = world.at("HUD/PinchHint");
    EXPECT_FALSE(hint.activeSelf());
    deal(51);
    EXPECT_TRUE(hint.activeInHierarchy());
    EXPECT_TRUE(main().mainZoom->enabled());
    // The hint lies over the board, so the hit at its centre must be something other than the
    // hint, or the cards beneath could not be tapped while it shows.
    EXPECT_NE(world.engine.hitTest(world.engine.screenRect(hint)->centre), &hint)
        << "the hint lets taps through to the cards";
    // Slightly more than three seconds, so that the sum of the frame times is sure to have passed
    // the mark.
    world.seconds(3.05);
    EXPECT_FALSE(hint.activeSelf());
}

} // namespace
} // namespace pap::test
