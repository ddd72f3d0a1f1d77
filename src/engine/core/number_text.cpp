#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

bool parse_finite_number(std::string_view text, double& out) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars reads "nan" and "inf" as numbers; for every use here they are mistakes.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace engine
