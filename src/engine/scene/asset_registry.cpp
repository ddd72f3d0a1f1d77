#include "engine/scene/asset_registry.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/number_text.h"
#include "engine/reflect/field_traits.h"
#include "engine/reflect/named_enum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/json_file.h"
#include "engine/scene/model_file.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace {

using nlohmann::json;

/// Assets name no objects or other assets, so every lookup comes back empty.
class NoReferences final : public LoadContext {
  public:
    GameObject* resolve_object(std::string_view) override { return nullptr; }
    Object* resolve_asset(const std::type_info&, std::string_view) override { return nullptr; }
    const TypeInfo* find_type(std::string_view) override { return nullptr; }
};

/// Reads the keys of one asset entry, reporting each problem under the asset's name.
class EntryReader {
  public:
    EntryReader(const json& entry, std::string where, const std::filesystem::path& content_dir,
                std::vector<std::string>& errors)
        : entry_(entry), where_(std::move(where)), content_dir_(content_dir), errors_(errors) {}

    /// Reads `key` into `out` when present; a value that does not fit leaves `out` as it was.
    template <class V> bool get(const char* key, V& out) {
        auto it = entry_.find(key);
        if (it == entry_.end()) return false;
        try {
            NoReferences none;
            FieldTraits<V>::read(out, *it, none);
            return true;
        } catch (const std::exception& e) {
            problem(key, e.what());
            return false;
        }
    }
    /// Reads `key` when present and reports it unless `ok` holds for the value read.
    template <class V, class Check> void get_checked(const char* key, V& out, Check ok, const char* rule) {
        V value = out;
        if (!get(key, value)) return;
        if (ok(value))
            out = value;
        else
            problem(key, rule);
    }
    /// Like get for a file name relative to the content folder, which must exist; empty means none.
    void get_file(const char* key, std::string& out, bool required) {
        if (!get(key, out)) {
            if (required && !entry_.contains(key)) errors_.push_back(where_ + ": missing key '" + key + "'");
            return;
        }
        if (out.empty()) {
            if (required) problem(key, "a file name is needed");
            return;
        }
        std::error_code ec;
        if (std::string outside = outside_content(out); !outside.empty())
            problem(key, outside);
        else if (!std::filesystem::is_regular_file(content_dir_ / out, ec))
            problem(key, "no file '" + out + "' in the content folder");
    }
    void problem(const char* key, const std::string& message) {
        errors_.push_back(where_ + " key '" + key + "': " + message);
    }

  private:
    const json& entry_;
    std::string where_;
    const std::filesystem::path& content_dir_;
    std::vector<std::string>& errors_;
};

bool positive(float v) { return v > 0.0f; }
bool not_negative(float v) { return v >= 0.0f; }

/// Reads one section of the file ("materials", "meshes", ...): an object of names, each an
/// entry of `keys` that `fill` reads into the registry's asset of type T under that name.
/// Every entry is registered even when one of its values is wrong (that value keeps its
/// default): the error fails the load anyway, and the scenes checked afterwards then report
/// only their own problems. An asset already registered under the name is updated in place,
/// so handles to it stay good.
template <class T, class Fill>
void read_section(AssetRegistry& registry, const json& data, const std::string& name, const char* key,
                  const char* kind, std::initializer_list<std::string_view> keys, Fill fill,
                  std::vector<std::string>& errors) {
    auto it = data.find(key);
    if (it == data.end()) return;
    if (!it->is_object()) {
        errors.push_back(name + ": key '" + key + "': expected an object of names, got " + json_type_name(*it));
        return;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string where = name + ": " + kind + " '" + entry.key() + "'";
        if (entry.key().empty()) {
            errors.push_back(name + ": " + kind + " '': an asset needs a name");
            continue;
        }
        if (!entry->is_object()) {
            errors.push_back(where + ": expected an object, got " + json_type_name(*entry));
            continue;
        }
        check_keys(*entry, keys, where, errors);
        EntryReader reader(*entry, where, registry.content_dir(), errors);
        T* asset = registry.find<T>(entry.key());
        if (!asset) asset = &registry.add<T>(entry.key());
        fill(*asset, reader);
    }
}

