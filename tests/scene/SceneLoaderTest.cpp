// The scene loader on a small scene that uses every kind of value, reference and
// expansion it knows: what it builds, what it shares, and what a reload renews.

#include "SceneTestSupport.h"

#include "ads/ScriptForADS.h"
#include "camera/ZoomInZoomOut.h"
#include "collections/CatCollection.h"
#include "collections/CollectionMenuController.h"
#include "collections/ImageEnable.h"
#include "collections/LevelManager.h"
#include "engine/Camera.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "platform/EmojiFont.h"
#include "scene/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace pap::test {
namespace {

using ::testing::ElementsAre;

std::filesystem::path smallScene() {
    return testScenes() / "small.json";
}

// The names come in child order, so a comparison with ElementsAre checks the order too.
std::vector<std::string> childNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.children()) names.push_back(c->name());
    return names;
}

// An unset reference shows as "none" in its place, so a failed comparison tells which entry is
// missing instead of crashing on it.
std::vector<std::string> namesOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const auto* o : objects) names.push_back(o ? o->name() : "none");
    return names;
}

// GoogleTest builds a new fixture for each test, so every test starts from its own engine with
// small.json freshly loaded, and changes made in one do not reach the next.
class SmallScene : public ::testing::Test {
protected:
    void SetUp() override { loadScene(world.engine, smallScene()); }
    GameWorld world;
};

TEST_F(SmallScene, ObjectsKeepTheirOrderFlagsSpacesPositionsAndSizes) {
    // An ASSERT, because the next line indexes the roots and must not run on an empty list.
    ASSERT_EQ(world.engine.roots().size(), 3u);
    EXPECT_EQ(world.engine.roots()[0]->name(), "Main Camera");
    EXPECT_THAT(childNames(world.at("Menu")),
                ElementsAre("Label", "Go", "Categories", "Gallery", "Levels", "Photo"));
    EXPECT_EQ(world.at("Main Camera").space(), Space::World);
    EXPECT_EQ(world.at("Boards/Level1Mode").space(), Space::World);
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot1").space(), Space::Screen)
        << "children share their root's";
    EXPECT_EQ(world.at("Main Camera").position(), (Vec3{0, 0, -10}));
    EXPECT_EQ(world.at("Menu/Label").position(), (Vec3{640, 100, 0}));
    EXPECT_EQ(world.at("Menu/Go").size, (Vec2{100, 100}));
    // activeSelf is the object's own flag: Gallery is off, while Pages below it still reads as on.
    EXPECT_FALSE(world.at("Menu/Gallery").activeSelf());
    EXPECT_TRUE(world.at("Menu/Gallery/Pages").activeSelf());
}

TEST_F(SmallScene, ABoardBecomesItsCardsInRowsEachBoundToItsOwnClick) {
    SceneObject& board = world.at("Boards/Level1Mode");
    EXPECT_THAT(childNames(board), ElementsAre("Card0", "Card1", "Card2", "Card3", "Card4", "Card5"));
    // Four a row, the last row centred, rows downwards from the top.
    const std::vector<Vec3> local = {{-3.75f, 1.25f, 0}, {-1.25f, 1.25f, 0},  {1.25f, 1.25f, 0},
                                     {3.75f, 1.25f, 0},  {-1.25f, -1.25f, 0}, {1.25f, -1.25f, 0}};
    // Cards of size 2 with a step of 2.5: four columns stand at 2.5 times -1.5, -0.5, 0.5 and 1.5,
    // that is -3.75 to 3.75. The last row has two cards, centred at -1.25 and 1.25, and the two
    // rows lie at 1.25 and -1.25.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const SceneObject& card = board.child(i);
        EXPECT_EQ(card.localPosition, local[static_cast<std::size_t>(i)]);
        EXPECT_EQ(card.size, (Vec2{2, 2}));
        ASSERT_NE(card.getComponent<CustomButton>(), nullptr);
        const auto& onClick = card.requireComponent<UiButton>().onClick;
        ASSERT_EQ(onClick.size(), 1u);
        // Each card's binding points at the card itself; a target shared by all the cards would
        // send every click to the same one.
        EXPECT_EQ(onClick[0].binding.target, card.path());
        EXPECT_EQ(onClick[0].binding.component, "CustomButton");
        EXPECT_EQ(onClick[0].binding.method, "SendInputMainScript");
    }
    // The board's own place comes on top: (-3.75, 1.25) becomes (-2.75, 0.75), a shift of (1,
    // -0.5).
    EXPECT_EQ(board.child(0).position(), (Vec3{-2.75f, 0.75f, 0}));
    // Given as one row.
    SceneObject& second = world.at("Boards/Level2Mode");
    // Four cards a step of 1 apart, with one row and so no height: x runs from -1.5 to 1.5 and y
    // stays 0.
    ASSERT_EQ(second.childCount(), 4);
    EXPECT_EQ(second.child(0).localPosition, (Vec3{-1.5f, 0, 0}));
    EXPECT_EQ(second.child(3).localPosition, (Vec3{1.5f, 0, 0}));
    // A card's click reaches the game controller through its binding.
    auto& main = world.component<MainScript>("Main Camera");
    world.frames(1);
    main.StartGame("Level1");
    // The click goes through the engine and the card's binding, not straight to the controller.
    // The next line then shows that it arrived with the right card.
    ASSERT_TRUE(world.engine.click(board.child(2).requireComponent<UiButton>()));
    EXPECT_EQ(main.firstCardOfPair(), &board.child(2));
}

