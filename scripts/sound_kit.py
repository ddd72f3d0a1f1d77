"""What the sound generator and its analysis share: wavetable oscillators, envelopes, filters and
the two WAV forms the game's sounds take (16-bit PCM for short clips, 4-bit IMA ADPCM for the long
music and ambience loops, a quarter of the size, which SDL decodes on load). Standard library only.
"""
import io
import math
import operator
import struct
import wave

TABLE_BITS = 12
TABLE = 1 << TABLE_BITS
MASK = TABLE - 1

# 4-bit IMA ADPCM: a mono block holds a 4-byte header (the first sample and the step index) and
# 1016 more samples in 508 bytes.
ADPCM_BLOCK = 512
ADPCM_BLOCK_SAMPLES = (ADPCM_BLOCK - 4) * 2 + 1
_STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
          88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598,
          658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
          3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
          16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
_INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]


def wavetable(harmonics):
    """One cycle of a sum of harmonics [(number, amplitude), ...], peak 1."""
    table = [sum(a * math.sin(2 * math.pi * h * i / TABLE) for h, a in harmonics) for i in range(TABLE)]
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


SINE = wavetable([(1, 1.0)])


def osc(table, freq, n, rate, phase=0.0):
    """`n` samples of `table` played at `freq` Hz."""
    step = freq * TABLE / rate
    start = phase * TABLE
    return [table[int(start + i * step) & MASK] for i in range(n)]


def vibrato_osc(table, freq, n, rate, depth, speed):
    """The same with the pitch wavering by `depth` (a share of the frequency) `speed` times a second."""
    step = freq * TABLE / rate
    wobble = depth * freq * TABLE / (2 * math.pi * speed)
    vstep = speed * TABLE / rate
    return [table[int(i * step + wobble * SINE[int(i * vstep) & MASK]) & MASK] for i in range(n)]


def envelope(n, rate, attack, decay=0.0, release=0.0):
    """A linear attack over `attack` s, an exponential fall of `decay` per second, and a linear
    release over the last `release` s."""
    a = max(1, int(attack * rate))
    r = int(release * rate)
    k = math.exp(-decay / rate)
    out = []
    level = 1.0
    for i in range(n):
        v = level * (i / a if i < a else 1.0)
        if r and i > n - r:
            v *= (n - i) / r
        out.append(v)
        level *= k
    return out


def mul(a, b):
    return list(map(operator.mul, a, b))


def scaled(a, gain):
    return [v * gain for v in a]


def mix_into(out, start, samples, wrap=True):
    """Adds `samples` into `out` from `start`; past the end it wraps to the beginning (a loop's
    tail rings on into its start) or is dropped."""
    total = len(out)
    start %= total
    pos = 0
    while pos < len(samples):
        end = min(len(samples), pos + total - start)
        out[start:start + end - pos] = map(operator.add, out[start:start + end - pos], samples[pos:end])
        if not wrap:
            return
        pos = end
        start = 0


def lowpass(samples, cutoff, rate):
    """A one-pole low-pass at `cutoff` Hz."""
    a = math.exp(-2 * math.pi * cutoff / rate)
    b = 1 - a
    y = 0.0
    out = []
    append = out.append
    for s in samples:
        y = b * s + a * y
        append(y)
    return out


def highpass(samples, cutoff, rate):
    return list(map(operator.sub, samples, lowpass(samples, cutoff, rate)))


def bandpass(samples, centres, q, rate):
    """A resonant band-pass whose centre follows `centres` (one frequency a sample, or a number)."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    fixed = not isinstance(centres, list)
    coeffs = None
    for i, x in enumerate(samples):
        if coeffs is None or (not fixed and i % 32 == 0):
            f = centres if fixed else centres[i]
            w = 2 * math.pi * f / rate
            alpha = math.sin(w) / (2 * q)
            a0 = 1 + alpha
            coeffs = (alpha / a0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)
        b0, b2, a1, a2 = coeffs
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def seamless(out, fade):
    """Blends the last `fade` samples into the first ones and drops them, so a noisy loop has no
    seam: the sample after the end is the one that began it."""
    n = len(out) - fade
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + out[n + i] * (1 - w)
    return out[:n]


def normalised(samples, peak):
    top = max(1e-9, max(map(abs, samples)))
    return [s * peak / top for s in samples]


def pcm_bytes(samples, rate):
    """16-bit mono PCM WAV of samples already within full scale."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack(f"<{len(samples)}h", *(int(round(s * 32767)) for s in samples)))
    return buf.getvalue()


