#pragma once

// A mount of a test's own, for the cases root cannot be kept out of by
// permissions (a read-only folder or file); gone with the case.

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

private:
    explicit ScopedMount(std::filesystem::path target) : target_(std::move(target)) {}
    std::filesystem::path target_;
};

// Makes a folder read-only by the means that hold for whoever runs the test:
// permissions for anyone else, a read-only bind mount for root (kept in hold);
// an empty result, or the reason it cannot be done here.
inline std::string makeFolderReadOnly(const std::filesystem::path& folder, std::optional<ScopedMount>& hold) {
    if (geteuid() != 0) {
        std::error_code ec;
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
        return ec ? "cannot make the folder read-only" : "";
    }
    auto mount = ScopedMount::make("--bind", folder, folder);
    if (!mount) return "cannot mount the folder here";
    hold.emplace(std::move(*mount));
    return hold->remountReadOnly() ? "" : "cannot mount the folder read-only here";
}

} // namespace pap::test
