#pragma once

#include <optional>
#include <string>

namespace pap {

// Every key the game keeps in the preference store is formed here, so that the
// game, the level select and the gallery agree on them letter for letter.
//
// Three kinds of key share one flat key space:
//   - a picture's seen flag: the picture's bare name;
//   - a level's completion flag: "Level" N "Button" (Level37Button);
//   - "Level": which of levels 1 and 2 was started most recently;
//   - "SoundOff": set while the child has switched the sound off;
//   - "GrownUps/" and a name: a choice of the grown-ups' corner. No picture can
//     write one: a photo's name is a file name, which never holds a "/", and a
//     picture of a category named so is refused when the scene is read.

// The key that remembers whether level 1 or 2 was started last (nothing reads it).
inline const std::string lastStartedLevelKey = "Level";

// Set while the sound switch of the main menu is off.
inline const std::string soundOffKey = "SoundOff";

// What every key of the grown-ups' corner starts with.
inline const std::string grownUpsKeyPrefix = "GrownUps/";

// The value every flag is stored with, and the only value a reader counts as set.
inline constexpr int flagSet = 1;

// "Level" N "Button", N in decimal without leading zeros.
std::string completionKey(int level);

// The level number of a mode name: the digits after its last lowercase "l", read
// as a decimal number ("Level12" gives 12, "Level007" gives 7). Empty when the text
// after that "l" is not a run of digits, when there is no "l", or when the number
// does not fit an int.
std::optional<int> levelNumberOfMode(const std::string& mode);

// The completion key of the level a mode name names; empty when it names no number.
std::optional<std::string> completionKeyOfMode(const std::string& mode);

// Whether a name has the form of a level key: "Level" alone, or "Level", one or
// more digits and "Button". A picture of such a name would unlock a level when it
// is marked as seen.
bool isLevelKeyForm(const std::string& name);

// Whether a name is a key of the grown-ups' corner.
bool isGrownUpsKey(const std::string& name);

// Whether a picture of that name would write a key the game keeps for itself: a
// level key, the sound switch or a grown-ups' choice.
bool isGameKey(const std::string& name);

// The mode name of a level: "Level" and the number ("Level7").
std::string modeName(int level);

// The level a mode name starts: exactly one of "Level1" to "Level100", letter
// case, digits and all; anything else (level7, Level07, "Level 7", Level101, the
// empty text) starts nothing.
std::optional<int> levelOfModeName(const std::string& mode);

inline constexpr int firstLevel = 1;
inline constexpr int lastLevel = 100;

} // namespace pap
