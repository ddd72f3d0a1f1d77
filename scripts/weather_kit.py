"""The weather of each mission place, drawn by the renderer in a box around the camera: light
snowfall in the snow levels, sand blowing low along the ground in the desert, mist lying in the
jungle's valleys; the mountain air is clear. Each level root takes a `Weather` object, so the
weather comes and goes with its level and the mist lies at that level's own valley floor."""
from scene_kit import comp, obj

# Per scene: the sprites in the box, the box (width, height, depth, metres), a sprite's size,
# colour and opacity, its drift (m/s) and the box's middle above the camera. Few and small, so
# the air costs the frame little: a flake or a grain covers a few pixels.
WEATHER = {
    # Big soft flakes falling slowly with a light wind, all round and above the camera.
    "SnowMode": {"kind": "snow", "count": 600, "area": [28, 14, 28], "size": 0.12,
                 "color": [1.0, 1.0, 1.0, 0.9], "drift": [0.5, -1.3, 0.3], "height": 3},
    # Fine pale grains streaking with the wind in a shallow layer over the sand, below the camera.
    "DesertScene": {"kind": "sand", "count": 600, "area": [30, 3, 30], "size": 0.1,
                    "color": [1.0, 0.94, 0.8, 0.6], "drift": [7.0, 0.0, 3.0], "height": -2.8},
    # Broad faint banks lying in layers over the valley floor, drifting slowly.
    "junglemode": {"kind": "mist", "count": 30, "area": [110, 3, 110], "size": 18,
                   "color": [0.92, 0.97, 0.94, 0.45], "drift": [0.5, 0.0, 0.2]},
}
# The mist's banks lie this far above the low ground of their level (the height a tenth of the
# ground lies below: the valley floor the track runs along).
MIST_ABOVE = 1.2
MIST_SHARE = 0.1


def valley_floor(track):
    """The height a share of the level's ground lies below: its valleys' floor."""
    heights = sorted(s * track.top + track.base for s in track.samples)
    return heights[int(len(heights) * MIST_SHARE)]


def weather(scene, track):
    """The Weather object of a level of that scene, or None where the air is clear."""
    fields = dict(WEATHER.get(scene, {}))
    if not fields:
        return None
    if fields["kind"] == "mist":
        fields["height"] = round(valley_floor(track) + MIST_ABOVE, 2)
    return obj("Weather", components=[comp("Weather", **fields)])


def add_weather(scene_data, tracks):
    """Gives each level root of a mission scene its weather."""
    levels = next(o for o in scene_data["objects"] if o["name"] == "Levels")
    for root, track in zip(levels["children"], tracks):
        w = weather(scene_data["name"], track)
        if w:
            root["children"].append(w)
    return scene_data
