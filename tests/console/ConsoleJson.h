#pragma once

// Reading the console's printed JSON: finding controls by what they are bound
// to, and the pairs of a dealt board by its cards' faces.

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pap::test {

using Json = nlohmann::ordered_json;

// The path of the first object in an objects listing whose button is bound to
// method (with arg, when given); empty when none is.
inline std::string pathBoundTo(const Json& objects, const std::string& method,
                               const std::optional<std::string>& arg = std::nullopt) {
    for (const auto& object : objects.at("objects")) {
        if (!object.contains("button")) continue;
        for (const auto& b : object["button"]["bindings"])
            if (b["method"] == method && (!arg || b["arg"] == *arg)) return object["path"].get<std::string>();
    }
    return {};
}

// Every object of a listing whose button is bound to method, by path.
inline std::vector<Json> objectsBoundTo(const Json& objects, const std::string& method) {
    std::vector<Json> found;
    for (const auto& object : objects.at("objects")) {
        if (!object.contains("button")) continue;
        for (const auto& b : object["button"]["bindings"])
            if (b["method"] == method) {
                found.push_back(object);
                break;
            }
    }
    return found;
}

// The cards of the board in a state, two by two with the same face, in the order
// of their first card. A face is the picture itself, which faceCard tells apart
// from another picture of the same name. Throws when a face has no partner.
inline std::vector<std::pair<int, int>> pairsOf(const Json& state) {
    const Json& cards = state.at("board").at("cards");
    std::map<int, int> waiting;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        const int face = cards[static_cast<std::size_t>(i)]["faceCard"].get<int>();
        if (auto it = waiting.find(face); it != waiting.end()) {
            pairs.emplace_back(it->second, i);
            waiting.erase(it);
        } else {
            waiting[face] = i;
        }
    }
    if (!waiting.empty())
        throw std::runtime_error("a card without a partner: " +
                                 cards[static_cast<std::size_t>(waiting.begin()->second)]["face"].dump());
    return pairs;
}

// Two cards of the board with different faces.
inline std::pair<int, int> differentPair(const Json& state) {
    const Json& cards = state.at("board").at("cards");
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (cards[i]["faceCard"] != cards[0]["faceCard"]) return {0, static_cast<int>(i)};
    throw std::runtime_error("every card of the board shows the same face");
}

} // namespace pap::test
