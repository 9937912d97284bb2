/*
 * Turns a map of progress values into a line-based text file and back. Writing goes through encode
 * into a partial file that is renamed over the real one; reading checks what kind of file lies
 * there and its size before decode takes the text apart. Decoding is all or nothing: the first bad
 * line empties the values and is named in the problem. Escaping keeps spaces and line ends out of
 * keys, which lets decode split on them.
 */
#include "platform/linux/PendingProgress.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pap {

namespace {

constexpr std::string_view header = "peekapair pending progress 1\n";
constexpr char hexDigits[] = "0123456789ABCDEF";
// Far more than the progress of every picture and level; a larger file is none of ours.
constexpr std::uintmax_t largestFile = 64u << 20;

// The bytes a key may hold as they are: visible ASCII except the percent sign. Space, control
// bytes and all bytes of 0x7f and above are escaped, so UTF-8 names become pure ASCII.
bool plain(unsigned char byte) {
    return byte > ' ' && byte < 0x7f && byte != '%';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string escapeKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        // char may be signed; without the cast a byte above 0x7f could be negative and its shift
        // would index outside hexDigits. Example: byte 0xC3 gives 0xC and 0x3, written %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (plain(byte)) {
            out += c;
            continue;
        }
        out += '%';
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xf];
    }
    return out;
}

// Empty on success; else what is wrong with the escaped key.
std::string unescapeKey(std::string_view text, std::string& key) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] != '%') {
            // Only what escapeKey leaves bare is taken bare, so a stray space or control byte
            // marks the line as bad.
            if (!plain(byte)) return "the key holds a byte that must be escaped";
            key += text[i];
            continue;
        }
        // Both digits must lie within the text: for "%4", i + 2 is 2 and so is the size, which is
        // refused before text[2] is read.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return "the key holds a % without two hex digits";
        key += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return {};
}

// The file descriptor of a file being written; closed however the write ends.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    // Closes now, so that an error of the close itself is seen.
    bool close() {
        const int fd = fd_;
        // Given up before the close, so the destructor does not close the same number again,
        // whether or not this close succeeds.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes; the rest goes round again, and a call interrupted
        // by a signal is repeated.
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

fs::path PendingProgress::besideStore(const fs::path& store) {
    return store.string() + ".pending";
}

bool PendingProgress::exists() const {
    std::error_code ec;
    // Looks at the name itself without following a link, so a link whose target is gone still
    // counts as existing.
    return fs::exists(fs::symlink_status(file_, ec));
}

std::string PendingProgress::encode(const std::map<std::string, int>& values) {
    std::string text(header);
    // "Big cat" with value 3 becomes the line "3 Big%20cat". The map's order makes equal values
    // give equal text.
    for (const auto& [key, value] : values) text += std::to_string(value) + " " + escapeKey(key) + "\n";
    return text;
}

PendingProgress::Contents PendingProgress::decode(std::string_view text) {
    Contents contents;
    if (text.substr(0, header.size()) != header) {
        contents.problem = "line 1 is not \"" + std::string(header.substr(0, header.size() - 1)) + "\"";
        return contents;
    }
    text.remove_prefix(header.size());
    for (int line = 2; !text.empty(); ++line) {
        const auto fail = [&](const std::string& what) {
            contents.values.clear();
            contents.problem = "line " + std::to_string(line) + ": " + what;
            return contents;
        };
        const std::size_t end = text.find('\n');
        // Each entry ends in a line feed, so a last line without one was not written whole and its
        // key may lack its end.
        if (end == std::string_view::npos) return fail("it is cut short");
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(end + 1);

        const std::size_t space = entry.find(' ');
        if (space == std::string_view::npos) return fail("no space between value and key");
        int value = 0;
        const char* first = entry.data();
        const char* last = entry.data() + space;
        const auto [stop, ec] = std::from_chars(first, last, value);
        // from_chars stops at the first character that is no digit, so "12x" is caught by stop !=
        // last; a number beyond int is caught by ec.
        if (space == 0 || ec != std::errc() || stop != last) return fail("the value is not a 32-bit integer");
        std::string key;
        if (const std::string problem = unescapeKey(entry.substr(space + 1), key); !problem.empty())
            return fail(problem);
        // A key that comes twice keeps its last value.
        contents.values[std::move(key)] = value;
    }
    return contents;
}

PendingProgress::Contents PendingProgress::read() const {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return {};
    if (!fs::is_regular_file(fs::symlink_status(file_, ec))) return {{}, "it is not a regular file"};
    // On failure file_size returns the largest possible number, so ec is checked too, or a failed
    // query would be reported as a file too large.
    if (fs::file_size(file_, ec) > largestFile && !ec)
        return {{}, "it is larger than " + std::to_string(largestFile >> 20) + " MB"};
    std::ifstream in(file_, std::ios::binary);
    if (!in) return {{}, std::string("it cannot be read: ") + std::strerror(errno)};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {{}, "it cannot be read"};
    return decode(text);
}

bool PendingProgress::write(const std::map<std::string, int>& values, std::string& error) const {
    // The process number keeps two running processes from writing into the same partial file. It
    // lies in the same folder, as a rename cannot cross file systems.
    const fs::path partial = file_.string() + "." + std::to_string(::getpid()) + ".part";
    const auto fail = [&](const std::string& what) {
        // The message is built first, since removing the partial file may change errno.
        error = what + ": " + std::strerror(errno);
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    };
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and gives the cause.
    fs::create_directories(file_.parent_path(), ec);
    OpenFile out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.fd() < 0) return fail(partial.string() + " cannot be made");
    // Synced before the rename, so that after a crash the name holds the old
    // file or the whole new one.
    if (!writeAll(out.fd(), encode(values)) || ::fsync(out.fd()) != 0 || !out.close())
        return fail(partial.string() + " cannot be written");
    if (std::rename(partial.c_str(), file_.c_str()) != 0) return fail(file_.string() + " cannot be replaced");
    OpenFile folder(::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd() >= 0) ::fsync(folder.fd()); // the rename itself; a folder that cannot sync still has it
    return true;
}

bool PendingProgress::remove(std::string& error) const {
    std::error_code ec;
    fs::remove(file_, ec);
    // Removing a file that is not there sets no error and so counts as success.
    if (!ec) return true;
    error = file_.string() + " cannot be removed: " + ec.message();
    return false;
}

} // namespace pap