TEST_F(SmallScene, AGridOnPagesRepeatsItsTemplateWithTheNumbersFilledIn) {
    SceneObject& pages = world.at("Menu/Gallery/Pages");
    // Ten slots at four a page make pages of 4, 4 and 2. The slot numbers run on across pages, so
    // the third page starts at Slot9.
    EXPECT_THAT(childNames(pages), ElementsAre("Page1", "Page2", "Page3"));
    EXPECT_THAT(childNames(pages.child(0)), ElementsAre("Slot1", "Slot2", "Slot3", "Slot4"));
    EXPECT_THAT(childNames(pages.child(2)), ElementsAre("Slot9", "Slot10"));
    EXPECT_EQ(pages.child(1).localPosition, (Vec3{5, 0, 0}));
    // Two columns of cells 100 x 80 with gaps of 10 and 20, rows downwards on the screen.
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot1").localPosition, (Vec3{-55, -50, 0}));
    // Column centres are 100 + 10 apart, giving x of -55 and 55, and row centres 80 + 20 apart,
    // giving y of -50 and 50. On the screen y grows downwards, so -50 is the upper row.
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot2").localPosition, (Vec3{55, -50, 0}));
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot3").localPosition, (Vec3{-55, 50, 0}));
    // The last page has only one row filled, yet that row stays at -50 instead of moving to the
    // middle: the block keeps the height of a full page.
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page3/Slot10").localPosition, (Vec3{55, -50, 0}));
    // The parents' places add up to (645, 410), and the slot's own (-55, -50) is added to that.
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot1").position(), (Vec3{590, 360, 0}));
    EXPECT_EQ(world.at("Menu/Gallery/Pages/Page1/Slot1").size, (Vec2{100, 80}));
    // A grid without pages; the template's own position and size stand.
    SceneObject& buttons = world.at("Menu/Levels/Buttons");
    EXPECT_THAT(childNames(buttons), ElementsAre("Level1Button", "Level2Button", "Level3Button"));
    // Three cells in a row with a step of 50 stand at -50, 0 and 50. The y of 7 is the template's
    // own, added to the cell's place.
    EXPECT_EQ(buttons.child(0).localPosition, (Vec3{-50, 7, 0}));
    EXPECT_EQ(buttons.child(2).localPosition, (Vec3{50, 7, 0}));
    EXPECT_EQ(buttons.child(1).size, (Vec2{45, 45}));
    // The cell's number is filled in within a text as well as in the object's name; the binding
    // checked below shows the same for a click's argument.
    EXPECT_EQ(world.component<UiText>("Menu/Levels/Buttons/Level3Button/Number").text, "3");
    const auto& onClick = world.component<UiButton>("Menu/Levels/Buttons/Level2Button").onClick;
    ASSERT_EQ(onClick.size(), 1u);
    EXPECT_EQ(onClick[0].binding.arg, "Level2");
}

TEST(SceneLoader, ABoardFittedToAnAreaLaysItsCardsOutAsTheGamesScenesHadThemByHand) {
    GameWorld world;
    loadScene(world.engine, testScenes() / "fitted-boards.json");
    // The file holds each of these boards twice, once fitted to an area and once placed card by
    // card, under the same name. A board added to the scene must be listed here to be compared.
    for (const char* board : {"Four", "TwentyFour", "Sixty", "Tall"}) {
        const SceneObject& fitted = world.at(std::string("Fitted/") + board);
        const SceneObject& byHand = world.at(std::string("ByHand/") + board);
        // The loop uses one index for both boards, so the counts have to agree before any child is
        // fetched.
        ASSERT_EQ(fitted.childCount(), byHand.childCount()) << board;
        for (int i = 0; i < fitted.childCount(); ++i) {
            EXPECT_EQ(fitted.child(i).localPosition, byHand.child(i).localPosition) << board << " card " << i;
            EXPECT_EQ(fitted.child(i).size, byHand.child(i).size) << board << " card " << i;
        }
    }
}