/// The keys of a "materials" entry.
void read_material(Material& m, EntryReader& r) {
    r.get("shader", m.shader);
    r.get("color", m.color);
    r.get_file("texture", m.texture, false);
    r.get_file("blend_texture", m.blend_texture, false);
    r.get("blend", m.blend);
    r.get_checked("blend_scale", m.blend_scale, positive, "the blend scale must be above 0");
    const auto not_negative = [](float v) { return v >= 0.0f; };
    r.get_checked("gloss", m.gloss, not_negative, "the gloss cannot be negative");
    r.get_checked("sheen", m.sheen, not_negative, "the sheen cannot be negative");
}

/// The keys that shape a "meshes" entry: its primitive and the sizes, samples and points it is built from.
void read_mesh_shape(Mesh& m, EntryReader& r) {
    r.get("primitive", m.primitive);
    r.get_checked(
        "size", m.size, [](const glm::vec3& s) { return s.x >= 0 && s.y >= 0 && s.z >= 0; },
        "sizes cannot be negative");
    r.get_checked("radius", m.radius, positive, "the radius must be above 0");
    r.get_checked("height", m.height, positive, "the height must be above 0");
    r.get("uv_scale", m.uv_scale);
    r.get_checked(
        "heights", m.heights,
        [](const List<float>& h) {
            return std::all_of(h.begin(), h.end(), [](float v) { return v >= 0.0f && v <= 1.0f; });
        },
        "heights run from 0 to 1 (the size's y scales them)");
    r.get("heightfield_columns", m.heightfield_columns);
    r.get("waypoints", m.waypoints);
    r.get_checked("width", m.width, positive, "the width must be above 0");
    // A grid that does not divide into whole rows would draw a different ground from the
    // one the collider built on the same samples stands on.
    if (m.primitive == MeshPrimitive::terrain && !m.heights.empty()) {
        const int columns = m.heightfield_columns;
        if (columns < 2 || m.heights.size() % columns != 0 || m.heights.size() / columns < 2)
            r.problem("heightfield_columns",
                      "the heights must make whole rows of at least 2 columns, and at least 2 rows");
    }
    if (m.primitive == MeshPrimitive::road && m.waypoints.size() < 2)
        r.problem("waypoints", "a road needs at least 2 waypoints");
}

/// The keys of a "meshes" entry that read a model file, and the geometry read from it.
void read_mesh_model(Mesh& m, EntryReader& r, const std::filesystem::path& content_dir) {
    r.get("part", m.part);
    r.get("far_part", m.far_part);
    m.geometry = {};
    m.far_geometry = {};
    if (m.primitive != MeshPrimitive::model) return;
    r.get_file("file", m.file, true);
    std::string problem;
    std::error_code ec;
    if (!m.file.empty() && std::filesystem::is_regular_file(content_dir / m.file, ec) &&
        !read_model_file(content_dir / m.file, m.part, m.geometry, problem))
        r.problem("file", problem);
    else if (!m.far_part.empty() && !m.geometry.positions.empty() &&
             !read_model_file(content_dir / m.file, m.far_part, m.far_geometry, problem))
        r.problem("far_part", problem);
}

/// The keys of a "clips" entry.
void read_clip(AudioClip& c, EntryReader& r) {
    r.get_file("file", c.file, true);
    r.get_checked("length", c.length, not_negative, "the length cannot be negative");
}

