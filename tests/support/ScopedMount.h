#pragma once

// A mount of a test's own, for the cases root cannot be kept out of by
// permissions (a read-only folder or file), and a read-only folder made with
// one; each gone with the case.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

namespace pap::test {

// A mount of our own for the cases root cannot be kept out of by permissions;
// gone with the case. Empty when mounting is not possible here.
class ScopedMount {
public:
    static std::optional<ScopedMount> make(const std::string& options, const std::filesystem::path& source,
                                           const std::filesystem::path& target) {
        if (geteuid() != 0) return std::nullopt;
        const std::string command =
            "mount " + options + " '" + source.string() + "' '" + target.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return ScopedMount(target);
    }
    ScopedMount(ScopedMount&& other) noexcept : target_(std::exchange(other.target_, {})) {}
    ScopedMount& operator=(ScopedMount&&) = delete;
    ~ScopedMount() {
        if (!target_.empty()) std::system(("umount -l '" + target_.string() + "' 2>/dev/null").c_str());
    }
    bool remountReadOnly() const {
        return std::system(("mount -o remount,bind,ro '" + target_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    // A bind mount made inside a read-only one starts read-only too.
    bool remountWritable() const {
        return std::system(("mount -o remount,bind,rw '" + target_.string() + "' 2>/dev/null").c_str()) == 0;
    }

private:
    explicit ScopedMount(std::filesystem::path target) : target_(std::move(target)) {}
    std::filesystem::path target_;
};

// A folder the game may read but not write while this lives, by the means that
// hold for whoever runs the test: permissions for anyone else, a read-only bind
// mount for root. problem() says why not, when that cannot be done here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
        namespace fs = std::filesystem;
        if (geteuid() != 0) {
            std::error_code ec;
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
            if (ec) problem_ = "cannot make the folder read-only";
            return;
        }
        auto mount = ScopedMount::make("--bind", folder, folder);
        if (!mount) {
            problem_ = "cannot mount the folder here";
            return;
        }
        mount_.emplace(std::move(*mount));
        if (!mount_->remountReadOnly()) problem_ = "cannot mount the folder read-only here";
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        if (geteuid() != 0) std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path folder_;
    std::optional<ScopedMount> mount_;
    std::string problem_;
};

} // namespace pap::test
