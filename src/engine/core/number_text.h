#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Reads a whole word of text as a finite decimal number. False for an empty word, stray
/// characters, "nan", "inf" and a number past double range, so what comes out can be used as a
/// time, a step or an input without a check for infinities at every use.
bool parse_finite_number(std::string_view text, double& out);

/// A number as a message shows it: short, with no trailing zeros ("0.25", "180", "1e+38").
std::string format_number(double v);

} // namespace engine