/// The keys of a "sprites" entry.
void read_sprite(Sprite& s, EntryReader& r) {
    r.get_file("texture", s.texture, false);
    r.get_checked(
        "rect", s.rect, [](const Rect& rect) { return rect.width >= 0 && rect.height >= 0; },
        "width and height cannot be negative");
    r.get_checked(
        "border", s.border, [](const glm::vec4& b) { return glm::all(glm::greaterThanEqual(b, glm::vec4(0))); },
        "borders cannot be negative");
    r.get_checked("pixels_per_unit", s.pixels_per_unit, positive, "pixels per unit must be above 0");
    // Corners that overlap would be drawn over each other and the middle turned inside out. An
    // empty rect is the whole texture, whose size only the renderer reads.
    const bool has_rect = s.rect.width > 0 && s.rect.height > 0;
    if (has_rect && (s.border.x + s.border.z > s.rect.width || s.border.y + s.border.w > s.rect.height))
        r.problem("border", "the borders (left " + format_number(s.border.x) + " + right " +
                                format_number(s.border.z) + ", bottom " + format_number(s.border.y) + " + top " +
                                format_number(s.border.w) + ") are larger than the rect (" +
                                format_number(s.rect.width) + " by " + format_number(s.rect.height) + ")");
}

/// The keys of a "fonts" entry.
void read_font(Font& f, EntryReader& r) { r.get_file("file", f.file, true); }

/// The file names listed under "include"; none (and a message) when the value is no list of texts.
std::vector<std::string> included_files(const json& data, const std::string& name,
                                        std::vector<std::string>& errors) {
    auto it = data.find("include");
    if (it == data.end()) return {};
    try {
        NoReferences none;
        List<std::string> list;
        FieldTraits<List<std::string>>::read(list, *it, none);
        return list.items();
    } catch (const std::exception& e) {
        errors.push_back(name + ": key 'include': " + e.what());
        return {};
    }
}

} // namespace

bool AssetRegistry::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    const size_t errors_before = errors.size();
    content_dir_ = file.parent_path();
    json data;
    if (!read_json_file(file, data, errors)) return false;
    const std::string name = file.string();
    if (!data.is_object()) {
        errors.push_back(name + ": expected an object at the top, got " + json_type_name(data));
        return false;
    }
    check_keys(data, {"include", "materials", "meshes", "clips", "sprites", "fonts"}, name, errors);

    read_section<Material>(
        *this, data, name, "materials", "material",
        {"shader", "color", "texture", "blend_texture", "blend", "blend_scale", "gloss", "sheen"}, read_material,
        errors);
    read_section<Mesh>(
        *this, data, name, "meshes", "mesh",
        {"primitive", "size", "radius", "height", "uv_scale", "heights", "heightfield_columns", "waypoints",
         "width", "file", "part", "far_part"},
        [this](Mesh& m, EntryReader& r) {
            read_mesh_shape(m, r);
            read_mesh_model(m, r, content_dir_);
        },
        errors);
    read_section<AudioClip>(*this, data, name, "clips", "clip", {"file", "length"}, read_clip, errors);
    read_section<Sprite>(*this, data, name, "sprites", "sprite", {"texture", "rect", "border", "pixels_per_unit"},
                         read_sprite, errors);
    read_section<Font>(*this, data, name, "fonts", "font", {"file"}, read_font, errors);
    // Files a generator writes (the mission levels' terrain and roads) sit beside the hand-written
    // one, so regenerating them never touches it.
    load_includes(included_files(data, name, errors), name, errors);
    return errors.size() == errors_before;
}

void AssetRegistry::load_includes(const std::vector<std::string>& files, const std::string& name,
                                  std::vector<std::string>& errors) {
    const std::filesystem::path dir = content_dir_;
    for (const std::string& f : files) {
        std::error_code ec;
        if (std::string outside = outside_content(f); !outside.empty()) {
            errors.push_back(name + ": key 'include': " + outside);
            continue;
        }
        if (f.empty() || !std::filesystem::is_regular_file(dir / f, ec)) {
            errors.push_back(name + ": key 'include': no file '" + f + "' in the content folder");
            continue;
        }
        if (include_depth_ >= 4) {
            errors.push_back(name + ": key 'include': files include each other more than 4 deep");
            break;
        }
        ++include_depth_;
        load(dir / f, errors);
        --include_depth_;
        content_dir_ = dir;
    }
}

Asset* AssetRegistry::find(const std::type_info& type, std::string_view name) const {
    auto it = assets_.find(std::pair<std::type_index, std::string>(std::type_index(type), std::string(name)));
    return it == assets_.end() ? nullptr : it->second.get();
}

} // namespace engine
