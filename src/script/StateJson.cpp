/*
 * Reports the running session and its scene as JSON. stateJson gathers one document:
 * mainScriptJson and togetherJson write their keys straight into it, and the panel flags that
 * mainScriptJson returns are completed and stored after them. A missing main script, board or
 * camera is written as null, so the top-level keys are the same in every state, and ordered_json
 * keeps them in the order they are added. objectsLine works differently: it walks the object tree
 * and appends finished text for one object at a time.
 */
#include "script/StateJson.h"

#include "camera/ZoomInZoomOut.h"
#include "collections/GrownUpsChoices.h"
#include "collections/ImageEnable.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "profiles/Faces.h"
#include "promo/LinkScript.h"
#include "promo/ParentalGate.h"
#include "session/GameSession.h"
#include "together/TogetherGame.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pap {

namespace {

using json = nlohmann::ordered_json;

// The pick lists whose lengths the state shows, one per level group.
constexpr const char* pickListNames[] = {"imgCollection6_2",  "imgCollection11_2", "imgCollection16_2",
                                         "imgCollection21_2", "imgCollection31_2", "imgCollection41_2",
                                         "imgCollection51_2", "imgCollection76_2"};

json pictureName(const PictureRef& picture) {
    return picture ? json(picture->name()) : json(nullptr);
}
json objectName(const SceneObject* object) {
    return object ? json(object->name()) : json(nullptr);
}
// Three answers: true or false for an object that exists, null for none, so that a missing panel
// is not taken for a hidden one.
json activeFlag(const SceneObject* object) {
    return object ? json(object->activeInHierarchy()) : json(nullptr);
}

// Visits a parent before its children and goes into inactive objects too. The walk is a named
// std::function because a lambda cannot call itself by name; it captures itself by reference,
// which holds as long as this call runs.
void forEachObject(const Engine& engine, const std::function<void(const SceneObject&)>& visit) {
    const std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
        visit(object);
        for (const auto& child : object.children()) walk(*child);
    };
    for (const auto& root : engine.roots()) walk(*root);
}

// Whether any of the objects that a kind of component names is on screen; null
// when the scene has none of them.
template <class C> json anyActive(const Engine& engine, SceneObject* (*objectOf)(const C&)) {
    json result = nullptr;
    forEachObject(engine, [&](const SceneObject& object) {
        const C* component = object.getComponent<C>();
        const SceneObject* target = component ? objectOf(*component) : nullptr;
        if (!target) return;
        // Null until the first target is found, then true once any target was active: targets
        // hidden, shown, hidden take the result from null to false, true, true. The type is tested
        // first because get<bool> throws on null.
        result = (result.is_boolean() && result.get<bool>()) || target->activeInHierarchy();
    });
    return result;
}

// faceCard is the first card of the board dealt the same picture: pictures may
// share a name, and only the picture itself makes a pair.
json cardJson(const SceneObject& card, json faceCard) {
    // The two components are looked up separately, and a card that lacks one still gets all the
    // keys, with null for what that component would have told. face is the picture assigned to the
    // card, shown the one its button holds at the moment.
    const auto* custom = card.getComponent<CustomButton>();
    const auto* button = card.getComponent<UiButton>();
    return json{
        {"face", custom ? pictureName(custom->assignedImg) : json(nullptr)},
        {"faceCard", std::move(faceCard)},
        {"shown", button ? pictureName(button->image.picture) : json(nullptr)},
        {"angle", custom ? json(custom->angle()) : json(nullptr)},
        {"sideC", custom ? json(custom->sideCFlag()) : json(nullptr)},
        {"finishedFlip", custom ? json(custom->finishedFlipFlag()) : json(nullptr)},
        {"interactable", button ? json(button->interactable) : json(nullptr)},
    };
}