TEST(SceneLoader, AGridWithinAGridFillsItsOwnNumbers) {
    GameWorld world;
    loadScene(world.engine, testScenes() / "nested-grids.json");
    SceneObject& shelves = world.at("Shelves");
    EXPECT_THAT(childNames(shelves), ElementsAre("Shelf1", "Shelf2"));
    // The inner grid counts afresh on each shelf: the second shelf begins with Box1, not Box4.
    // Slots on the pages of a single grid run on instead.
    EXPECT_THAT(childNames(shelves.child(1)), ElementsAre("Box1", "Box2", "Box3"));
    EXPECT_EQ(shelves.child(1).localPosition, (Vec3{0, 50, 0}));
    // Three boxes in a row, centred on the shelf with a step of 100, put the first at -100. The
    // place is relative to the shelf, whose own y of 50 does not show in it.
    EXPECT_EQ(shelves.child(1).child(0).localPosition, (Vec3{-100, 0, 0}));
}

TEST_F(SmallScene, FieldsTakeTheirValuesAndReferences) {
    auto& main = world.component<MainScript>("Main Camera");
    EXPECT_EQ(main.menuUImaster, &world.at("Menu"));
    // A field may refer to an object, as above, or to a component on one, as here; both must be
    // the engine's own instances, hence the comparison of addresses.
    EXPECT_EQ(main.levelText, &world.component<UiText>("Menu/Label"));
    EXPECT_EQ(main.levelModes[0], &world.at("Boards/Level1Mode"));
    EXPECT_EQ(main.levelModes[2], nullptr) << "a field the scene does not set keeps its default";
    EXPECT_EQ(main.level6_10FirstPartImageCount, 7);
    EXPECT_EQ(main.level11_15FirstPartImageCount, 25);
    EXPECT_DOUBLE_EQ(main.rate6_10, 0.25);
    EXPECT_EQ(main.sfxApplause.name, "applause");
    // The target sits on the same object as the component that refers to it.
    EXPECT_EQ(main.mainZoom, &world.component<ZoomInZoomOut>("Main Camera"));
    EXPECT_FALSE(main.mainZoom->enabled());
    EXPECT_FLOAT_EQ(main.mainZoom->zoomOutMax, 6.5f);
    EXPECT_EQ(world.component<ScriptForADS>("Main Camera").noRewardedPanel, nullptr);

    const auto& image = world.component<UiImage>("Menu");
    // Channels are bytes divided by 255, so an alpha of 128 is about 0.502 and not one half.
    EXPECT_EQ(image.image.tint, (Color{1, 0, 0, 128 / 255.f}));
    const auto& label = world.component<UiText>("Menu/Label");
    EXPECT_EQ(label.text, "hello");
    EXPECT_FLOAT_EQ(label.fontSize, 30);
    // The three channels differ from one another, so a mix-up of their order would show.
    EXPECT_EQ(label.color, (Color{0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1}));

    auto& gallery = world.component<ImageEnable>("Menu/Gallery");
    EXPECT_THAT(namesOf(gallery.pickMenus), ElementsAre("Page1", "Page2", "Page3"));
    EXPECT_EQ(gallery.popupWindow, &world.at("Menu/Gallery/Popup"));
    EXPECT_EQ(gallery.popupImage, &world.component<UiImage>("Menu/Gallery/Popup/Picture"));
    auto& pager = world.component<CollectionMenuController>("Menu/Gallery");
    // The second page comes first here, unlike in the tree: a list of references keeps the order
    // it is given in.
    EXPECT_THAT(namesOf(pager.pages1), ElementsAre("Page2", "Page1", "Page3"));
    // The buttons below the level list, its labels left out, in tree order.
    const auto& buttons = world.component<LevelManager>("Menu/Levels").buttons;
    ASSERT_EQ(buttons.size(), 3u);
    // The buttons' names count from 1 and the list from 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)],
                  &world.component<UiButton>("Menu/Levels/Buttons/Level" + std::to_string(i + 1) + "Button"));
}

