#include "platform/Profiles.h"

#include "platform/Log.h"

#include <algorithm>
#include <stdexcept>

namespace pap {

namespace {

constexpr int noFace = 0; // the stored value of a store number no child keeps

bool faceMeansSomething(int face) {
    return face >= 0 && face < Profiles::faceCount;
}

} // namespace

Profiles::Profiles(std::unique_ptr<ProgressStore> first, Stores stores, Log& log)
    : first_(std::move(first)), stores_(std::move(stores)), log_(log) {
    readList();
}

Profiles::~Profiles() {
    flush();
}

std::string Profiles::faceKey(int store) const {
    return stores_.devicePrefix + "ProfileFace" + std::to_string(store);
}

void Profiles::readList() {
    for (int store = firstStore; store <= most; ++store) {
        const int stored = first_->GetInt(faceKey(store));
        const int face = stored - 1;
        if (stored == noFace && store != firstStore) continue;
        if (stored == noFace || faceMeansSomething(face)) {
            // The first child is there from the start, with the first face until one is chosen.
            profiles_.push_back({store, stored == noFace ? 0 : face});
            continue;
        }
        log_.write("profiles: " + faceKey(store) + " holds " + std::to_string(stored) +
                   ", which is no face (1 to " + std::to_string(faceCount) + "); it is left as it is" +
                   (store == firstStore ? ", and the first child has the first face"
                                        : ", and so is that child's store, which is not played"));
        if (store == firstStore)
            profiles_.push_back({store, 0});
        else
            unreadable_.push_back(store);
    }
}

bool Profiles::faceTaken(int face) const {
    return std::any_of(profiles_.begin(), profiles_.end(), [&](const Profile& p) { return p.face == face; });
}

bool Profiles::choose(std::size_t index) {
    if (index >= profiles_.size())
        throw std::out_of_range("there is no child " + std::to_string(index) + " (there are " +
                                std::to_string(profiles_.size()) + ", from 0)");
    chosen_ = true;
    if (index == active_) return false;
    // What the child leaving won is saved before anything of the next is opened.
    flush();
    further_.reset();
    active_ = index;
    if (active().store != firstStore) further_ = stores_.open(active().store);
    return true;
}

int Profiles::freeStore() const {
    for (int store = firstStore + 1; store <= most; ++store) {
        const bool listed = std::any_of(profiles_.begin(), profiles_.end(),
                                        [&](const Profile& p) { return p.store == store; });
        const bool unreadable = std::find(unreadable_.begin(), unreadable_.end(), store) != unreadable_.end();
        if (!listed && !unreadable) return store;
    }
    return 0;
}

std::size_t Profiles::add(int face) {
    if (!faceMeansSomething(face))
        throw std::invalid_argument("there is no face " + std::to_string(face) + " (faces are 0 to " +
                                    std::to_string(faceCount - 1) + ")");
    if (faceTaken(face)) throw std::invalid_argument("face " + std::to_string(face) + " is another child's");
    if (!first_->keepsChanges())
        throw std::runtime_error("the list of children cannot be kept (the first store keeps nothing past "
                                 "this run); no child is added");
    const int store = freeStore();
    if (store == 0)
        throw std::length_error("there are " + std::to_string(profiles_.size()) +
                                " children already, the most (" + std::to_string(most) + ")");
    // What a removal cut short may have left of an earlier child goes first: a
    // new child starts with nothing. Then the list names the store.
    stores_.remove(store);
    first_->SetInt(faceKey(store), face + 1);
    first_->flush();
    const Profile added{store, face};
    const auto at =
        std::find_if(profiles_.begin(), profiles_.end(), [&](const Profile& p) { return p.store > store; });
    const std::size_t index = static_cast<std::size_t>(at - profiles_.begin());
    profiles_.insert(at, added);
    if (index <= active_) ++active_; // the playing child plays on, one place further
    return index;
}

void Profiles::remove(std::size_t index) {
    if (index >= profiles_.size())
        throw std::out_of_range("there is no child " + std::to_string(index) + " (there are " +
                                std::to_string(profiles_.size()) + ", from 0)");
    const Profile gone = profiles_[index];
    if (gone.store == firstStore)
        throw std::invalid_argument(
            "the first child's store is the device's own, with the grown-ups' choices; "
            "it is not removed (start afresh forgets its progress)");
    if (index == active_) {
        flush();
        further_.reset(); // closed before its files go
        active_ = 0;
    } else if (index < active_) {
        --active_;
    }
    // Off the list first and saved: a run stopped before the store is gone
    // leaves only a store no child names, which the next child given that number
    // removes before playing.
    first_->SetInt(faceKey(gone.store), noFace);
    first_->flush();
    profiles_.erase(profiles_.begin() + static_cast<std::ptrdiff_t>(index));
    try {
        stores_.remove(gone.store);
    } catch (const std::runtime_error& e) {
        log_.write("profiles: the child with store " + std::to_string(gone.store) +
                   " is off the list, but their store stays (" + e.what() +
                   "); it is removed before another child is given it");
    }
}

ProgressStore& Profiles::storeOf(const std::string& key) const {
    if (!further_ || key.starts_with(stores_.devicePrefix)) return *first_;
    return *further_;
}

int Profiles::GetInt(const std::string& key) const {
    return storeOf(key).GetInt(key);
}

void Profiles::SetInt(const std::string& key, int value) {
    storeOf(key).SetInt(key, value);
}

bool Profiles::HasKey(const std::string& key) const {
    return storeOf(key).HasKey(key);
}

void Profiles::flush() {
    first_->flush();
    if (further_) further_->flush();
}

} // namespace pap
