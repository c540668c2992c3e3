#!/usr/bin/env python3
"""Writes resources/tracks/sample.gpx: one lap of about 3 km around a park in Shenzhen, run at about 3 m/s.

The lap is an ellipse (about 1.1 km east-west, 0.76 km north-south) with a gentle wobble, sampled once a second.
Each point carries <hdop>: the replay reads horizontal accuracy as hdop x 5 m. The first fixes are poor, as a
receiver's are while it settles; after that the accuracy wanders between 5 and 15 m. Seeded, so the file is
the same on every run.
"""
import math
import random
import sys
from datetime import datetime, timedelta, timezone

CENTRE_LAT, CENTRE_LON = 22.5400, 113.9500
SEMI_AXIS_EAST_M, SEMI_AXIS_NORTH_M = 550.0, 380.0
METRES_PER_DEGREE_LAT = 111_320.0
METRES_PER_DEGREE_LON = METRES_PER_DEGREE_LAT * math.cos(math.radians(CENTRE_LAT))
START = datetime(2024, 5, 18, 7, 0, 0, tzinfo=timezone.utc)
SETTLING_ACCURACY_M = [60.0, 45.0, 38.0, 31.0, 26.0, 22.0, 18.0, 16.0]


def lap_point(angle):
    """East and north offsets in metres of the lap at a given angle, the wobble keeping it from looking drawn."""
    wobble = 1 + 0.04 * math.sin(5 * angle) + 0.02 * math.sin(11 * angle)
    return SEMI_AXIS_EAST_M * wobble * math.cos(angle), SEMI_AXIS_NORTH_M * wobble * math.sin(angle)


def lap_by_arc_length(steps=20000):
    """Densely sampled lap as (cumulative metres, east, north), starting and ending at the same point."""
    samples, total = [], 0.0
    previous = lap_point(0.0)
    samples.append((0.0, *previous))
    for i in range(1, steps + 1):
        point = lap_point(2 * math.pi * i / steps)
        total += math.dist(previous, point)
        samples.append((total, *point))
        previous = point
    return samples


def position_at(samples, distance):
    for (d0, e0, n0), (d1, e1, n1) in zip(samples, samples[1:]):
        if d1 >= distance:
            f = (distance - d0) / (d1 - d0) if d1 > d0 else 0.0
            return e0 + f * (e1 - e0), n0 + f * (n1 - n0)
    return samples[-1][1], samples[-1][2]


def main(path):
    rng = random.Random(20240518)
    samples = lap_by_arc_length()
    lap_length = samples[-1][0]
    points, distance, second = [], 0.0, 0
    drift_east = drift_north = 0.0
    while distance < lap_length:
        east, north = position_at(samples, distance)
        if second < len(SETTLING_ACCURACY_M):
            accuracy = SETTLING_ACCURACY_M[second]
        else:
            accuracy = round(rng.uniform(5.0, 15.0), 1)
        # A receiver's error drifts slowly rather than jumping from fix to fix.
        drift_east = 0.9 * drift_east + rng.gauss(0, 0.3)
        drift_north = 0.9 * drift_north + rng.gauss(0, 0.3)
        lat = CENTRE_LAT + (north + drift_north) / METRES_PER_DEGREE_LAT
        lon = CENTRE_LON + (east + drift_east) / METRES_PER_DEGREE_LON
        points.append((lat, lon, START + timedelta(seconds=second), accuracy))
        distance += rng.uniform(2.7, 3.3)
        second += 1
    east, north = position_at(samples, 0.0)  # back where the lap began
    points.append((CENTRE_LAT + north / METRES_PER_DEGREE_LAT, CENTRE_LON + east / METRES_PER_DEGREE_LON,
                   START + timedelta(seconds=second), round(rng.uniform(5.0, 15.0), 1)))

    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<gpx version="1.1" creator="runquest make_sample_track.py" '
                  'xmlns="http://www.topografix.com/GPX/1/1">\n')
        out.write(f'  <trk>\n    <name>Park loop, {lap_length / 1000:.2f} km</name>\n    <trkseg>\n')
        for lat, lon, time, accuracy in points:
            out.write(f'      <trkpt lat="{lat:.7f}" lon="{lon:.7f}"><time>{time:%Y-%m-%dT%H:%M:%SZ}</time>'
                      f'<hdop>{accuracy / 5:.2f}</hdop></trkpt>\n')
        out.write('    </trkseg>\n  </trk>\n</gpx>\n')
    print(f"{path}: {len(points)} points, {lap_length:.0f} m")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/tracks/sample.gpx")
