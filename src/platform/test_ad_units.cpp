/*
 * Compares the whole id, case included, with the six test units; sharing their publisher prefix is
 * not enough.
 */
#include "platform/test_ad_units.h"

namespace platform {

bool is_test_ad_unit(std::string_view unit_id) {
    using namespace test_ad_units;
    for (const char* id : {banner, interstitial, rewarded_interstitial, rewarded, app_open, app_open_fallback})
        if (unit_id == id) return true;
    return false;
}

} // namespace platform
