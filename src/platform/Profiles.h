#pragma once

#include "platform/ProgressStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pap {

class Log;

// The children who play on this device, each with a progress store of their
// own, and the store of the one playing now.
//
// The first child's store is the one the game always had (store 1); a further
// child's is a store of its own of the same kind, numbered 2 to most. The list
// of children is a setting of the device, not a child's progress: it lies in
// the first store among the device's keys (those beginning with the prefix
// the caller gives, the grown-ups' "GrownUps/"), one per store number:
// prefix "ProfileFace" N = the child's face + 1 (0: no child keeps store N).
// The grown-ups' choices stay there too, whoever plays, so that switching
// children neither changes them nor ends the parental gate's lock.
//
// As a ProgressStore it answers for the child playing: a device key goes to
// the first store, every other key to the playing child's.
class Profiles : public ProgressStore {
public:
    static constexpr int most = 6;       // children on one device
    static constexpr int firstStore = 1; // the store the game always had, the device's own
    static constexpr int faceCount = 8;  // the animal faces a child may have

    struct Profile {
        int store; // 1 for the first child's store, 2 to most for the others
        int face;  // 0 to faceCount - 1
    };

    // How a child's store is opened, and removed with everything kept for it
    // (a pending file); remove throws std::runtime_error naming what could not go.
    struct Stores {
        std::function<std::unique_ptr<ProgressStore>(int store)> open;
        std::function<void(int store)> remove;
        std::string devicePrefix; // what every key of the device's own begins with
    };

    // The children as the first store lists them; the first child plays. A
    // stored face that means nothing is named in one line and left as it is.
    Profiles(std::unique_ptr<ProgressStore> first, Stores stores, Log& log);
    ~Profiles() override;
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    std::string faceKey(int store) const;

    const std::vector<Profile>& all() const { return profiles_; }
    std::size_t activeIndex() const { return active_; }
    const Profile& active() const { return profiles_.at(active_); }
    // Whether a child has chosen their face since the program started.
    bool chosen() const { return chosen_; }
    bool faceTaken(int face) const;

    // The child at index plays from now on; false when they played already.
    // The store left is saved first. Throws std::out_of_range for no such child.
    bool choose(std::size_t index);
    // A new child with that face; their index. Throws std::invalid_argument for
    // a face that means nothing or is taken, std::length_error with most
    // children, std::runtime_error where the list cannot outlive the run (a
    // child's store the list forgot would be given to the next child anew).
    std::size_t add(int face);
    // Removes the child at index and their store; the first child plays if they
    // did. The first child's store is the device's own and cannot be removed.
    // Throws std::out_of_range, or std::invalid_argument for the first child. A
    // store that cannot be removed is named in one line: the child is off the
    // list, and the store is removed before its number is given anew.
    void remove(std::size_t index);

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void flush() override;

private:
    void readList();
    ProgressStore& storeOf(const std::string& key) const;
    int freeStore() const;

    std::unique_ptr<ProgressStore> first_;
    Stores stores_;
    Log& log_;
    std::vector<Profile> profiles_;
    std::vector<int> unreadable_;            // store numbers whose face means nothing: never given anew
    std::unique_ptr<ProgressStore> further_; // the playing child's, when not the first
    std::size_t active_ = 0;
    bool chosen_ = false;
};

} // namespace pap
