#include "scene/JsonFile.h"

#include "scene/SceneError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace pap {

std::string readFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw SceneError(file, "", "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file, "", std::string("cannot be read: ") + std::strerror(errno));
    // Read in one piece, of the size the file has; a file that grows meanwhile is read to its end.
    std::string text;
    if (const auto size = std::filesystem::file_size(file, ec); !ec) text.resize(size);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.bad() && in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += std::move(rest).str();
    }
    if (in.bad()) throw SceneError(file, "", "cannot be read to its end");
    return text;
}

namespace {

// "line 3, column 14" of a byte's index in the text.
std::string lineAndColumn(const std::string& text, std::size_t index) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(index, text.size());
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
std::string syntaxProblem(const std::exception& e) {
    const std::string what = e.what();
    const auto column = what.find("column ");
    if (column != std::string::npos) {
        const auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Builds the document as the library's own builder does, and refuses a key
// written twice in one object with its JSON place. The places are read off the
// document being built (each open container's last member), only for a fault.
class CheckingBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    CheckingBuilder(Json& root, const std::filesystem::path& file, const std::string& text)
        : root_(root), file_(file), text_(text) {}

    bool null() { return add(nullptr), true; }
    bool boolean(bool v) { return add(v), true; }
    bool number_integer(number_integer_t v) { return add(v), true; }
    bool number_unsigned(number_unsigned_t v) { return add(v), true; }
    bool number_float(number_float_t v, const string_t&) { return add(v), true; }
    // The lexer's buffers are its own to clear: the texts are moved, not copied.
    bool string(string_t& v) { return add(std::move(v)), true; }
    bool binary(binary_t& v) { return add(std::move(v)), true; }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool key(string_t& k) {
        auto& members = open_.back()->get_ref<Json::object_t&>();
        for (const auto& member : members)
            if (member.first == k)
                throw SceneError(file_, jsonPlace(placeOfTop(), k), "the key \"" + k + "\" is written twice");
        members.emplace_back(std::move(k), nullptr);
        member_ = &members.back().second;
        return true;
    }
    bool end_object() { return open_.pop_back(), true; }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return open_.pop_back(), true; }
    // A syntax error is placed where its token begins, and names the token. A
    // token the lexer could not read ends where it stopped.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        std::string problem = syntaxProblem(e);
        std::string shown = token;
        std::size_t start = position >= token.size() ? position - token.size() : 0;
        if (const auto lastRead = problem.find("; last read: "); lastRead != std::string::npos) {
            problem.erase(lastRead);
            const auto space = token.find_last_of(" \t\r\n");
            shown = space == std::string::npos ? token : token.substr(space + 1);
            start = position > shown.size() ? position - shown.size() : 0;
        }
        if (problem.find("end of input") != std::string::npos) {
            shown.clear(); // the file ends too soon: the place is its end
            start = text_.size();
        }
        if (!shown.empty()) problem += ", at " + (shown.size() > 24 ? shown.substr(0, 21) + "..." : shown);
        throw SceneError(file_, lineAndColumn(text_, start), problem);
    }

private:
    // Far deeper than any scene needs, and shallow enough for the readers that
    // walk a document by recursion.
    static constexpr std::size_t deepest = 100;

    // Where a value goes: the root, the end of the open array, or the member
    // whose key was just read.
    template <class Value> Json& add(Value&& v) {
        if (open_.empty()) return root_ = Json(std::forward<Value>(v));
        Json& container = *open_.back();
        if (container.is_array())
            return container.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(v));
        return *member_ = Json(std::forward<Value>(v));
    }

    bool open(Json::value_t kind) {
        open_.push_back(&add(kind));
        if (open_.size() > deepest)
            throw SceneError(file_, placeOfTop(),
                             "the file nests deeper than " + std::to_string(deepest) + " levels");
        return true;
    }

    // The place of the innermost open container: each outer one's member being read.
    std::string placeOfTop() const {
        std::string place;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const Json& o = *open_[i];
            place = o.is_object() ? jsonPlace(place, o.get_ref<const Json::object_t&>().back().first)
                                  : jsonPlace(place, o.size() - 1);
        }
        return place;
    }

    Json& root_;
    const std::filesystem::path& file_;
    const std::string& text_;
    std::vector<Json*> open_; // the containers being filled, the outermost first
    Json* member_ = nullptr;  // in the innermost object, the member whose value comes next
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
    const std::string text = readFileBytes(file);
    Json root;
    CheckingBuilder builder(root, file, text);
    Json::sax_parse(text, &builder);
    return root;
}

} // namespace pap
