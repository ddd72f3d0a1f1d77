#pragma once

namespace ads {

/// Declared elsewhere; only named here.
class AdsManager;

/// The ad service a panel trigger talks to, or nullptr. A player always meets one (the start-up
/// scene makes it); a scene started directly for development or testing has none, and its panels
/// then simply bring no ads.
AdsManager* panel_ad_service();

} // namespace ads
