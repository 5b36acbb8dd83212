#!/usr/bin/env python3
"""Writes the game's short sound effects as 16-bit mono WAV files (22050 Hz) next to this script.

Deterministic: the same script gives the same bytes (the noise comes from a fixed-seed generator).
The WAV files are committed; run this only to change a sound:  python3 content/sounds/generate_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 * 32767 / peak
    with wave.open(os.path.join(HERE, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * scale))) for s in samples))


def envelope(i, n, attack=0.01, release=0.6):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = (1.0 - i / n) ** (1.0 / release) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, harmonics=(1.0, 0.3), attack=0.005, release=0.5):
    n = int(RATE * seconds)
    return [envelope(i, n, attack, release) *
            sum(h * math.sin(2 * math.pi * freq * (k + 1) * i / RATE) for k, h in enumerate(harmonics))
            for i in range(n)]


def mix(*tracks):
    n = max(len(t) + o for t, o in tracks)
    out = [0.0] * n
    for t, offset in tracks:
        for i, s in enumerate(t):
            out[offset + i] += s
    return out


def swipe():
    # A short whoosh: noise through a one-pole low-pass whose cut-off sweeps up and back down.
    rng = random.Random(7)
    n = int(RATE * 0.18)
    out, y = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        cut = 0.05 + 0.35 * math.sin(math.pi * i / n)
        y += cut * (x - y)
        out.append(y * envelope(i, n, 0.02, 0.8))
    return out


def gift():
    # A rising two-note chime.
    return mix((tone(660, 0.16), 0), (tone(990, 0.3), int(RATE * 0.09)))


def confetti():
    # A popping burst followed by a few bright sparkles.
    rng = random.Random(11)
    n = int(RATE * 0.12)
    pop = [rng.uniform(-1, 1) * envelope(i, n, 0.001, 0.3) for i in range(n)]
    tracks = [(pop, 0)]
    for k, freq in enumerate((1568, 2093, 1760, 2349, 1976)):
        tracks.append(([0.35 * s for s in tone(freq, 0.12, (1.0,), 0.002, 0.4)], int(RATE * (0.05 + 0.06 * k))))
    return mix(*tracks)


def coins():
    # Two quick metallic dings.
    ding = lambda f: tone(f, 0.14, (1.0, 0.5, 0.25), 0.002, 0.35)
    return mix((ding(1318), 0), (ding(1760), int(RATE * 0.08)))


if __name__ == "__main__":
    write("swipe.wav", swipe())
    write("gift.wav", gift())
    write("confetti.wav", confetti())
    write("coins.wav", coins())