def _adpcm_step(pred, index, code):
    """The prediction and step index after one 4-bit code, as a decoder reads it."""
    step = _STEPS[index]
    delta = step >> 3
    if code & 4:
        delta += step
    if code & 2:
        delta += step >> 1
    if code & 1:
        delta += step >> 2
    pred = pred - delta if code & 8 else pred + delta
    pred = -32768 if pred < -32768 else 32767 if pred > 32767 else pred
    index += _INDEX_SHIFT[code & 7]
    return pred, 0 if index < 0 else 88 if index > 88 else index


def adpcm_bytes(samples, rate):
    """4-bit IMA ADPCM mono WAV of samples within full scale; their count must fill whole blocks
    (a multiple of ADPCM_BLOCK_SAMPLES), so a loop plays every sample and no padding."""
    if len(samples) % ADPCM_BLOCK_SAMPLES:
        raise ValueError(f"{len(samples)} samples do not fill whole ADPCM blocks")
    ints = [max(-32768, min(32767, int(round(s * 32767)))) for s in samples]
    data = bytearray()
    steps = _STEPS
    index = 0
    for b in range(0, len(ints), ADPCM_BLOCK_SAMPLES):
        block = ints[b:b + ADPCM_BLOCK_SAMPLES]
        pred = block[0]
        data += struct.pack("<hBB", pred, index, 0)
        nibbles = []
        for s in block[1:]:
            step = steps[index]
            diff = s - pred
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
                if diff >= part:
                    code |= bit
                    diff -= part
            # The encoder follows the decoder's own prediction, so the two never drift apart.
            pred, index = _adpcm_step(pred, index, code)
            nibbles.append(code)
        data += bytes(nibbles[i] | (nibbles[i + 1] << 4) for i in range(0, len(nibbles), 2))
    blocks = len(ints) // ADPCM_BLOCK_SAMPLES
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * ADPCM_BLOCK // ADPCM_BLOCK_SAMPLES, ADPCM_BLOCK, 4, 2,
                      ADPCM_BLOCK_SAMPLES)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<II", 4, blocks * ADPCM_BLOCK_SAMPLES)
    body += b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def _decode_adpcm(data, block_align):
    out = []
    for b in range(0, len(data) - 3, block_align):
        block = data[b:b + block_align]
        pred, index = struct.unpack("<hB", block[:3])
        out.append(pred)
        for byte in block[4:]:
            for code in (byte & 15, byte >> 4):
                pred, index = _adpcm_step(pred, index, code)
                out.append(pred)
    return out


def read_wav(data):
    """(rate, samples as floats, full scale 1, format name) of a mono or stereo WAV in either form;
    a stereo file's samples are its channels' mean."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    pos, fmt, payload = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[pos + 8:pos + 24])
        elif tag == b"data":
            payload = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    kind, channels, rate, _, align, bits = fmt
    if kind == 0x11:
        ints = _decode_adpcm(payload, align)
        return rate, [v / 32768 for v in ints], "ima-adpcm"
    if kind == 1 and bits == 16:
        ints = struct.unpack(f"<{len(payload) // 2}h", payload)
        full = 32768
    elif kind == 1 and bits == 8:
        ints = [v - 128 for v in payload]
        full = 128
    else:
        raise ValueError(f"WAV format {kind} with {bits} bits is not read here")
    if channels > 1:
        ints = [sum(ints[i:i + channels]) / channels for i in range(0, len(ints), channels)]
    return rate, [v / full for v in ints], f"pcm{bits}"
