#include "engine/scene/model_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

namespace engine {

namespace {

/// The words of one line, without the comment.
std::vector<std::string_view> words_of(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

bool read_float(std::string_view word, float& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

/// A 1-based (or negative, counted from the end) index into a list of `count`, as 0-based; -1
/// when it points outside.
long resolve_index(std::string_view word, size_t count) {
    long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value == 0) return -1;
    const long index = value > 0 ? value - 1 : static_cast<long>(count) + value;
    return index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

/// Splits a face corner (p, p/t, p//n or p/t/n) into its position, uv and normal references;
/// the ones left out are empty.
std::array<std::string_view, 3> corner_refs(std::string_view corner) {
    std::array<std::string_view, 3> refs;
    std::string_view rest = corner;
    for (size_t r = 0; r < refs.size(); ++r) {
        const size_t slash = rest.find('/');
        refs[r] = rest.substr(0, slash);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return refs;
}

/// Reads an OBJ file's lines one at a time into the triangles of the wanted object. Each read
/// returns the problem with its line, or an empty text when the line is good.
class ObjReader {
  public:
    /// Builds the faces of object `part` (all objects when empty) into `out`.
    ObjReader(std::string_view part, ModelGeometry& out) : part_(part), part_seen_(part.empty()), out_(out) {}

    /// Reads the words of one line; smoothing groups, material names and the rest change nothing.
    std::string read_line(const std::vector<std::string_view>& w) {
        const std::string_view kind = w[0];
        if (kind == "v" || kind == "vn" || kind == "vt") return read_vertex(w);
        if (kind == "o" || kind == "g") {
            object_ = w.size() > 1 ? std::string(w[1]) : std::string();
            if (object_ == part_) part_seen_ = true;
        } else if (kind == "f") {
            return read_face(w);
        }
        return {};
    }
    /// Whether the wanted object has been named (always, when every object is wanted).
    bool part_seen() const { return part_seen_; }

  private:
    /// A position, uv or normal line.
    std::string read_vertex(const std::vector<std::string_view>& w) {
        const std::string_view kind = w[0];
        const size_t wanted = kind == "vt" ? 2 : 3;
        if (w.size() < wanted + 1)
            return "'" + std::string(kind) + "' needs " + std::to_string(wanted) + " numbers";
        float value[3] = {0, 0, 0};
        for (size_t k = 0; k < wanted; ++k)
            if (!read_float(w[k + 1], value[k])) return "'" + std::string(w[k + 1]) + "' is not a number";
        if (kind == "v") positions_.emplace_back(value[0], value[1], value[2]);
        if (kind == "vt") uvs_.emplace_back(value[0], value[1]);
        if (kind == "vn") {
            const glm::vec3 n(value[0], value[1], value[2]);
            if (glm::dot(n, n) < 1e-12f) return "a normal cannot be zero";
            normals_.push_back(glm::normalize(n));
        }
        return {};
    }

    /// A face line: every corner must point at lines read before it, even in objects not wanted.
    std::string read_face(const std::vector<std::string_view>& w) {
        if (w.size() < 4) return "a face needs at least 3 corners";
        const bool wanted = part_.empty() || object_ == part_;
        std::vector<uint32_t> face;
        for (size_t k = 1; k < w.size(); ++k) {
            const std::array<std::string_view, 3> refs = corner_refs(w[k]);
            const long p = resolve_index(refs[0], positions_.size());
            const long t = refs[1].empty() ? -1 : resolve_index(refs[1], uvs_.size());
            const long n = refs[2].empty() ? -1 : resolve_index(refs[2], normals_.size());
            if (p < 0 || (!refs[1].empty() && t < 0) || (!refs[2].empty() && n < 0))
                return "corner '" + std::string(w[k]) + "' points at nothing read before it";
            if (wanted) face.push_back(corner(p, t, n));
        }
        if (wanted) add_face(face);
        return {};
    }

    /// The output corner for a (position, uv, normal) triple, added on first use.
    uint32_t corner(long p, long t, long n) {
        auto [it, fresh] = corners_.try_emplace({p, t, n}, static_cast<uint32_t>(out_.positions.size()));
        if (fresh) {
            out_.positions.push_back(positions_[static_cast<size_t>(p)]);
            out_.uvs.push_back(t >= 0 ? uvs_[static_cast<size_t>(t)] : glm::vec2(0.0f));
            // A corner without a normal gets its face's, filled in by add_face.
            out_.normals.push_back(n >= 0 ? normals_[static_cast<size_t>(n)] : glm::vec3(0.0f));
        }
        return it->second;
    }

    /// Fans a face of corners into triangles, giving corners without a normal the face's own.
    void add_face(const std::vector<uint32_t>& face) {
        const glm::vec3 a = out_.positions[face[0]];
        const glm::vec3 flat = glm::cross(out_.positions[face[1]] - a, out_.positions[face[2]] - a);
        for (uint32_t c : face)
            if (out_.normals[c] == glm::vec3(0.0f) && glm::dot(flat, flat) > 1e-20f)
                out_.normals[c] = glm::normalize(flat);
        for (size_t k = 1; k + 1 < face.size(); ++k)
            out_.indices.insert(out_.indices.end(), {face[0], face[k], face[k + 1]});
    }

    /// The wanted object's name; empty for all.
    std::string_view part_;
    /// Whether the wanted object has been named.
    bool part_seen_;
    /// Where the triangles go.
    ModelGeometry& out_;
    /// The lists read so far.
    std::vector<glm::vec3> positions_, normals_;
    /// See positions_.
    std::vector<glm::vec2> uvs_;
    /// One corner per distinct (position, uv, normal) triple; -1 for a missing uv or normal.
    std::map<std::array<long, 3>, uint32_t> corners_;
    /// The object the lines belong to now.
    std::string object_;
};

} // namespace

bool read_model_file(const std::filesystem::path& file, std::string_view part, ModelGeometry& out,
                     std::string& error) {
    out = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    ObjReader reader(part, out);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string_view> w = words_of(line);
        if (w.empty()) continue;
        if (std::string problem = reader.read_line(w); !problem.empty()) {
            error = file.string() + ":" + std::to_string(number) + ": " + problem;
            out = {};
            return false;
        }
    }
    if (!reader.part_seen()) {
        error = file.string() + ": no object '" + std::string(part) + "'";
        out = {};
        return false;
    }
    if (out.indices.empty()) {
        error = file.string() +
                (part.empty() ? std::string(": no faces") : ": object '" + std::string(part) + "' has no faces");
        out = {};
        return false;
    }
    for (glm::vec3& n : out.normals)
        if (n == glm::vec3(0.0f)) n = {0.0f, 1.0f, 0.0f};
    return true;
}

} // namespace engine