TEST_F(SmallScene, APictureIsOneObjectEverywhereAndACategoryOneListPerLoad) {
    auto& byDefault = world.component<CatCollection>("Main Camera");
    auto& critters = world.component<CatCollection>("Menu/Categories/Critters");
    auto& things = world.component<CatCollection>("Menu/Categories/Things");
    ASSERT_EQ(byDefault.categoryImages->count(), 160);
    // List references compare by identity, not by content: further down, a reload gives the same
    // pictures in a list that counts as a different one.
    EXPECT_EQ(byDefault.categoryImages, critters.categoryImages) << "one list per category in a load";
    EXPECT_EQ(byDefault.closedCardLooks, critters.closedCardLooks);
    EXPECT_EQ(byDefault.closedCardLooks->name(), "CritterBack");
    EXPECT_EQ(world.component<UiButton>("Menu/Categories/Critters").image.picture,
              critters.categoryImages->at(2));
    // The third picture in the list: indexes start at 0 and the names at 1.
    EXPECT_EQ(critters.categoryImages->at(2)->name(), "Critter3");
    EXPECT_EQ(critters.categoryImages->at(2)->look().emoji, "\xF0\x9F\x90\x82");
    // A list written out picture by picture is a list of its own, of the category's pictures.
    ASSERT_EQ(things.categoryImages->count(), 2);
    EXPECT_EQ(things.categoryImages->at(0)->name(), "Thing2");
    EXPECT_EQ(world.component<UiButton>("Menu/Categories/Things").image.picture, things.closedCardLooks);
    // Colours, and an image file found inside the assets folder.
    EXPECT_EQ(byDefault.closedCardLooks->look().background,
              (Color{0x7F / 255.f, 0xC8 / 255.f, 0xF8 / 255.f, 1}));
    const auto& photo = world.component<UiImage>("Menu/Photo").image.picture;
    ASSERT_NE(photo, nullptr);
    // The loader is expected to store the full, normalised path, so the expected one is brought to
    // the same form before comparing.
    EXPECT_EQ(photo->look().imageFile,
              std::filesystem::weakly_canonical(testScenes() / "photos" / "cat.png").string());
    // A picture made from an image file carries no emoji; the critter above is the other kind.
    EXPECT_TRUE(photo->look().emoji.empty());

    // A reload makes new lists of the same pictures.
    const PictureListRef before = byDefault.categoryImages;
    const PictureRef third = before->at(2);
    world.engine.loadSceneNow(0);
    // Components are looked up again after the reload, which builds the scene's objects anew; the
    // references taken above belong to the earlier ones.
    auto& again = world.component<CatCollection>("Main Camera");
    EXPECT_NE(again.categoryImages, before);
    EXPECT_EQ(again.categoryImages->at(2), third);
    EXPECT_EQ(again.categoryImages,
              world.component<CatCollection>("Menu/Categories/Critters").categoryImages);
}

TEST_F(SmallScene, ClickBindingsCallTheirMethodsInOrderWithTheirText) {
    world.frames(1);
    auto& main = world.component<MainScript>("Main Camera");
    const auto& onClick = world.component<UiButton>("Menu/Go").onClick;
    ASSERT_EQ(onClick.size(), 2u);
    // Bindings hold the target's path from the root, whatever form the scene file gave it in.
    EXPECT_EQ(onClick[1].binding.target, "Menu/Gallery") << "a relative path is shown resolved";
    EXPECT_EQ(onClick[1].binding.component, "ShowHide");
    // Picking the category comes before Go, whose first binding starts the game: lastModeText
    // below shows the Level2 it passed on.
    ASSERT_TRUE(world.click("Menu/Categories/Critters"));
    EXPECT_EQ(main.pickedCat, &world.at("Menu/Categories/Critters"));
    ASSERT_TRUE(world.click("Menu/Go"));
    EXPECT_EQ(main.lastModeText(), "Level2");
    EXPECT_EQ(main.board(), &world.at("Boards/Level2Mode"));
    // Hiding the menu does not clear the gallery's own flag, though the gallery lies below it, so
    // the next line can tell that the second binding still ran.
    EXPECT_FALSE(world.at("Menu").activeSelf()) << "the deal hides the menu";
    EXPECT_TRUE(world.at("Menu/Gallery").activeSelf()) << "the second binding ran after the first";
}

