/*
 * Sets up crash reporting inside check_analytics()'s callback, so only after the dependency check
 * succeeds.
 */
#include "ads/int_inliz.h"

#include "ads/analytics_check.h"

namespace ads {

void int_inliz::start() {
    check_analytics(world(), [](platform::Analytics& sdk) {
        sdk.default_app();
        sdk.crash_reporting().set_report_uncaught_exceptions_as_fatal(true);
    });
}

} // namespace ads
