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

/// The candidate a misspelt name most likely meant, or empty when none is close enough.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);

/// Appends "PREFIX: unknown key 'K'" for every key of `object` outside `allowed`.
void check_keys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                const std::string& prefix, std::vector<std::string>& errors);

/// " (did you mean 'X'?)" when a candidate is close to `name`, else empty.
std::string did_you_mean(std::string_view name, const std::vector<std::string>& candidates);

} // namespace engine
