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

} // namespace

bool read_model_file(const std::filesystem::path& file, std::string_view part, ModelGeometry& out,
                     std::string& error) {
    out = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    // One corner per distinct (position, uv, normal) triple; -1 for a missing uv or normal.
    std::map<std::array<long, 3>, uint32_t> corners;
    std::string object;
    bool part_seen = part.empty();
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = file.string() + ":" + std::to_string(number) + ": " + message;
        out = {};
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string_view> w = words_of(line);
        if (w.empty()) continue;
        const std::string_view kind = w[0];
        if (kind == "v" || kind == "vn" || kind == "vt") {
            const size_t wanted = kind == "vt" ? 2 : 3;
            if (w.size() < wanted + 1) return fail("'" + std::string(kind) + "' needs " + std::to_string(wanted) + " numbers");
            float value[3] = {0, 0, 0};
            for (size_t k = 0; k < wanted; ++k)
                if (!read_float(w[k + 1], value[k])) return fail("'" + std::string(w[k + 1]) + "' is not a number");
            if (kind == "v") positions.emplace_back(value[0], value[1], value[2]);
            if (kind == "vt") uvs.emplace_back(value[0], value[1]);
            if (kind == "vn") {
                const glm::vec3 n(value[0], value[1], value[2]);
                if (glm::dot(n, n) < 1e-12f) return fail("a normal cannot be zero");
                normals.push_back(glm::normalize(n));
            }
        } else if (kind == "o" || kind == "g") {
            object = w.size() > 1 ? std::string(w[1]) : std::string();
            if (object == part) part_seen = true;
        } else if (kind == "f") {
            if (w.size() < 4) return fail("a face needs at least 3 corners");
            const bool wanted = part.empty() || object == part;
            std::vector<uint32_t> face;
            for (size_t k = 1; k < w.size(); ++k) {
                // p, p/t, p//n or p/t/n
                std::string_view refs[3];
                std::string_view rest = w[k];
                for (int r = 0; r < 3; ++r) {
                    const size_t slash = rest.find('/');
                    refs[r] = rest.substr(0, slash);
                    if (slash == std::string_view::npos) break;
                    rest = rest.substr(slash + 1);
                }
                const long p = resolve_index(refs[0], positions.size());
                const long t = refs[1].empty() ? -1 : resolve_index(refs[1], uvs.size());
                const long n = refs[2].empty() ? -1 : resolve_index(refs[2], normals.size());
                if (p < 0 || (!refs[1].empty() && t < 0) || (!refs[2].empty() && n < 0))
                    return fail("corner '" + std::string(w[k]) + "' points at nothing read before it");
                if (!wanted) continue;
                auto [it, fresh] = corners.try_emplace({p, t, n}, static_cast<uint32_t>(out.positions.size()));
                if (fresh) {
                    out.positions.push_back(positions[static_cast<size_t>(p)]);
                    out.uvs.push_back(t >= 0 ? uvs[static_cast<size_t>(t)] : glm::vec2(0.0f));
                    // A corner without a normal gets its face's, filled in below.
                    out.normals.push_back(n >= 0 ? normals[static_cast<size_t>(n)] : glm::vec3(0.0f));
                }
                face.push_back(it->second);
            }
            if (!wanted) continue;
            const glm::vec3 a = out.positions[face[0]];
            const glm::vec3 flat = glm::cross(out.positions[face[1]] - a, out.positions[face[2]] - a);
            for (uint32_t c : face)
                if (out.normals[c] == glm::vec3(0.0f) && glm::dot(flat, flat) > 1e-20f)
                    out.normals[c] = glm::normalize(flat);
            for (size_t k = 1; k + 1 < face.size(); ++k) out.indices.insert(out.indices.end(), {face[0], face[k], face[k + 1]});
        }
        // Smoothing groups, material names and the rest change nothing here.
    }
    if (!part_seen) {
        error = file.string() + ": no object '" + std::string(part) + "'";
        out = {};
        return false;
    }
    if (out.indices.empty()) {
        error = file.string() + (part.empty() ? std::string(": no faces") : ": object '" + std::string(part) + "' has no faces");
        out = {};
        return false;
    }
    for (glm::vec3& n : out.normals)
        if (n == glm::vec3(0.0f)) n = {0.0f, 1.0f, 0.0f};
    return true;
}

} // namespace engine
