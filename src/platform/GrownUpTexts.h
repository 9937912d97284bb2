#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pap {

// What the game writes for a grown-up (the parental gate's question, the
// grown-ups' corner's labels, why a photo was left out) in each language of
// spokenLanguages(), looked up by its English text. A text may hold "{}"
// places, filled in order by the same places of the line it is matched with.
//
// A text the table does not translate into a language is written in English:
// never a crash and never an empty label. missingGrownUpTexts names each such
// text, so that the test run fails until the table has them all.
std::string grownUpText(std::string_view english, const std::string& language);

// english said again in language, when it has the form of one of the table's
// texts ("the file is 40 MB, more than ..." is "the file is {} MB, more than
// ..."): its places carried over. Any other line stays as it is.
std::string grownUpLine(const std::string& english, const std::string& language);

// The English texts the photos' notes are matched against (grownUpLine).
const std::vector<std::string>& photoSkipReasons();

// Each of englishTexts that lacks its translation in a spoken language, as
// "language: text", in the order given.
std::vector<std::string> missingGrownUpTexts(const std::vector<std::string>& englishTexts);

} // namespace pap