// The description keeps no place strings; it makes each from where the value
// was read, for a message, as the file names it.
TEST_F(SmallScene, EveryComponentFieldAndBindingKnowsItsPlaceInTheFile) {
    // This loader reads the description alone, with the world's registry to know the classes; the
    // engine's loaded scene is not used for the places.
    const SceneLoader loader(smallScene(), gameScene(world.registry));
    const SceneDescription& scene = loader.description();
    // Gives the object's index in the scene and the component's index within that object, the pair
    // that placeOf takes.
    const auto component = [&](const std::string& path, const std::string& className) {
        const int o = scene.findObject(path);
        return std::pair{o, scene.findComponent(o, className)};
    };
    const auto& objects = scene.objects;
    const auto [go, button] = component("Menu/Go", "UiButton");
    const auto& goButton = objects[static_cast<std::size_t>(go)].components[static_cast<std::size_t>(button)];
    // Indexes in a place count from 0: Menu is the third object of the file and Go its second
    // child, after Label.
    const std::string goPlace = "/objects/2/children/1/components/UiButton";
    EXPECT_EQ(scene.placeOf(go, button), goPlace);
    ASSERT_EQ(goButton.fields.size(), 1u);
    // A field adds its own key to the component's place, and a binding adds onClick and its index.
    EXPECT_EQ(scene.placeOf(go, button, goButton.fields[0]), goPlace + "/picture");
    ASSERT_EQ(goButton.onClick.size(), 2u);
    EXPECT_EQ(scene.placeOf(go, button, goButton.onClick[1]), goPlace + "/onClick/1");
    // A stored binding refers to its target by indexes; shown turns these back into the path and
    // class name a reader knows.
    const ClickBinding shown = scene.shown(goButton.onClick[1]);
    EXPECT_EQ(shown.target, "Menu/Gallery") << "a relative path is shown resolved";
    EXPECT_EQ(shown.component, "ShowHide");
    EXPECT_EQ(shown.method, "Show");

    // A grid's cells are read from its template, and a board's cards stand for their board.
    const auto [cell, cellButton] = component("Menu/Levels/Buttons/Level3Button", "UiButton");
    const auto& cellBindings =
        objects[static_cast<std::size_t>(cell)].components[static_cast<std::size_t>(cellButton)].onClick;
    ASSERT_EQ(cellBindings.size(), 1u);
    // Every cell of this grid would give this same place, since the template is where the binding
    // was read. Only the filled-in argument, checked below, tells Level3 from its neighbours.
    EXPECT_EQ(scene.placeOf(cell, cellButton, cellBindings[0]),
              "/objects/2/children/4/children/0/grid/template/components/UiButton/onClick/0");
    EXPECT_EQ(scene.shown(cellBindings[0]).arg, "Level3");
    const auto [card, cardButton] = component("Boards/Level1Mode/Card4", "UiButton");
    const auto& cardBinding =
        objects[static_cast<std::size_t>(card)].components[static_cast<std::size_t>(cardButton)].onClick.at(
            0);
    // The file has no entry for a single card, so the card's button and its binding both answer
    // with the board's place, without anything added.
    EXPECT_EQ(scene.placeOf(card, cardButton), "/objects/1/children/0/board");
    EXPECT_EQ(scene.placeOf(card, cardButton, cardBinding), "/objects/1/children/0/board");
    EXPECT_EQ(scene.shown(cardBinding).target, "Boards/Level1Mode/Card4");
}

TEST_F(SmallScene, TheSceneHasOneIndexAndReloadsAfreshFromWhatWasRead) {
    // Changes the loaded object only. The reload must bring the label back as the file has it, and
    // not add a second set of roots.
    world.at("Menu/Label").SetActive(false);
    world.engine.loadSceneNow(0);
    EXPECT_TRUE(world.at("Menu/Label").activeSelf());
    EXPECT_EQ(world.engine.roots().size(), 3u);
    // The one scene has index 0, so 1 is already out of range.
    EXPECT_THROW(world.engine.loadSceneNow(1), std::out_of_range);
}

