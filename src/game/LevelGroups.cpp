/*
 * Holds the fixed tables that describe the levels: how each range picks its pictures, in which
 * order a level's start steps run, and which name belongs to which picture list. The tables refer
 * to MainScript's fields through pointers to members, so they hold no pictures themselves and need
 * an object only when a pointer is followed. Each table is built on the first call and then shared
 * by reference for the rest of the program.
 */
#include "game/LevelGroups.h"

namespace pap {

// The ranges follow one another from 1 to 100 with no gap or overlap; a change to one end needs
// the matching change in the neighbouring row.
const std::vector<MainScript::LevelGroup>& MainScript::levelGroups() {
    using M = MainScript;
    // Values are matched to fields by position, so a row must keep its nulls. FrontRange rows
    // carry a plain number, 2 or 9, and no count fields. FirstOrLastPart rows fill in both counts,
    // a rate and three lists. FirstPartOnly rows leave the last count, the rate and the middle
    // list null. A pointer must be checked against the row's rule before it is followed; only the
    // final list is set in every row.
    static const std::vector<LevelGroup> groups{
        {1, 1, PickRule::FrontRange, 2, nullptr, nullptr, 0, nullptr, nullptr, nullptr, &M::imgCollection1},
        {2, 5, PickRule::FrontRange, 9, nullptr, nullptr, 0, nullptr, nullptr, nullptr, &M::imgCollection2},
        {6, 10, PickRule::FirstOrLastPart, 0, &M::level6_10FirstPartImageCount,
         &M::level6_10LastPartImageCount, 4, &M::rate6_10, &M::imgCollection6, &M::imgCollection6_1,
         &M::imgCollection6_2},
        {11, 15, PickRule::FirstOrLastPart, 0, &M::level11_15FirstPartImageCount,
         &M::level11_15LastPartImageCount, 5, &M::rate11_15, &M::imgCollection11, &M::imgCollection11_1,
         &M::imgCollection11_2},
        {16, 20, PickRule::FirstOrLastPart, 0, &M::level16_20FirstPartImageCount,
         &M::level16_20LastPartImageCount, 6, &M::rate16_20, &M::imgCollection16, &M::imgCollection16_1,
         &M::imgCollection16_2},
        {21, 30, PickRule::FirstOrLastPart, 0, &M::level21_30FirstPartImageCount,
         &M::level21_30LastPartImageCount, 8, &M::rate21_30, &M::imgCollection21, &M::imgCollection21_1,
         &M::imgCollection21_2},
        {31, 40, PickRule::FirstOrLastPart, 0, &M::level31_40FirstPartImageCount,
         &M::level31_40LastPartImageCount, 9, &M::rate31_40, &M::imgCollection31, &M::imgCollection31_1,
         &M::imgCollection31_2},
        {41, 50, PickRule::FirstOrLastPart, 0, &M::level41_50FirstPartImageCount,
         &M::level41_50LastPartImageCount, 10, &M::rate41_50, &M::imgCollection41, &M::imgCollection41_1,
         &M::imgCollection41_2},
        {51, 75, PickRule::FirstPartOnly, 0, &M::level51_75FirstPartImageCount, nullptr, 10, nullptr,
         &M::imgCollection51, nullptr, &M::imgCollection51_2},
        {76, 100, PickRule::FirstPartOnly, 0, &M::level76_100FirstPartImageCount, nullptr, 16, nullptr,
         &M::imgCollection76, nullptr, &M::imgCollection76_2},
    };
    return groups;
}

// These ranges also run from 1 to 100 without a gap, but they are cut differently from the groups:
// levels 6 and 7 share a group with 8 to 10 yet start in another order, marking before the shuffle
// instead of after it. Levels 3 to 5 are the only ones that open the board before marking, so a
// failed mark there comes when the board is already open.
const std::vector<MainScript::StartPlan>& MainScript::startPlans() {
    using S = StartStep;
    // Every order takes the pictures before marking them and the board before
    // opening it; the orders differ in what stays done when a step fails.
    static const std::vector<StartPlan> plans{
        {1, 2, {S::LevelKey, S::Label, S::Select, S::Board, S::Mark, S::Open}},
        {3, 5, {S::Board, S::Label, S::Select, S::Open, S::Mark}},
        {6, 7, {S::Board, S::Label, S::Select, S::Mark, S::ShufflePicks, S::Open}},
        {8, 50, {S::Board, S::Label, S::Select, S::ShufflePicks, S::Mark, S::Open}},
        {51,
         51,
         {S::PinchHint, S::CameraOn, S::Board, S::Label, S::Select, S::ShufflePicks, S::Mark, S::Open}},
        {52, 100, {S::CameraOn, S::Board, S::Label, S::Select, S::ShufflePicks, S::Mark, S::Open}},
    };
    return plans;
}

// Pairs each list's name as text with the field itself. The compiler checks the pointer but not
// the text, so a renamed or added list needs both halves kept in step by hand. Every list the
// level groups use appears here, along with imgCollection, which no group uses.
const std::vector<std::pair<std::string, PictureListRef MainScript::*>>& MainScript::pictureLists() {
    using M = MainScript;
    static const std::vector<std::pair<std::string, PictureListRef M::*>> lists{
        {"imgCollection", &M::imgCollection},         {"imgCollection1", &M::imgCollection1},
        {"imgCollection2", &M::imgCollection2},       {"imgCollection6", &M::imgCollection6},
        {"imgCollection6_1", &M::imgCollection6_1},   {"imgCollection6_2", &M::imgCollection6_2},
        {"imgCollection11", &M::imgCollection11},     {"imgCollection11_1", &M::imgCollection11_1},
        {"imgCollection11_2", &M::imgCollection11_2}, {"imgCollection16", &M::imgCollection16},
        {"imgCollection16_1", &M::imgCollection16_1}, {"imgCollection16_2", &M::imgCollection16_2},
        {"imgCollection21", &M::imgCollection21},     {"imgCollection21_1", &M::imgCollection21_1},
        {"imgCollection21_2", &M::imgCollection21_2}, {"imgCollection31", &M::imgCollection31},
        {"imgCollection31_1", &M::imgCollection31_1}, {"imgCollection31_2", &M::imgCollection31_2},
        {"imgCollection41", &M::imgCollection41},     {"imgCollection41_1", &M::imgCollection41_1},
        {"imgCollection41_2", &M::imgCollection41_2}, {"imgCollection51", &M::imgCollection51},
        {"imgCollection51_2", &M::imgCollection51_2}, {"imgCollection76", &M::imgCollection76},
        {"imgCollection76_2", &M::imgCollection76_2},
    };
    return lists;
}

} // namespace pap