json boardJson(const SceneObject* board) {
    if (!board) return nullptr;
    json cards = json::array();
    std::vector<const Picture*> faces;
    for (const auto& card : board->children()) {
        const auto* custom = card->getComponent<CustomButton>();
        const Picture* face = custom ? custom->assignedImg.get() : nullptr;
        // A child without a face is pushed as null rather than skipped, so that a position in
        // faces is also a position in cards.
        faces.push_back(face);
        // The face was pushed just above, so the search always finds something, at the latest the
        // card itself. Pictures A, B, A give faceCard 0, 1, 0.
        const auto first = std::find(faces.begin(), faces.end(), face);
        // Without this test, children that have no face would be paired with the first such child.
        cards.push_back(cardJson(*card, face ? json(first - faces.begin()) : json(nullptr)));
    }
    return json{{"name", board->name()}, {"active", board->activeInHierarchy()}, {"cards", std::move(cards)}};
}

json cameraJson(const Engine& engine) {
    const Camera* camera = engine.mainCamera();
    if (!camera) return nullptr;
    const Vec3 p = camera->object().position();
    return json{{"x", p.x}, {"y", p.y}, {"z", p.z}, {"size", camera->orthographicSize}};
}

// Returns the panel flags instead of storing them, since stateJson has more to add before they go
// under "active". With a null main every key is still written, holding null, and pickLists is an
// object of nulls.
json mainScriptJson(const MainScript* main, json& state) {
    json active = json::object();
    const auto field = [&](const char* name, const SceneObject* object) {
        active[name] = activeFlag(object);
    };
    field("winSplash1", main ? main->winSplash1 : nullptr);
    field("winGameEffect", main ? main->winGameEffect : nullptr);
    field("gameOver", main ? main->gameOver : nullptr);
    field("pinchToZoomImage", main ? main->pinchToZoomImage : nullptr);
    field("menuUImaster", main ? main->menuUImaster : nullptr);

    state["lastMode"] = main ? json(main->lastModeText()) : json(nullptr);
    state["matchsNeeded"] = main ? json(main->matchsNeededCount()) : json(nullptr);
    state["matchsATM"] = main ? json(main->matchsATMCount()) : json(nullptr);
    state["levelText"] = main && main->levelText ? json(main->levelText->text) : json(nullptr);
    // The same flag as menuUImaster in the returned object, repeated at the top level of the
    // state.
    state["menuActive"] = activeFlag(main ? main->menuUImaster : nullptr);
    state["pickedCat"] = objectName(main ? main->pickedCat : nullptr);
    state["board"] = boardJson(main ? main->board() : nullptr);
    state["mainZoomEnabled"] = main && main->mainZoom ? json(main->mainZoom->enabled()) : json(nullptr);
    json lists = json::object();
    for (const char* name : pickListNames) {
        const PictureListRef list = main ? main->pickList(name) : nullptr;
        // An empty list shows 0, a missing one null.
        lists[name] = list ? json(list->count()) : json(nullptr);
    }
    state["pickLists"] = std::move(lists);
    return active;
}

// The players of a together game, seat by seat, and whose turn it is; no
// players and no turn when the game is played alone.
void togetherJson(const MainScript* main, json& state) {
    // The together game is looked for on the object that carries the main script. Having the
    // component is not enough: without players in it the game counts as played alone.
    const TogetherGame* together = main ? main->object().getComponent<TogetherGame>() : nullptr;
    json players = json::array();
    if (!together || together->players().empty()) {
        state["players"] = std::move(players);
        state["turn"] = nullptr;
        return;
    }
    const Players& table = together->players();
    // Crowns are given only once the game has ended; until then the list is empty and every crown
    // is false. It holds seat numbers, compared with i below, so players with equal pairs can each
    // be crowned.
    const std::vector<int> crowned = together->ended() ? table.mostPairs() : std::vector<int>{};
    for (int i = 0; i < table.count(); ++i) {
        const Player& player = table.all()[static_cast<std::size_t>(i)];
        players.push_back({{"face", player.faceName()},
                           {"pairs", player.pairs()},
                           {"computer", player.computer},
                           {"crown", std::find(crowned.begin(), crowned.end(), i) != crowned.end()}});
    }
    state["players"] = std::move(players);
    // The players stay listed when nobody is playing any more, but the turn is then null.
    state["turn"] = together->playing() ? json(table.turn()) : json(nullptr);
}

