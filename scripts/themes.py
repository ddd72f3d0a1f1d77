"""The scores of the game's five themes, played by music_kit: the menu and one for each place.
A form lists its sections in order; each names its bars, chords (scale degrees, one a bar, in
turn), bass figure, drum pattern (from the theme's own kit) and tune. A tune's name brings the same
line back over the same chords; "fill" ends a section with a drum fill into the next one.
Chords and tunes are scale degrees of the theme's key and scale (0 the root, 7 its octave).
"""

THEMES = {
    # The garage radio: easy, bright and in no hurry.
    "menu_music": {
        "bpm": 96, "key": 60, "scale": "major", "seed": 101, "range": (2, 11),
        "instruments": {"chords": "pad", "lead": "pluck", "counter": "flute"},
        "drums": {
            "soft": [("shaker", [0.5, 1.5, 2.5, 3.5], 0.22)],
            "groove": [("kick", [0, 2.5], 0.6), ("snare", [1, 3], 0.3),
                       ("hat", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.16)],
            "full": [("kick", [0, 1.5, 2, 2.5], 0.62), ("snare", [1, 3], 0.34),
                     ("hat", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.2), ("shaker", [0.25, 1.25, 2.25, 3.25], 0.15)],
        },
        "fill": ["tom", "tom", "lowtom", "lowtom"],
        "form": [
            {"name": "intro", "bars": 2, "chords": [0, 5], "bass": "held", "drums": "soft"},
            {"name": "A", "bars": 8, "chords": [0, 4, 5, 3], "bass": "roots", "drums": "groove", "tune": "A",
             "rhythm": "flowing"},
            {"name": "B", "bars": 8, "chords": [5, 3, 0, 4], "bass": "pulse", "drums": "full", "tune": "B",
             "rhythm": "lilting", "harmony": True, "fill": True},
            {"name": "bridge", "bars": 4, "chords": [1, 4, 2, 5], "bass": "walk", "drums": "soft", "tune": "C",
             "rhythm": "long", "lead": "flute", "lead_vel": 0.22, "counter": True},
            {"name": "A2", "bars": 4, "chords": [0, 4, 5, 3], "bass": "roots", "drums": "full", "tune": "A",
             "rhythm": "flowing", "octave": 12, "lead_vel": 0.24, "fill": True},
            {"name": "outro", "bars": 2, "chords": [3, 4], "bass": "held", "drums": "soft"},
        ],
    },
    # The jungle: marimba over hand drums, dorian, a busy tune that calls and answers.
    "jungle_music": {
        "bpm": 112, "key": 62, "scale": "dorian", "seed": 202, "range": (0, 9),
        "instruments": {"chords": "pad", "lead": "marimba", "counter": "flute"},
        "drums": {
            "drums": [("lowtom", [0, 1.5, 2.75], 0.5), ("tom", [1, 3.5], 0.4),
                      ("shaker", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.2)],
            "full": [("kick", [0, 2], 0.55), ("lowtom", [0.75, 1.5, 2.75], 0.45), ("tom", [1, 3.25, 3.5], 0.4),
                     ("shaker", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.22), ("tek", [0.25, 2.25], 0.3)],
            "sparse": [("shaker", [0, 1, 2, 3], 0.18), ("lowtom", [0], 0.4)],
        },
        "fill": ["tom", "tom", "lowtom", "lowtom"],
        "form": [
            {"name": "intro", "bars": 4, "chords": [0, 0, 3, 0], "bass": "held", "drums": "drums", "pad": False},
            {"name": "A", "bars": 8, "chords": [0, 3, 0, 6], "bass": "pulse", "drums": "drums", "tune": "A",
             "rhythm": "calls", "lead_vel": 0.42},
            {"name": "B", "bars": 8, "chords": [2, 6, 3, 4], "bass": "drive", "drums": "full", "tune": "B",
             "rhythm": "busy", "lead_vel": 0.36, "fill": True},
            {"name": "bridge", "bars": 4, "chords": [6, 3, 6, 4], "bass": "held", "drums": "sparse", "tune": "C",
             "rhythm": "long", "lead": "flute", "lead_vel": 0.2, "counter": True},
            {"name": "A2", "bars": 6, "chords": [0, 3, 0, 6], "bass": "pulse", "drums": "full", "tune": "A",
             "rhythm": "calls", "lead_vel": 0.4, "harmony": True, "fill": True},
        ],
    },
    # The snow: slow bells over a soft pad and brushes, in a minor key.
    "snow_music": {
        "bpm": 84, "key": 57, "scale": "minor", "seed": 303, "range": (4, 13),
        "instruments": {"chords": "pad", "lead": "bell", "counter": "flute"},
        "drums": {
            "brush": [("brush", [1, 3], 0.3), ("hat", [0, 1, 2, 3], 0.1)],
            "full": [("kick", [0, 2.5], 0.45), ("brush", [1, 3], 0.34), ("hat", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.1)],
        },
        "fill": ["brush", "brush", "tom", "lowtom"],
        "form": [
            {"name": "intro", "bars": 2, "chords": [0, 5], "bass": "held", "pad_vel": 0.2},
            {"name": "A", "bars": 8, "chords": [0, 5, 2, 6], "bass": "roots", "drums": "brush", "tune": "A",
             "rhythm": "flowing", "lead_vel": 0.32},
            {"name": "B", "bars": 6, "chords": [3, 0, 5, 4], "bass": "walk", "drums": "full", "tune": "B",
             "rhythm": "lilting", "lead_vel": 0.3, "fill": True},
            {"name": "bridge", "bars": 4, "chords": [5, 6, 2, 4], "bass": "held", "tune": "C", "rhythm": "long",
             "lead": "flute", "lead_vel": 0.22, "counter": True},
            {"name": "A2", "bars": 4, "chords": [0, 5, 2, 6], "bass": "roots", "drums": "full", "tune": "A",
             "rhythm": "flowing", "lead_vel": 0.3, "harmony": True},
        ],
    },
    # The desert: a reed over frame drums in the hijaz scale, a drone under its opening.
    "desert_music": {
        "bpm": 100, "key": 64, "scale": "hijaz", "seed": 404, "range": (-1, 8),
        "instruments": {"chords": "organ", "lead": "reed", "counter": "flute"},
        "drums": {
            "dum": [("dum", [0, 1.5, 2], 0.6), ("tek", [1, 2.5, 3, 3.5], 0.35)],
            "full": [("dum", [0, 1.5, 2], 0.62), ("tek", [0.5, 1, 2.5, 3, 3.5], 0.38),
                     ("shaker", [0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75], 0.16), ("kick", [0], 0.35)],
            "sparse": [("dum", [0], 0.5), ("tek", [2.5], 0.3)],
        },
        "fill": ["tek", "tek", "dum", "dum"],
        "form": [
            {"name": "intro", "bars": 4, "chords": [0], "bass": "held", "drums": "sparse", "pad_vel": 0.12},
            {"name": "A", "bars": 8, "chords": [0, 1, 0, 6], "bass": "dum", "drums": "dum", "tune": "A",
             "rhythm": "lilting", "lead_vel": 0.3, "pad_vel": 0.1},
            {"name": "B", "bars": 8, "chords": [3, 6, 1, 0], "bass": "drive", "drums": "full", "tune": "B",
             "rhythm": "busy", "lead_vel": 0.27, "pad_vel": 0.1, "fill": True},
            {"name": "bridge", "bars": 4, "chords": [5, 1, 3, 0], "bass": "held", "drums": "sparse", "tune": "C",
             "rhythm": "long", "lead": "flute", "lead_vel": 0.22, "counter": True, "pad_vel": 0.1},
            {"name": "A2", "bars": 4, "chords": [0, 1, 0, 6], "bass": "dum", "drums": "full", "tune": "A",
             "rhythm": "lilting", "lead_vel": 0.28, "octave": 12, "pad_vel": 0.1, "fill": True},
        ],
    },
    # The mountain: a horn call over a marching beat, major and wide open.
    "mountain_music": {
        "bpm": 108, "key": 55, "scale": "major", "seed": 505, "range": (2, 11),
        "instruments": {"chords": "pad", "lead": "horn", "counter": "flute"},
        "drums": {
            "march": [("kick", [0, 2], 0.6), ("snare", [1, 3], 0.3), ("hat", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.14)],
            "full": [("kick", [0, 1.5, 2, 3], 0.62), ("snare", [1, 3, 3.75], 0.34),
                     ("hat", [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], 0.17), ("tom", [2.5], 0.3)],
            "soft": [("kick", [0], 0.45), ("hat", [1, 3], 0.1)],
        },
        "fill": ["snare", "tom", "tom", "lowtom"],
        "form": [
            {"name": "intro", "bars": 2, "chords": [0, 4], "bass": "held", "drums": "soft"},
            {"name": "A", "bars": 8, "chords": [0, 3, 0, 4], "bass": "roots", "drums": "march", "tune": "A",
             "rhythm": "calls", "lead_vel": 0.3},
            {"name": "B", "bars": 8, "chords": [5, 2, 3, 4], "bass": "drive", "drums": "full", "tune": "B",
             "rhythm": "flowing", "lead_vel": 0.28, "harmony": True, "fill": True},
            {"name": "bridge", "bars": 4, "chords": [3, 4, 5, 5], "bass": "walk", "drums": "soft", "tune": "C",
             "rhythm": "long", "lead": "flute", "lead_vel": 0.22, "counter": True},
            {"name": "A2", "bars": 6, "chords": [0, 3, 0, 4], "bass": "roots", "drums": "full", "tune": "A",
             "rhythm": "calls", "lead_vel": 0.3, "octave": 12, "fill": True},
        ],
    },
}
