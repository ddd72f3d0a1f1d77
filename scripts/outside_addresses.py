"""Every address outside the game that its scenes open, in one table: the game's own pages under
one site and the maker's other titles. The menu and free-drive generators take them from here, so
two screens that open "the developer page" open the same one.
"""

# The game's own pages; the main menu's "rateus" adds the application identifier as `id`.
SITE = "https://offroadmissions.example"
STORE_DETAILS = f"{SITE}/store/details"
DEVELOPER_PAGE = f"{SITE}/developer"
PRIVACY_POLICY = f"{SITE}/privacy"
# The maker's other titles, by the name their cross-promotion buttons show.
OTHER_TITLES = {
    "RALLY RIDGE": f"{SITE}/games/rally-ridge",
    "TRUCK TRAILS": f"{SITE}/games/truck-trails",
    "SNOW RUSH": f"{SITE}/games/snow-rush",
    "DUNE DASH": f"{SITE}/games/dune-dash",
}
