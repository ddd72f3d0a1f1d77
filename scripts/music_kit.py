"""The arranger behind the game's music: a theme is a key, a tempo, a set of instruments and a form
of sections (intro, A, B, bridge, ...), each with its chords, bass figure, melody phrase and drum
pattern. `render(theme)` plays the whole form once into a loop whose last notes ring on into its
start, so it repeats without a seam, and whose length fills whole ADPCM blocks.
"""
import math
import random

import sound_kit as kit
from sound_kit import osc, envelope, mul, scaled, mix_into

RATE = 22050

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    # The desert's scale: a minor second and a major third over the root.
    "hijaz": [0, 1, 4, 5, 7, 8, 10],
}


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def degree(key, scale, d):
    """The MIDI note of scale degree `d` (0 the root; 7 the octave; negative below)."""
    steps = MODES[scale]
    octave, step = divmod(d, len(steps))
    return key + 12 * octave + steps[step]


# ---------------------------------------------------------------------------------------------
# Instruments: each turns (MIDI note, seconds, velocity) into samples. Notes repeat a great deal,
# so each distinct one is synthesised once.

_TABLES = {
    "warm": kit.wavetable([(1, 1.0), (2, 0.35), (3, 0.15), (4, 0.06)]),
    "reed": kit.wavetable([(1, 1.0), (3, 0.55), (5, 0.3), (7, 0.16), (9, 0.08)]),
    "horn": kit.wavetable([(1, 1.0), (2, 0.6), (3, 0.4), (4, 0.22), (5, 0.12), (6, 0.06)]),
    "bright": kit.wavetable([(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.1)]),
    "bass": kit.wavetable([(1, 1.0), (2, 0.45), (3, 0.18)]),
    "sine": kit.SINE,
}
_cache = {}


def _note(kind, midi, seconds, vel):
    key = (kind, midi, round(seconds, 3), round(vel, 2))
    if key not in _cache:
        _cache[key] = scaled(INSTRUMENTS[kind](midi, seconds), vel)
    return _cache[key]


def _pad(midi, seconds):
    n = int(seconds * RATE)
    f = freq(midi)
    a = osc(_TABLES["warm"], f * 0.997, n, RATE)
    b = osc(_TABLES["warm"], f * 1.003, n, RATE, 0.3)
    return mul(list(map(lambda x, y: 0.5 * (x + y), a, b)), envelope(n, RATE, 0.35, 0.15, 0.5))


def _organ(midi, seconds):
    n = int(seconds * RATE)
    return mul(osc(_TABLES["reed"], freq(midi), n, RATE), envelope(n, RATE, 0.08, 0.1, 0.3))


def _bass(midi, seconds):
    n = int(seconds * RATE)
    return mul(osc(_TABLES["bass"], freq(midi), n, RATE), envelope(n, RATE, 0.008, 2.2, 0.05))


def _pluck(midi, seconds):
    n = int(seconds * RATE)
    f = freq(midi)
    bright = mul(osc(_TABLES["bright"], f, n, RATE), envelope(n, RATE, 0.004, 9.0, 0.05))
    body = mul(osc(kit.SINE, f, n, RATE), envelope(n, RATE, 0.004, 3.0, 0.08))
    return list(map(lambda x, y: 0.6 * x + 0.5 * y, bright, body))


def _marimba(midi, seconds):
    n = int(min(seconds, 0.9) * RATE)
    f = freq(midi)
    body = mul(osc(kit.SINE, f, n, RATE), envelope(n, RATE, 0.002, 5.5, 0.03))
    ring = mul(osc(kit.SINE, f * 3.93, n, RATE), envelope(n, RATE, 0.001, 28.0, 0.02))
    return list(map(lambda x, y: x + 0.35 * y, body, ring))


def _bell(midi, seconds):
    n = int(max(seconds, 1.4) * RATE)
    f = freq(midi)
    out = [0.0] * n
    for ratio, amp, decay in [(1.0, 1.0, 2.2), (2.0, 0.4, 3.0), (2.76, 0.3, 4.5), (5.4, 0.12, 7.0)]:
        part = mul(osc(kit.SINE, f * ratio, n, RATE), envelope(n, RATE, 0.002, decay, 0.05))
        out = list(map(lambda x, y, a=amp: x + a * y, out, part))
    return out


def _reed(midi, seconds):
    n = int(seconds * RATE)
    tone = kit.vibrato_osc(_TABLES["reed"], freq(midi), n, RATE, 0.006, 5.5)
    return mul(tone, envelope(n, RATE, 0.05, 0.4, 0.08))


def _horn(midi, seconds):
    n = int(seconds * RATE)
    tone = kit.vibrato_osc(_TABLES["horn"], freq(midi), n, RATE, 0.004, 4.8)
    return mul(kit.lowpass(tone, 2400, RATE), envelope(n, RATE, 0.07, 0.3, 0.1))


