#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Reads and parses a content file; on failure appends one "FILE: ..." message (with the line
/// and column of a syntax error) and returns false, leaving `out` untouched.
bool read_json_file(const std::filesystem::path& file, nlohmann::json& out, std::vector<std::string>& errors);

/// Why a file named by content data cannot be read from the content folder, or empty. A name that
/// climbs out of it ("../../etc/passwd") or starts at the root would read any file of the system.
std::string outside_content(const std::string& name);

/// The candidate a misspelt name most likely meant, or empty when none is close enough.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);

/// Appends "PREFIX: unknown key 'K'" for every key of `object` outside `allowed`.
void check_keys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                const std::string& prefix, std::vector<std::string>& errors);

/// " (did you mean 'X'?)" when a candidate is close to `name`, else empty.
std::string did_you_mean(std::string_view name, const std::vector<std::string>& candidates);

} // namespace engine
