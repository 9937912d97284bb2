#include "scene/JsonFile.h"

#include "scene/SceneError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace pap {

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw SceneError(file, "", "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file, "", std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SceneError(file, "", "cannot be read to its end");
    return std::move(text).str();
}

// "line 3, column 14" of a byte offset (1-based, as the parser counts).
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words, without its prefix and its position, which we give.
std::string syntaxProblem(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const auto column = what.find("column ");
    if (column != std::string::npos) {
        const auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Follows the parser's events to know the JSON place of each key, and refuses a
// key written twice in one object.
class DuplicateKeyGuard {
  public:
    explicit DuplicateKeyGuard(const std::filesystem::path& file) : file_(file) {}

    bool operator()(int, nlohmann::ordered_json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::ordered_json::parse_event_t;
        switch (event) {
        case Event::object_start:
            elementStarts();
            open_.push_back({true, {}, {}, -1});
            break;
        case Event::array_start:
            elementStarts();
            open_.push_back({false, {}, {}, -1});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!open_.empty()) open_.pop_back();
            break;
        case Event::key: {
            auto& top = open_.back();
            const std::string key = parsed.get<std::string>();
            if (!top.keys.insert(key).second)
                throw SceneError(file_, jsonPlace(placeOfTop(), key),
                                 "the key \"" + key + "\" is written twice");
            top.key = key;
            break;
        }
        case Event::value:
            elementStarts();
            break;
        }
        return true;
    }

  private:
    struct Open {
        bool isObject;
        std::set<std::string> keys;
        std::string key;
        long index;
    };

    void elementStarts() {
        if (!open_.empty() && !open_.back().isObject) ++open_.back().index;
    }

    // The place of the innermost open container.
    std::string placeOfTop() const {
        std::string place;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const Open& o = open_[i];
            place =
                o.isObject ? jsonPlace(place, o.key) : jsonPlace(place, static_cast<std::size_t>(o.index));
        }
        return place;
    }

    const std::filesystem::path& file_;
    std::vector<Open> open_;
};

} // namespace

std::string jsonPlace(const std::string& parent, const std::string& key) {
    std::string escaped;
    escaped.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return parent + "/" + escaped;
}

std::string jsonPlace(const std::string& parent, std::size_t index) {
    return parent + "/" + std::to_string(index);
}

Json readJsonFile(const std::filesystem::path& file) {
    const std::string text = readAll(file);
    try {
        return Json::parse(text, DuplicateKeyGuard(file));
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(file, lineAndColumn(text, e.byte), syntaxProblem(e));
    }
}

} // namespace pap