TEST(SceneLoader, ObjectsKeepToTheEdgesOfACanvasGrownToTheScreensProportions) {
    GameWorld world;
    loadScene(world.engine, testScenes() / "stretched-places.json");
    // Leaves the stretch at its default, so the comparisons see only where an object now is and
    // how large.
    const auto place = [&](const std::string& path) {
        const SceneObject& o = world.at(path);
        return Placement{o.localPosition, o.size};
    };
    const Camera& camera = world.component<Camera>("Camera");
    // Measured before any canvas is set, as the size that the end of the test expects again on
    // other landscape canvases.
    const Vec2 card = world.engine.screenRect(world.at("Board/Card0"))->size;
    struct Case {
        const char* what;
        Vec2 screen;
        Vec2 canvas;
        // Positions are relative to the parent. The screen's root is centred in the canvas, so an
        // object kept to an edge moves by half of what the canvas grew.
        Placement screenRoot, corner, turner, backdrop, strip;
        ScreenRect clip;
    };
    // Landscape starts from 1280 x 800 and portrait from 720 x 1280. At 844 x 390 the height stays
    // 800 and the width becomes about 1731.28. Half of the extra 451.28 is 225.64, so the corner
    // goes from x -570 to about -795.64 and the turner from 585 to about 810.64. On the tablet the
    // height grows by 160 and the corner moves down to y -330 - 80 = -410.
    const Case cases[] = {
        {"a phone held sideways, 844 x 390: wider",
         {844, 390},
         {800 * 844 / 390.f, 800},
         {{800 * 844 / 390.f / 2, 400, 0}, {800 * 844 / 390.f, 800}},
         {{-570 - (800 * 844 / 390.f - 1280) / 2, -330, 0}, {100, 100}},
         {{585 + (800 * 844 / 390.f - 1280) / 2, 40, 0}, {100, 100}},
         {{}, {800 * 844 / 390.f, 800}},
         {{800 * 844 / 390.f / 2, 60, 0}, {800 * 844 / 390.f, 120}},
         {{800 * 844 / 390.f / 2, 460}, {800 * 844 / 390.f, 680}}},
        {"a tablet sideways, 1024 x 768: taller",
         {1024, 768},
         {1280, 960},
         {{640, 480, 0}, {1280, 960}},
         {{-570, -410, 0}, {100, 100}},
         {{585, 40, 0}, {100, 100}},
         {{}, {1280, 960}},
         {{640, 60, 0}, {1280, 120}},
         {{640, 540}, {1280, 840}}},
        {"a tall phone upright, 412 x 915: the page turner keeps to the bottom",
         {412, 915},
         {720, 720 * 915 / 412.f},
         {{360, 720 * 915 / 412.f / 2, 0}, {720, 720 * 915 / 412.f}},
         {{-290, -570 - (720 * 915 / 412.f - 1280) / 2, 0}, {100, 100}},
         {{200, 470 + (720 * 915 / 412.f - 1280) / 2, 0}, {100, 100}},
         {{}, {720, 720 * 915 / 412.f}},
         {{640, 60, 0}, {1280, 120}},
         {{360, 60 + 720 * 915 / 412.f / 2}, {720, 720 * 915 / 412.f - 120}}},
    };
    // The cases share one engine and follow one another without a reload. Each place must
    // therefore be worked out from the scene's own figures, not from the last canvas, or the
    // shifts would add up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.engine.setCanvasSize(canvasForScreen(c.screen.x, c.screen.y));
        EXPECT_NEAR(world.engine.canvasSize().x, c.canvas.x, 1e-2);
        EXPECT_NEAR(world.engine.canvasSize().y, c.canvas.y, 1e-2);
        // The canvas sizes are fractions held in floats, hence the tolerance. The depth is not
        // compared.
        const auto expectNear = [](const Placement& got, const Placement& want, const char* path) {
            EXPECT_NEAR(got.position.x, want.position.x, 1e-2) << path;
            EXPECT_NEAR(got.position.y, want.position.y, 1e-2) << path;
            EXPECT_NEAR(got.size.x, want.size.x, 1e-2) << path;
            EXPECT_NEAR(got.size.y, want.size.y, 1e-2) << path;
        };
        expectNear(place("Screen"), c.screenRoot, "Screen");
        expectNear(place("Screen/Corner"), c.corner, "Screen/Corner");
        expectNear(place("Screen/Turner"), c.turner, "Screen/Turner");
        expectNear(place("Screen/Backdrop"), c.backdrop, "Screen/Backdrop");
        expectNear(place("Bar/Strip"), c.strip, "Bar/Strip");
        EXPECT_EQ(place("Screen/Stays"), (Placement{{10, 20, 0}, {30, 30}})) << "no stretch: it stays";
        // The clip is optional, and the lines below read through it.
        ASSERT_TRUE(camera.clip);
        // The clip's top edge stays at 120, just under the strip, while its bottom follows the
        // canvas: on the tablet, a centre of 540 and a height of 840 span 120 to 960.
        EXPECT_NEAR(camera.clip->centre.x, c.clip.centre.x, 1e-2);
        EXPECT_NEAR(camera.clip->centre.y, c.clip.centre.y, 1e-2);
        EXPECT_NEAR(camera.clip->size.x, c.clip.size.x, 1e-2);
        EXPECT_NEAR(camera.clip->size.y, c.clip.size.y, 1e-2);
    }
    // Back on the landscape canvas's own size everything is where the scene put it,
    // and a card is as large on every canvas of a shape.
    world.engine.setCanvasSize(canvasForScreen(1280, 800));
    // Exact comparisons this time: growing the canvas and going back must leave no rounding
    // behind.
    EXPECT_EQ(place("Screen"), (Placement{{640, 400, 0}, {1280, 800}}));
    EXPECT_EQ(place("Screen/Turner"), (Placement{{585, 40, 0}, {100, 100}}));
    EXPECT_EQ(camera.clip, (ScreenRect{{640, 460}, {1280, 680}}));
    // Both screens are landscape. The board lies in the world and not on the screen, and its cards
    // must cover the same canvas area however far the canvas has grown.
    for (const Vec2 screen : {Vec2{844, 390}, Vec2{1024, 768}}) {
        world.engine.setCanvasSize(canvasForScreen(screen.x, screen.y));
        EXPECT_EQ(world.engine.screenRect(world.at("Board/Card0"))->size, card)
            << screen.x << " x " << screen.y;
    }
}

