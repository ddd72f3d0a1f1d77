/*
 * Builds a link's query one pair at a time, so calls can be chained on the result.
 */
#include "menus/store_links.h"

namespace menus {

std::string with_query(std::string_view address, std::string_view key, std::string_view value) {
    std::string out(address);
    // "app" with a=1 becomes "app?a=1"; adding b=2 to that finds the "?" and gives "app?a=1&b=2".
    // Key and value go in exactly as passed, without escaping.
    out += out.find('?') == std::string::npos ? '?' : '&';
    out.append(key).append("=").append(value);
    return out;
}

} // namespace menus
