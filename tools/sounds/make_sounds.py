#!/usr/bin/env python3
"""Writes the app's own sounds: a cheerful 16-second music loop and a short alert chime.

Everything is synthesised here from sine, triangle and noise waves, so no recording from elsewhere is involved.
The music is written as WAV and encoded to MP3 by make_sounds.sh; the alert stays WAV for the sound-effect player.
"""
import math
import random
import struct
import sys
import wave

RATE = 22050


def note_hz(name):
    """Frequency of a note such as "C5" or "F#4" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((steps[pitch] + 12 * (octave - 4)) / 12)


def envelope(i, length, attack, release):
    """Linear attack and release so notes start and end without clicks."""
    a = min(1.0, i / max(1, attack))
    r = min(1.0, (length - i) / max(1, release))
    return min(a, r)


def add_tone(buf, start, seconds, hz, volume, wave_shape):
    length = int(seconds * RATE)
    for i in range(length):
        if start + i >= len(buf):
            break
        phase = (i * hz / RATE) % 1.0
        if wave_shape == "triangle":
            sample = 4 * abs(phase - 0.5) - 1
        else:
            sample = math.sin(2 * math.pi * phase)
        decay = math.exp(-3.0 * i / length)
        buf[start + i] += volume * sample * decay * envelope(i, length, 80, 400)


def add_hat(buf, start, rng):
    length = int(0.04 * RATE)
    for i in range(length):
        if start + i < len(buf):
            buf[start + i] += 0.06 * rng.uniform(-1, 1) * (1 - i / length)


def add_kick(buf, start):
    length = int(0.12 * RATE)
    for i in range(length):
        if start + i < len(buf):
            hz = 110 - 60 * i / length
            buf[start + i] += 0.35 * math.sin(2 * math.pi * hz * i / RATE) * (1 - i / length)


def music():
    """Eight bars at 120 beats a minute in C major: I-V-vi-IV twice, a bouncing melody over a walking bass."""
    beat = 0.5
    bars = ["C", "G", "Am", "F"] * 2
    chords = {"C": ["C3", "E4", "G4"], "G": ["G2", "D4", "B4"], "Am": ["A2", "C4", "E4"], "F": ["F2", "A4", "C4"]}
    melody = [
        "E5", "G5", "C6", "G5", "D5", "G5", "B5", "G5", "C5", "E5", "A5", "E5", "F5", "A5", "C6", "A5",
        "G5", "E5", "C5", "E5", "D5", "B4", "G4", "B4", "E5", "C5", "A4", "C5", "F5", "E5", "D5", "C5",
    ]
    rng = random.Random(7)
    buf = [0.0] * int(len(bars) * 4 * beat * RATE)
    for bar, chord in enumerate(bars):
        bar_start = bar * 4 * beat
        bass, *upper = chords[chord]
        for b in range(4):
            t = int((bar_start + b * beat) * RATE)
            add_tone(buf, t, beat * 0.9, note_hz(bass), 0.30, "triangle")
            if b % 2 == 0:
                add_kick(buf, t)
            add_hat(buf, t + int(beat / 2 * RATE), rng)
            for n in upper:
                add_tone(buf, t, beat * 0.4, note_hz(n), 0.06, "sine")
    for i, name in enumerate(melody):
        add_tone(buf, int(i * beat * RATE), beat * 0.95, note_hz(name), 0.22, "triangle")
    return buf


def alert():
    """A bright rising two-note chime, under half a second."""
    buf = [0.0] * int(0.45 * RATE)
    add_tone(buf, 0, 0.2, note_hz("E6"), 0.5, "sine")
    add_tone(buf, int(0.12 * RATE), 0.33, note_hz("B6"), 0.5, "sine")
    return buf


def write_wav(path, buf):
    peak = max(1e-9, max(abs(s) for s in buf))
    scale = 0.9 / peak
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in buf))


if __name__ == "__main__":
    music_wav, alert_wav = sys.argv[1], sys.argv[2]
    write_wav(music_wav, music())
    write_wav(alert_wav, alert())
