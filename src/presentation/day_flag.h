#pragma once

namespace presentation {

/// The mode screen's class-wide day flag as the scene dressing reads it: true for a day drive,
/// false for night. It lives for the whole run and is false until the mode screen first starts.
bool& main_mode_is_day();

} // namespace presentation
