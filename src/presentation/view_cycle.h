#pragma once

namespace presentation {

/// The view after `i`: 0, 1, 2, 0, ... whatever the length of the list.
inline int next_view(int i) { return i + 1 > 2 ? 0 : i + 1; }

} // namespace presentation