def _flute(midi, seconds):
    n = int(seconds * RATE)
    tone = kit.vibrato_osc(_TABLES["warm"], freq(midi), n, RATE, 0.005, 5.0)
    return mul(tone, envelope(n, RATE, 0.06, 0.2, 0.1))


INSTRUMENTS = {"pad": _pad, "organ": _organ, "bass": _bass, "pluck": _pluck, "marimba": _marimba,
               "bell": _bell, "reed": _reed, "horn": _horn, "flute": _flute}


# ---------------------------------------------------------------------------------------------
# Drums: each hit is made once per theme from a seeded noise source.

def drum_kit(seed):
    rng = random.Random(seed)

    def noise(seconds):
        return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]

    def swept(seconds, f0, f1, fall, decay):
        out, phase = [], 0.0
        for i in range(int(seconds * RATE)):
            t = i / RATE
            phase += 2 * math.pi * (f1 + (f0 - f1) * math.exp(-t * fall)) / RATE
            out.append(math.sin(phase) * math.exp(-t * decay))
        return out

    kick = swept(0.35, 140, 45, 30, 9)
    snare_tone = swept(0.2, 240, 180, 20, 20)
    snare_noise = mul(kit.bandpass(noise(0.22), 2500, 0.7, RATE), envelope(int(0.22 * RATE), RATE, 0.001, 18))
    hat_n = int(0.05 * RATE)
    hat = mul(kit.highpass(noise(0.05), 6000, RATE), envelope(hat_n, RATE, 0.001, 70))
    shaker_n = int(0.09 * RATE)
    shaker = mul(kit.highpass(noise(0.09), 4500, RATE), envelope(shaker_n, RATE, 0.03, 30))
    tek_n = int(0.06 * RATE)
    return {
        "kick": kick,
        "snare": [0.6 * a + 1.4 * b for a, b in zip(snare_tone, snare_noise + [0.0] * 10)],
        "hat": scaled(hat, 1.6),
        "shaker": scaled(shaker, 1.5),
        "tom": swept(0.4, 190, 120, 12, 8),
        "lowtom": swept(0.45, 130, 85, 12, 7),
        "dum": swept(0.4, 110, 70, 18, 7),
        "tek": [a + 0.5 * b for a, b in zip(kit.bandpass(noise(0.06), 1800, 2.0, RATE),
                                            swept(0.06, 900, 700, 10, 60))],
        "brush": scaled(mul(kit.bandpass(noise(0.25), 3500, 0.5, RATE), envelope(int(0.25 * RATE), RATE, 0.04, 14)),
                        1.4),
    }


# ---------------------------------------------------------------------------------------------
# Melody: a phrase is a list of (beat, beats long, scale degree); sections draw theirs from the
# theme's own seeded choices, so an A section comes back as the same tune.

RHYTHMS = {
    # Two bars of 4/4 each: (start beat, length in beats).
    "flowing": [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1), (4, 0.5), (4.5, 0.5), (5, 1), (6, 2)],
    "lilting": [(0, 0.75), (0.75, 0.75), (1.5, 0.5), (2, 1.5), (3.5, 0.5), (4, 1), (5, 0.5), (5.5, 0.5), (6, 2)],
    "busy": [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 0.5), (3.5, 0.5), (4, 0.5), (4.5, 0.5),
             (5, 1), (6, 0.5), (6.5, 1.5)],
    "calls": [(0, 0.5), (0.5, 0.5), (1, 1), (3, 0.5), (3.5, 0.5), (4, 0.5), (4.5, 0.5), (5, 2.5)],
    "long": [(0, 2), (2, 2), (4, 3), (7, 1)],
}