TEST(CanvasForScreen, TheShapesCanvasGrownToTheScreenWithin4To3And21To9) {
    struct Case {
        Vec2 screen, canvas;
    };
    // Only one side ever grows. 1920 x 1080 keeps the height of 800 and gets 800 * 16 / 9, about
    // 1422.2, as its width. 3440 x 1440 is about 2.39 wide for 1 high, past 21:9, so it stops at
    // about 1866.7. A square screen counts as landscape and stops at 4:3, 1280 x 960.
    const Case cases[] = {
        // Landscape: its own, longer (the long side grows), past 21:9 (it stops), squarer (the short side
        // grows).
        {{1280, 800}, {1280, 800}},
        {{1920, 1080}, {800 * 16 / 9.f, 800}},
        {{3440, 1440}, {800 * 21 / 9.f, 800}},
        {{1024, 768}, {1280, 960}},
        {{1000, 1000}, {1280, 960}},
        // Portrait likewise.
        {{360, 640}, {720, 1280}},
        {{390, 844}, {720, 720 * 844 / 390.f}},
        {{300, 1000}, {720, 1680}},
        {{768, 1024}, {960, 1280}},
        // A screen of no size: the landscape canvas.
        {{0, 0}, {1280, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        const Vec2 canvas = canvasForScreen(c.screen.x, c.screen.y);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-2);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-2);
    }
}

TEST(SceneLoader, ObjectsPlacedAnewInPortraitMoveThereAndBack) {
    GameWorld world;
    loadScene(world.engine, testScenes() / "portrait-places.json");
    const auto place = [&](const std::string& path) {
        const SceneObject& o = world.at(path);
        return Placement{o.localPosition, o.size};
    };
    // The checks below reach into the recorded places by position: 1 is Stays, 5 is PlainRow/A and
    // 9 is Card5. A path put in before these shifts them.
    const std::vector<std::string> paths = {"Screen",
                                            "Screen/Stays",
                                            "Screen/Moves",
                                            "Screen/Row/A",
                                            "Screen/Row/B",
                                            "Screen/PlainRow/A",
                                            "Screen/PlainRow/B",
                                            "Screen/Grid/Cell1",
                                            "Screen/Grid/Cell4",
                                            "Board/Card5"};
    std::vector<Placement> wide;
    // Recorded before the shape changes, as the landscape places that the way back must restore.
    for (const auto& p : paths) wide.push_back(place(p));

    world.engine.setCanvasShape(CanvasShape::Portrait);
    EXPECT_EQ(world.engine.canvasSize(), portraitCanvas);
    EXPECT_EQ(place("Screen"), (Placement{{360, 640, 0}, {720, 1280}}));
    EXPECT_EQ(place("Screen/Stays"), wide[1]) << "an object with no portrait place stays where it is";
    EXPECT_EQ(place("Screen/Moves"), (Placement{{-290, -570, 0}, {100, 100}}));
    // A row steps by its portrait step; a child's own portrait size goes with it.
    EXPECT_EQ(place("Screen/Row/A"), (Placement{{-57.5f, 0, 0}, {105, 105}}));
    EXPECT_EQ(place("Screen/Row/B"), (Placement{{57.5f, 0, 0}, {150, 150}}));
    // Without a portrait step the row keeps its step; a child placed anew adds it to its own place.
    EXPECT_EQ(place("Screen/PlainRow/A"), wide[5]);
    EXPECT_EQ(place("Screen/PlainRow/B"), (Placement{{50, 50, 0}, {1, 1}}));
    // The grid in two columns of its portrait cells, three rows: cell 1 top left, cell 4 on the middle row's
    // right.
    EXPECT_EQ(place("Screen/Grid/Cell1"), (Placement{{-65, -100, 0}, {120, 90}}));
    EXPECT_EQ(place("Screen/Grid/Cell4"), (Placement{{65, 0, 0}, {120, 90}}));
    // The board's six cards in two columns of three, as large as the tall area lets them be.
    const Placement card = place("Board/Card5");
    // Two columns with centres at -1.56 and 1.56 are 3.12 apart: the card's 2.6 and a gap of 0.52,
    // a fifth of the card.
    EXPECT_EQ(card.size, (Vec2{2.6f, 2.6f}));
    EXPECT_FLOAT_EQ(card.position.x, 1.56f);
    // In the world y grows upwards. The sixth card now ends a third row instead of a second one,
    // so it lies lower than in landscape.
    EXPECT_LT(card.position.y, wide[9].position.y);
    const Camera& camera = world.component<Camera>("Camera");
    // The camera has a portrait view too: its half height goes from 5 to 8, and its clip reaches
    // from 120 down to the portrait canvas's 1280.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);
    EXPECT_EQ(camera.clip, (ScreenRect{{360, 700}, {720, 1160}}));

    world.engine.setCanvasShape(CanvasShape::Landscape);
    // Each object must come back to the very figures recorded at the start, those without a
    // portrait place included.
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(place(paths[i]), wide[i]) << paths[i];
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
    EXPECT_EQ(camera.clip, (ScreenRect{{640, 460}, {1280, 680}}));
}

