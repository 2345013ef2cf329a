#!/usr/bin/env python3
"""Writes the game's short sound effects as WAV files into this folder.

The sounds are synthesised (decaying tones and shaped noise from a fixed
seed), so running this again gives the same bytes. Run: python3 generate.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rate, samples, sample_width=2):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak
    if sample_width == 2:
        frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    else:
        frames = bytes(int(round(128 + s * scale * 127)) for s in samples)
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(sample_width)
        w.setframerate(rate)
        w.writeframes(frames)


def lowpass(samples, amount):
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def main():
    rng = random.Random(20240601)

    rate = 22050
    n = int(0.03 * rate)
    write("Click.wav", rate, [math.sin(2 * math.pi * 2000 * i / rate) * math.exp(-i / (0.006 * rate)) for i in range(n)])

    n = int(0.12 * rate)
    thud = [math.sin(2 * math.pi * 90 * i / rate) for i in range(n)]
    grit = lowpass(noise(rng, n), 0.35)
    write("StepConcrete.wav", rate,
          [(0.6 * thud[i] + grit[i]) * math.exp(-i / (0.025 * rate)) for i in range(n)])

    n = int(0.18 * rate)
    rustle = lowpass(noise(rng, n), 0.12)
    write("StepGrass.wav", rate,
          [rustle[i] * math.sin(math.pi * i / n) * (1 + 0.5 * math.sin(2 * math.pi * 35 * i / rate)) for i in range(n)])

    rate = 11025
    n = int(0.3 * rate)
    wash = lowpass(noise(rng, n), 0.25)
    write("WaterSplash.wav", rate,
          [(wash[i] + 0.3 * math.sin(2 * math.pi * (300 + 900 * i / n) * i / rate)) * math.exp(-i / (0.08 * rate))
           for i in range(n)])

    def tones(freqs, each):
        out = []
        for f in freqs:
            m = int(each * rate)
            out += [math.sin(2 * math.pi * f * i / rate) * min(1.0, 8 * (m - i) / m) for i in range(m)]
        return out

    write("MissionComplete.wav", rate, tones([523.25, 659.25, 783.99, 1046.5], 0.12), sample_width=1)
    write("MissionFailed.wav", rate, tones([392.0, 311.13], 0.22), sample_width=1)


if __name__ == "__main__":
    main()
