#include "scene/JsonFile.h"

#include "scene/SceneError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace pap {

namespace {

std::string readAll(const std::filesystem::path& file) {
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

// Builds the document as the library's own builder does, and on the way
// follows each key's JSON place, to refuse a key written twice in one object.
class CheckingBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    CheckingBuilder(Json& root, const std::filesystem::path& file, const std::string& text)
        : dom_(root), file_(file), text_(text) {}

    bool null() { return element(), dom_.null(); }
    bool boolean(bool v) { return element(), dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return element(), dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return element(), dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& text) {
        return element(), dom_.number_float(v, text);
    }
    bool string(string_t& v) { return element(), dom_.string(v); }
    bool binary(binary_t& v) { return element(), dom_.binary(v); }

    bool start_object(std::size_t n) {
        element();
        open_.push_back({true, keys_.size(), -1});
        checkDepth();
        return dom_.start_object(n);
    }
    bool key(string_t& k) {
        Open& top = open_.back();
        for (std::size_t i = top.keysBegin; i < keys_.size(); ++i)
            if (keys_[i] == k)
                throw SceneError(file_, jsonPlace(placeOfTop(), k), "the key \"" + k + "\" is written twice");
        keys_.push_back(k);
        return dom_.key(k);
    }
    bool end_object() {
        keys_.resize(open_.back().keysBegin);
        open_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        element();
        open_.push_back({false, keys_.size(), -1});
        checkDepth();
        return dom_.start_array(n);
    }
    bool end_array() {
        open_.pop_back();
        return dom_.end_array();
    }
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
    struct Open {
        bool isObject;
        std::size_t keysBegin; // this object's keys in keys_; its last is the key being read
        long index;
    };

    // Far deeper than any scene needs, and shallow enough for the readers that
    // walk a document by recursion.
    static constexpr std::size_t deepest = 100;

    void checkDepth() const {
        if (open_.size() > deepest)
            throw SceneError(file_, placeOfTop(),
                             "the file nests deeper than " + std::to_string(deepest) + " levels");
    }

    void element() {
        if (!open_.empty() && !open_.back().isObject) ++open_.back().index;
    }

    // The place of the innermost open container.
    std::string placeOfTop() const {
        std::string place;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const Open& o = open_[i];
            place = o.isObject ? jsonPlace(place, keys_[open_[i + 1].keysBegin - 1])
                               : jsonPlace(place, static_cast<std::size_t>(o.index));
        }
        return place;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::filesystem::path& file_;
    const std::string& text_;
    std::vector<Open> open_;
    std::vector<std::string> keys_;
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
    Json root;
    CheckingBuilder builder(root, file, text);
    Json::sax_parse(text, &builder);
    return root;
}

} // namespace pap
