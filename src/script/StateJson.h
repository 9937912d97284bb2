#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace pap {

class Engine;
class GameSession;
class Profiles;
class SceneObject;

// What the console's state command prints: the clock, the level in play and its
// board card by card, the panels on screen, the camera, the pick lists, the
// advertisements and the links asked for.
nlohmann::ordered_json stateJson(const GameSession& session);
// A child's profile as the state shows it: its place in the list and its face.
nlohmann::ordered_json profileJson(const Profiles& profiles, std::size_t index);
// Every child's profile, with its store's number and whether that child plays.
nlohmann::ordered_json profilesJson(const Profiles& profiles);

// Where the family's photos are, as the state tells it: "reading", "read" (their
// category waits for the main menu), "shown" or "none".
std::string photosStateName(const GameSession& session);

// What the objects command prints: every object of the scene, or those at and
// below one object, in tree order, with their components, labels, images and
// click bindings.
// The line is written object by object, never held as one JSON document.
std::string objectsLine(const Engine& engine, const SceneObject* under = nullptr);

} // namespace pap