// The settings in force: the file's, with the grown-ups' choices over them.
json settingsJson(const Settings& s) {
    return json{{"language", s.language},
                {"languageChoice", languageChoiceName(s)},
                {"sound", s.sound},
                {"missSeconds", s.missSeconds},
                {"everyLevelOpen", s.everyLevelOpen},
                {"advertising", s.advertising},
                {"adMinutesBetween", s.adMinutesBetween}};
}

} // namespace

json profileJson(const Profiles& profiles, std::size_t index) {
    // at checks the index, so one outside the list throws instead of reading past its end.
    const Profiles::Profile& profile = profiles.all().at(index);
    return json{{"index", index}, {"face", faceName(profile.face)}};
}

json profilesJson(const Profiles& profiles) {
    json list = json::array();
    for (std::size_t i = 0; i < profiles.all().size(); ++i) {
        // Starts from the entry the state command shows, so that both outputs agree on the index
        // and the face, and adds the keys only this list has.
        json child = profileJson(profiles, i);
        child["store"] = profiles.all()[i].store;
        child["playing"] = i == profiles.activeIndex();
        list.push_back(std::move(child));
    }
    return json{{"profiles", std::move(list)}, {"chosen", profiles.chosen()}};
}

std::string photosStateName(const GameSession& session) {
    switch (session.photosState()) {
    case GameSession::PhotosState::Reading:
        return "reading";
    case GameSession::PhotosState::Waiting:
        return "read";
    case GameSession::PhotosState::Shown:
        return "shown";
    // Leaves the switch for the return below, which also serves a value outside the enum. With no
    // default, a compiler can warn when a state is added.
    case GameSession::PhotosState::None:
        break;
    }
    return "none";
}

json stateJson(const GameSession& session) {
    const Engine& engine = session.engine();
    json state = json::object();
    state["frame"] = engine.frame();
    state["time"] = engine.time();
    // active is kept aside while togetherJson adds the next keys to state; the three scans below
    // complete it before it is moved in. Nothing may be added to it after that move.
    json active = mainScriptJson(session.mainScript(), state);
    togetherJson(session.mainScript(), state);
    // The component class has to be named, as it cannot be deduced from a lambda. The lambda may
    // capture nothing, or it would not convert to the plain function pointer that anyActive takes.
    active["popupWindow"] = anyActive<ImageEnable>(
        engine, [](const ImageEnable& gallery) -> SceneObject* { return gallery.popupWindow; });
    // For this component the object it sits on is itself the panel, so there is no pointer that
    // could be null.
    active["promotionPanel"] = anyActive<LinkScript>(
        engine, [](const LinkScript& panel) -> SceneObject* { return &panel.object(); });
    active["parentalGate"] = anyActive<ParentalGate>(
        engine, [](const ParentalGate& gate) -> SceneObject* { return gate.gateWindow; });
    state["active"] = std::move(active);
    state["camera"] = cameraJson(engine);
    // The status is taken once, so that all the figures below come from the same moment.
    const AdStatus ads = session.ads().status();
    state["ads"] = {{"requested", ads.interstitialsRequested},
                    {"loaded", ads.latestLoaded},
                    {"showing", ads.showing},
                    {"shown", ads.interstitialsShown},
                    {"requests", ads.requests},
                    {"requestsNotChildDirected", ads.requestsNotChildDirected},
                    {"banner", ads.bannerLoaded}};
    state["settings"] = settingsJson(session.settings());
    state["links"] = session.links().opened();
    state["sounds"] = session.sounds().played();
    // Worked out from the settings together with the player's store, so it can differ from the
    // sound value inside settings, which is the setting alone.
    state["sound"] = session.soundHeard();
    state["profile"] = profileJson(session.profiles(), session.profiles().activeIndex());
    state["objectCount"] = engine.objectCount();
    state["scenesLoaded"] = engine.scenesLoaded();
    state["photos"] = photosStateName(session);
    state["quit"] = engine.quitRequested();
    const SceneObject* focused = engine.focusedObject();
    state["focus"] = focused ? json(focused->path()) : json(nullptr);
    return state;
}

