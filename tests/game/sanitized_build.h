#pragma once
// OFFROAD_SANITIZED_BUILD is defined in a build under AddressSanitizer, where a game test runs
// about 35 times slower: tables of cases run a slice there and whole in the release build.
#if defined(__SANITIZE_ADDRESS__)
#define OFFROAD_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFFROAD_SANITIZED_BUILD 1
#endif
#endif