def phrase(rng, rhythm, chords, low, high, start):
    """A two-bar line over two chords (scale degrees) with a shape: it climbs to a high point and
    falls back (or dips and rises), chord notes on the strong beats nearest that shape, steps and
    neighbour notes between them, and the last note on the second chord's root or fifth."""
    notes = []
    pattern = RHYTHMS[rhythm]
    count = len(pattern)
    arc = rng.choice([3, 4, 5, 6]) * rng.choice([1, 1, -1])
    peak_at = rng.uniform(0.35, 0.7)
    d = start
    for k, (beat, length) in enumerate(pattern):
        u = k / max(1, count - 1)
        shape = u / peak_at if u < peak_at else (1 - u) / (1 - peak_at)
        target = start + arc * shape
        chord = chords[int(beat // 4) % len(chords)]
        last = k == count - 1
        tones = [chord, chord + 4] if last else [chord, chord + 2, chord + 4]
        if beat % 2 == 0 or last:
            candidates = [t + 7 * o for t in tones for o in range(-2, 3)]
            d = min((c for c in candidates if low <= c <= high), key=lambda c: (abs(c - target), c), default=d)
        else:
            # Between strong beats: a step towards the shape, or a neighbour note above or below.
            toward = 1 if target > d else -1
            d += rng.choice([toward, toward, toward * 2, -toward])
            d = max(low, min(high, d))
        notes.append((beat, length, d))
    return notes


def varied(rng, notes, low, high):
    """The same line with the passing notes of its second half turned: a new answer to the same
    question, its strong beats and its last note kept on the chords."""
    out = []
    for k, (beat, length, d) in enumerate(notes):
        if 4 <= beat and beat % 2 != 0 and k < len(notes) - 1:
            d = max(low, min(high, d + rng.choice([-2, -1, 1, 2])))
        out.append((beat, length, d))
    return out


# ---------------------------------------------------------------------------------------------


def render(theme):
    """The theme's whole form, once, as floats (unnormalised)."""
    bpm, key, scale = theme["bpm"], theme["key"], theme["scale"]
    beats = 4 * sum(s["bars"] for s in theme["form"])
    # Whole ADPCM blocks: the tempo bends by well under a thousandth to fit.
    nominal = beats * 60.0 / bpm * RATE
    total = max(1, round(nominal / kit.ADPCM_BLOCK_SAMPLES)) * kit.ADPCM_BLOCK_SAMPLES
    beat_len = total / beats
    seconds_per_beat = beat_len / RATE
    out = [0.0] * total
    drums = drum_kit(theme["seed"])
    inst = theme["instruments"]
    low, high = theme["range"]
    # Each melody name gets its tune once: a section named "A" plays the same line whenever it comes.
    tunes = {}

    def place(kind, beat, beats_long, midi, vel):
        samples = _note(kind, midi, beats_long * seconds_per_beat, vel)
        mix_into(out, int(round(beat * beat_len)), samples)

    def hit(name, beat, vel):
        mix_into(out, int(round(beat * beat_len)), scaled(drums[name], vel))

    at = 0.0
    for section in theme["form"]:
        prog = section["chords"]
        bars = section["bars"]
        for bar in range(bars):
            chord = prog[bar % len(prog)]
            b0 = at + 4 * bar
            last_bar = bar == bars - 1
            # Chords: the pad holds the triad a bar long, an octave and a half under the tune.
            if section.get("pad", True):
                for t in (0, 2, 4):
                    place(inst["chords"], b0, 4.0, degree(key, scale, chord + t) - 12, section.get("pad_vel", 0.16))
            # Bass.
            figure = BASS_FIGURES[section.get("bass", "roots")]
            for beat, length, offset in figure:
                place("bass", b0 + beat, length, degree(key, scale, chord + offset) - 24, section.get("bass_vel", 0.5))
            # Drums.
            pattern = theme["drums"].get(section.get("drums", "none"), [])
            for name, beats_at, vel in pattern:
                for beat in beats_at:
                    hit(name, b0 + beat, vel)
            if last_bar and section.get("fill"):
                for k, name in enumerate(theme["fill"]):
                    hit(name, b0 + 3 + 0.25 * k, 0.55)
        # The tune: two-bar phrases over the section's chords, a question and its answer in turn.
        # Each is drawn from the tune's own seed, so a section named "A" brings back the same line
        # over the same chords whenever it comes.
        tune = section.get("tune")
        if tune:
            lead = section.get("lead", inst["lead"])
            vel = section.get("lead_vel", 0.3)
            for k in range(0, bars, 2):
                chords = (prog[k % len(prog)], prog[(k + 1) % len(prog)])
                answer = (k // 2) % 2
                key_ = (tune, chords, answer)
                if key_ not in tunes:
                    seeded = random.Random(f"{theme['seed']}/{tune}/{chords}")
                    line = phrase(seeded, section["rhythm"], chords, low, high, section.get("start", 4))
                    tunes[key_] = varied(seeded, line, low, high) if answer else line
                for beat, length, d in tunes[key_]:
                    midi = degree(key, scale, d) + section.get("octave", 0)
                    place(lead, at + 4 * k + beat, length, midi, vel)
                    if section.get("harmony"):
                        place(lead, at + 4 * k + beat, length, degree(key, scale, d - 2) + section.get("octave", 0),
                              0.5 * vel)
        # A counter-line of held notes in the bridge.
        if section.get("counter"):
            for bar in range(bars):
                chord = prog[bar % len(prog)]
                place(inst["counter"], at + 4 * bar, 4.0, degree(key, scale, chord + 4), 0.16)
        at += 4 * bars
    return out


# (beat, beats long, degree above the chord's root).
BASS_FIGURES = {
    "roots": [(0, 2, 0), (2, 2, 0)],
    "held": [(0, 4, 0)],
    "pulse": [(0, 1, 0), (1, 0.5, 0), (1.5, 1, 7), (2.5, 0.5, 0), (3, 1, 4)],
    "drive": [(b * 0.5, 0.5, 7 if b in (3, 7) else 0) for b in range(8)],
    "walk": [(0, 1, 0), (1, 1, 2), (2, 1, 4), (3, 1, 5)],
    "dum": [(0, 1.5, 0), (1.5, 0.5, 0), (2, 2, 4)],
}