TEST(SceneLoader, ChecksAFileWithoutAnEngineAndReadsItOnceForTheGame) {
    EXPECT_NO_THROW(validateSceneFile(smallScene()));
    EXPECT_NO_THROW(makeSceneFactory(smallScene()));
    // A missing file is reported when the factory is made, not later when the engine loads the
    // scene.
    EXPECT_THROW(makeSceneFactory(testScenes() / "no-such-scene.json"), SceneError);
    // The factory loads into any engine that knows the game's classes.
    GameWorld world;
    // The factory is made without this engine and handed over afterwards. Finding the last slot of
    // the last page then shows that the grids were expanded as well.
    world.engine.setSceneFactory(makeSceneFactory(smallScene()));
    world.engine.loadSceneNow(0);
    EXPECT_NE(world.engine.findPath("Menu/Gallery/Pages/Page3/Slot10"), nullptr);
}

TEST(SceneLoader, AFileChangedSinceItWasCheckedIsReadAgain) {
    TempDir dir;
    // The scene needs its categories and the photo beside it. Without them the later failure could
    // come from a missing file instead of from the change.
    std::filesystem::copy(testScenes() / "categories", dir.path() / "categories");
    std::filesystem::create_directory(dir.path() / "photos");
    std::filesystem::copy_file(testScenes() / "photos" / "cat.png", dir.path() / "photos" / "cat.png");
    const auto file = dir.path() / "scene.json";
    std::filesystem::copy_file(smallScene(), file);
    // Must come before the change: the test is about a reading that was good when it was made and
    // may no longer be used.
    validateSceneFile(file);
    // A category file changed on disk after the check.
    {
        // The inner block closes the stream, so the new text is on disk before the factory looks
        // at the file.
        std::ofstream out(dir.path() / "categories" / "things.json", std::ios::trunc);
        out << "{\"name\": \"Things\"}";
    }
    // The new category is still valid JSON but has lost the pictures the scene names. A result
    // kept from the check would let this pass without an error; only a fresh reading throws.
    EXPECT_THROW(makeSceneFactory(file), SceneError);
}

TEST(EmojiFont, KnowsTheCodePointsOfTheGamesPicturesAndPassesOverJoiners) {
    const EmojiFont font(test::emojiFontFile());
    EXPECT_TRUE(font.hasGlyph(0x1F436)); // dog face
    EXPECT_FALSE(font.hasGlyph(U'x'));
    EXPECT_FALSE(font.hasGlyph(0xE000)); // private use
    const auto family =
        decodeUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    // The decoded text is optional and is read through below, so a failed decoding must end the
    // test here.
    ASSERT_TRUE(family);
    // An empty result means that nothing is missing. The joiners within the sequence need no glyph
    // of their own.
    EXPECT_EQ(font.firstMissing(*family), std::nullopt);
    const auto heart = decodeUtf8("\xE2\x9D\xA4\xEF\xB8\x8F");
    ASSERT_TRUE(heart);
    EXPECT_EQ(font.firstMissing(*heart), std::nullopt);
    // Both U'x' and 0xE000 have no glyph, as checked above; the answer is the one that comes first
    // in the text.
    EXPECT_EQ(font.firstMissing({0x1F436, U'x', 0xE000}), std::optional<char32_t>(U'x'));
    // A file that exists but is no font is refused when the object is made.
    EXPECT_THROW(EmojiFont(testScenes() / "small.json"), std::runtime_error);
}

TEST(Utf8, RefusesWhatIsNotWellFormed) {
    // The two bytes after the letter form one code point: the low bits of 0xC3 and 0xA9 join to
    // 0xE9.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9"), (std::vector<char32_t>{U'a', 0xE9}));
    // In turn: a sequence cut after its first byte, a longer form than needed, a surrogate, a
    // value past U+10FFFF, a continuation byte with no start, and a four-byte sequence missing its
    // last byte. One bad sequence refuses the whole text.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xF0\x9F\x90"})
        EXPECT_EQ(decodeUtf8(bad), std::nullopt) << bad;
    // Names have at least four hex digits: 0x41 is padded with zeros, while 0x1F436 keeps its
    // five.
    EXPECT_EQ(codePointName(0x1F436), "U+1F436");
    EXPECT_EQ(codePointName(0x41), "U+0041");
}

} // namespace
} // namespace pap::test
