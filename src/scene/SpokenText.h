#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pap {

// A picture name split into its words, as a voice says it: "FireTruck" gives
// "Fire truck", "TRex" gives "T rex", "BabyBottle2" gives "Baby bottle 2".
std::string wordsOfName(const std::string& name);

// What a photo's name says in any language: its words, an underscore a space
// ("red_car" says "red car", "RedCar" says "Red car").
std::string spokenPhotoName(const std::string& name);

// What a picture of a category file says in a language: in English its "say"
// text or else its name in words; in another language its translation under
// "names". Empty when the file gives none for that language.
std::optional<std::string> spokenText(const nlohmann::json& picture, const std::string& language);

} // namespace pap
