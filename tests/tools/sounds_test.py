#!/usr/bin/env python3
"""The generated sounds read as numbers: every file peaks under full scale with room to mix;
each theme plays over a minute before it repeats, its differently named sections sound apart, and
every loop meets its own start without a jump. The repeat finder is shown to find a short loop
cut several times into a long file, so a quiet pass means something."""
import importlib.machinery
import importlib.util
import sys
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parent.parent.parent / "scripts"
sys.path.insert(0, str(SCRIPTS))
_loader = importlib.machinery.SourceFileLoader("analyse_sounds", str(SCRIPTS / "analyse-sounds"))
_spec = importlib.util.spec_from_loader("analyse_sounds", _loader)
analyse = importlib.util.module_from_spec(_spec)
_loader.exec_module(analyse)

SOUNDS = analyse.SOUNDS
LOOPS = [f"{name}.wav" for name in analyse.THEMES] + [f"{place}_ambience.wav" for place in
                                                      ("jungle", "snow", "desert", "mountain")]
_decoded = {}


def decoded(name):
    if name not in _decoded:
        _decoded[name] = analyse.load(SOUNDS / name)
    return _decoded[name]


class SoundsTest(unittest.TestCase):
    def test_every_file_peaks_at_least_a_decibel_under_full_scale(self):
        files = sorted(SOUNDS.rglob("*.wav"))
        self.assertGreater(len(files), 20)
        for path in files:
            name = str(path.relative_to(SOUNDS))
            with self.subTest(name):
                _, samples, _ = decoded(name)
                self.assertLess(analyse.peak_db(samples), -1.0)
                self.assertGreater(analyse.peak_db(samples), -12.0, "and is not left faint")

    def test_each_theme_plays_a_minute_before_it_repeats_and_its_sections_differ(self):
        for name in analyse.THEMES:
            with self.subTest(name):
                rate, samples, form = decoded(f"{name}.wav")
                self.assertEqual(form, "ima-adpcm")
                self.assertGreaterEqual(len(samples) / rate, 60.0)
                prints = analyse.fingerprints(rate, samples)
                repeat = analyse.first_repeat(prints)
                self.assertTrue(repeat is None or repeat >= 60.0, f"repeats after {repeat} s")
                parts = analyse.sections(name, prints)
                tunes = {s["name"]: s.get("tune") for s in analyse.THEMES[name]["form"]}
                for a, _, pa in parts:
                    for b, _, pb in parts:
                        if a < b and tunes[a] and tunes[b] and tunes[a] != tunes[b]:
                            self.assertGreater(analyse.section_difference(pa, pb), 1.0, f"{a} against {b}")

    def test_the_repeat_finder_finds_a_short_loop_cut_into_a_long_file(self):
        rate, samples, _ = decoded("menu_music.wav")
        bar = samples[int(10 * rate):int(14 * rate)]
        repeat = analyse.first_repeat(analyse.fingerprints(rate, bar * 16))
        self.assertIsNotNone(repeat)
        self.assertAlmostEqual(repeat, 4.0, delta=0.3)

    def test_every_loop_meets_its_start_without_a_jump(self):
        for name in LOOPS:
            with self.subTest(name):
                _, samples, _ = decoded(name)
                steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
                self.assertLessEqual(abs(samples[0] - samples[-1]), steps[int(0.99 * len(steps))])


if __name__ == "__main__":
    unittest.main()