namespace {

// Takes the image state rather than a component, because a button carries such a state itself and
// a UiImage has one too.
json imageJson(const UiImageState& image) {
    return json{{"picture", pictureName(image.picture)},
                {"tint", {image.tint.r, image.tint.g, image.tint.b, image.tint.a}}};
}

json buttonJson(const UiButton& button) {
    // A button without listeners gets an empty array, not null.
    json bindings = json::array();
    for (const auto& listener : button.onClick) {
        const ClickBinding& b = listener.binding;
        bindings.push_back(
            {{"target", b.target}, {"component", b.component}, {"method", b.method}, {"arg", b.arg}});
    }
    return json{{"interactable", button.interactable}, {"bindings", std::move(bindings)}};
}

// Where a control or picture lies on the canvas (centre and size, in pixels), for
// whoever writes taps by hand.
json screenJson(const Engine& engine, const SceneObject& object) {
    const auto rect = engine.screenRect(object);
    // An object for which the engine has no screen rectangle gives null, so the key is there but
    // holds no place to tap.
    if (!rect) return nullptr;
    return json{
        {"x", rect->centre.x}, {"y", rect->centre.y}, {"width", rect->size.x}, {"height", rect->size.y}};
}

// One object after another, so that a scene of thousands of objects never stands
// in memory as one document.
void addObject(const Engine& engine, const SceneObject& object, bool parentActive, std::string& out) {
    // The parent's state is handed down, so each object adds only its own flag. An object switched
    // on below an inactive parent shows active true and activeInHierarchy false, and so does
    // everything switched on below it.
    const bool activeInHierarchy = parentActive && object.activeSelf();
    json entry{
        {"path", object.path()}, {"active", object.activeSelf()}, {"activeInHierarchy", activeInHierarchy}};
    json components = json::array();
    for (const auto& component : object.components()) components.push_back(component->className());
    entry["components"] = std::move(components);
    if (const auto* text = object.getComponent<UiText>()) entry["text"] = text->text;
    // The button is tested first and takes its image from its own state; an object with both
    // components is described by the button alone, so image and screen are written once. The text
    // above is outside this choice and can appear beside either.
    if (const auto* button = object.getComponent<UiButton>()) {
        entry["image"] = imageJson(button->image);
        entry["button"] = buttonJson(*button);
        entry["screen"] = screenJson(engine, object);
    } else if (const auto* image = object.getComponent<UiImage>()) {
        entry["image"] = imageJson(image->image);
        entry["screen"] = screenJson(engine, object);
    }
    // Only before the first entry does the line end in '[', since each entry ends in '}'. The
    // caller must have written the opening text already: back() on an empty string is undefined.
    if (out.back() != '[') out += ',';
    // Labels come from the scene and may hold bytes that are not UTF-8; replacing them keeps dump
    // from throwing halfway through the line.
    out += entry.dump(-1, ' ', false, json::error_handler_t::replace);
    // The list is flat: children follow their parent instead of nesting inside it. Inactive
    // objects are entered too, with false handed down.
    for (const auto& child : object.children()) addObject(engine, *child, activeInHierarchy, out);
}

} // namespace

std::string objectsLine(const Engine& engine, const SceneObject* under) {
    std::string out = "{\"objects\":[";
    if (under) {
        // The walk starts below the root here, so the state of everything above has to be asked of
        // the parent. A root has no parent and counts as having an active one, as in the branch
        // below.
        const SceneObject* parent = under->parent();
        addObject(engine, *under, parent ? parent->activeInHierarchy() : true, out);
    } else {
        for (const auto& root : engine.roots()) addObject(engine, *root, true, out);
    }
    // A scene without roots gives {"objects":[]}.
    return out + "]}";
}

} // namespace pap
