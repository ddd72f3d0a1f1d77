#include "engine/scene/json_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3,
// column 5: "; we print our own position, so keep only the part that says what went wrong.
std::string parse_reason(const std::string& what) {
    std::string reason = what;
    if (auto bracket = reason.find("] "); bracket != std::string::npos) reason = reason.substr(bracket + 2);
    if (reason.rfind("parse error", 0) == 0)
        if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    return reason;
}

/// Builds the document like the library's own reader, but keeps the first error and where it
/// stopped rather than throwing it.
struct PositionedReader : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    explicit PositionedReader(nlohmann::json& out) : json_sax_dom_parser(out, false) {}

    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The position counts the characters read, the offending token included; a syntax error
        // points at its last character, a number out of range at its first.
        const size_t consumed = position > 0 ? position - 1 : 0;
        const bool out_of_range = dynamic_cast<const nlohmann::json::out_of_range*>(&e) != nullptr;
        stop = out_of_range && token.size() <= position ? position - token.size() : consumed;
        reason = e.what();
        return json_sax_dom_parser::parse_error(position, token, e);
    }

    size_t stop = 0;
    std::string reason;
};

size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            size_t same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                          std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

bool read_json_file(const std::filesystem::path& file, nlohmann::json& out, std::vector<std::string>& errors) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        errors.push_back(name + ": no such file");
        return false;
    }
    if (std::filesystem::is_directory(file, ec)) {
        errors.push_back(name + ": is a folder, not a file");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(name + ": cannot be read (" + std::strerror(errno) + ")");
        return false;
    }
    // Read straight into a string of the file's size: a scene file runs to megabytes, and a
    // growing stream buffer and its copy would hold it three times over while it loads.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        errors.push_back(name + ": cannot be read (" + ec.message() + ")");
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    // Parsed through a SAX reader of our own so every error the library finds, a number beyond
    // double range included, comes back with its position instead of escaping as an exception.
    nlohmann::json parsed;
    PositionedReader reader(parsed);
    if (!nlohmann::json::sax_parse(text, &reader)) {
        size_t stop = std::min(reader.stop, text.size());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + stop, '\n'));
        size_t line_start = text.rfind('\n', stop == 0 ? 0 : stop - 1);
        size_t column = line_start == std::string::npos || stop == 0 ? stop + 1 : stop - line_start;
        errors.push_back(name + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": malformed JSON: " + parse_reason(reader.reason));
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string outside_content(const std::string& name) {
    const std::filesystem::path p(name);
    const std::filesystem::path normal = p.lexically_normal();
    if (p.has_root_path() || (!normal.empty() && *normal.begin() == ".."))
        return "'" + name + "' is outside the content folder (a file is named from inside it)";
    return {};
}

std::string closest_name(std::string_view name, const std::vector<std::string>& candidates) {
    // A slip of a letter or two, or a change of case; anything further is a different name.
    const size_t allowed = name.size() <= 4 ? 1 : 2;
    std::string best;
    size_t best_distance = allowed + 1;
    for (const std::string& candidate : candidates) {
        size_t d = edit_distance(name, candidate);
        if (d < best_distance) {
            best_distance = d;
            best = candidate;
        }
    }
    return best;
}

std::string did_you_mean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string best = closest_name(name, candidates);
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

void check_keys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                const std::string& prefix, std::vector<std::string>& errors) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::vector<std::string> names(allowed.begin(), allowed.end());
        errors.push_back(prefix + ": unknown key '" + key + "'" + did_you_mean(key, names));
    }
}

} // namespace engine
