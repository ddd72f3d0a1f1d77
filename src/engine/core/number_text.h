#pragma once
#include <string_view>

namespace engine {

/// Reads a whole word of text as a finite decimal number. False for an empty word, stray
/// characters, "nan", "inf" and a number past double range, so what comes out can be used as a
/// time, a step or an input without a check for infinities at every use.
bool parse_finite_number(std::string_view text, double& out);

} // namespace engine
