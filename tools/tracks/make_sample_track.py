#!/usr/bin/env python3
"""Writes resources/tracks/sample.gpx: a lap of about 3 km along the streets of Nanshan, Shenzhen, run at about 3 m/s.

The lap follows the streets and footways of data/osm/shenzhen-nanshan.osm, so a replayed run stays on the streets
the offline city map draws. A fixed list of waypoints, each snapped to the nearest street node, is joined by the
shortest walkable way between consecutive ones. The script refuses a lap that is not between 2.8 and 3.5 km long,
leaves the extract's core area, runs along a street segment twice or makes a leg a detour (longer than 1.4 times
the straight line between its waypoints).

The lap is sampled once a second at 2.7-3.3 m per step. Each point carries <hdop>: the replay reads horizontal
accuracy as hdop x 5 m. The first fixes are poor, as a receiver's are while it settles; after that the accuracy
wanders between 5 and 15 m, and the position drifts slowly around the street. Seeded, so the file is the same on
every run. The track's <name> lists the streets the lap follows, in order.

Usage: make_sample_track.py [OUTPUT.gpx [EXTRACT.osm]]
"""
import heapq
import math
import random
import sys
import xml.etree.ElementTree as ElementTree
from datetime import datetime, timedelta, timezone
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
EXTRACT = REPOSITORY / "data/osm/shenzhen-nanshan.osm"
OUTPUT = REPOSITORY / "resources/tracks/sample.gpx"

# The part of the extract where its streets are whole (see data/osm/README.md): south, west, north, east.
CORE_AREA = (22.539, 113.925, 22.559, 113.968)
# Street nodes closer than this to the edge of the core area are left out, so the drifting fixes stay inside it.
EDGE_MARGIN_M = 60.0
# What a runner may take: no trunk roads, no steps.
RUNNABLE = {"footway", "path", "pedestrian", "cycleway", "living_street", "residential", "service", "unclassified",
            "tertiary", "tertiary_link", "secondary", "secondary_link", "primary", "primary_link"}

# Corners of the lap, clockwise from the start on 高新南一道: west to 科苑南路, north across 深南大道 along 科苑北路,
# east along 科发路, south along 铜鼓路 and across 深南大道 again to 科技南十路, round the footways of the block south of
# 高新南一道 and back along it. Each is snapped to the nearest node of the largest connected part of the street
# network; the lap closes back at the first.
WAYPOINTS = [
    (22.54170, 113.94350),  # 高新南一道, the start
    (22.54180, 113.94090),  # 科苑南路
    (22.54610, 113.94090),  # 科苑北路 at 科发路
    (22.54610, 113.94480),  # 科发路 at 科技路
    (22.54570, 113.94880),  # 科发路 at 铜鼓路
    (22.54180, 113.94896),  # 科技南十路 at 高新南一道
    (22.54064, 113.94893),  # the footway round the block south of 高新南一道
    (22.54064, 113.94624),
    (22.54160, 113.94620),  # 科技南七路 at 高新南一道
]

LAP_LENGTH_M = (2800.0, 3500.0)
LONGEST_DETOUR = 1.4
# A street name shorter than this along the lap is a crossing, not a street the lap follows.
SHORTEST_NAMED_STRETCH_M = 60.0
# An unnamed footway within this distance of a named street is that street's pavement.
PAVEMENT_REACH_M = 35.0

METRES_PER_DEGREE_LAT = 111_320.0
REFERENCE_LAT = (CORE_AREA[0] + CORE_AREA[2]) / 2
METRES_PER_DEGREE_LON = METRES_PER_DEGREE_LAT * math.cos(math.radians(REFERENCE_LAT))
START = datetime(2024, 5, 18, 7, 0, 0, tzinfo=timezone.utc)
SETTLING_ACCURACY_M = [60.0, 45.0, 38.0, 31.0, 26.0, 22.0, 18.0, 16.0]


def to_metres(lat, lon):
    """East and north metres from the core area's south-west corner."""
    return (lon - CORE_AREA[1]) * METRES_PER_DEGREE_LON, (lat - CORE_AREA[0]) * METRES_PER_DEGREE_LAT


def to_degrees(east, north):
    return CORE_AREA[0] + north / METRES_PER_DEGREE_LAT, CORE_AREA[1] + east / METRES_PER_DEGREE_LON


def inside_core(lat, lon, margin_m=0.0):
    south, west, north, east = CORE_AREA
    margin_lat, margin_lon = margin_m / METRES_PER_DEGREE_LAT, margin_m / METRES_PER_DEGREE_LON
    return south + margin_lat <= lat <= north - margin_lat and west + margin_lon <= lon <= east - margin_lon


def segment_distance(point, a, b):
    """Metres from a point to the segment a-b, all in east/north metres."""
    (px, py), (ax, ay), (bx, by) = point, a, b
    dx, dy = bx - ax, by - ay
    length_squared = dx * dx + dy * dy
    f = 0.0 if length_squared == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length_squared))
    return math.dist(point, (ax + f * dx, ay + f * dy))


class StreetGraph:
    """The runnable streets of an extract inside the core area: nodes in metres, edges keyed by their node pair."""

    def __init__(self, path):
        root = ElementTree.parse(path).getroot()
        degrees = {node.get("id"): (float(node.get("lat")), float(node.get("lon"))) for node in root.iter("node")}
        self.position = {}
        self.neighbours = {}
        self.edges = {}  # (a, b) with a < b -> (metres, name, highway)
        self.named_segments = []  # (a, b, name) in metres, every named street, for naming pavements
        for way in root.iter("way"):
            tags = {tag.get("k"): tag.get("v") for tag in way.iter("tag")}
            highway = tags.get("highway")
            if highway is None or tags.get("area") == "yes":
                continue
            name = tags.get("name:zh") or tags.get("name") or ""
            refs = [nd.get("ref") for nd in way.iter("nd") if nd.get("ref") in degrees]
            if name:
                self.named_segments += [(to_metres(*degrees[a]), to_metres(*degrees[b]), name)
                                        for a, b in zip(refs, refs[1:])]
            if highway not in RUNNABLE:
                continue
            for a, b in zip(refs, refs[1:]):
                if a == b or not (inside_core(*degrees[a], EDGE_MARGIN_M) and inside_core(*degrees[b], EDGE_MARGIN_M)):
                    continue
                for node in (a, b):
                    if node not in self.position:
                        self.position[node] = to_metres(*degrees[node])
                        self.neighbours[node] = set()
                self.neighbours[a].add(b)
                self.neighbours[b].add(a)
                key = edge_key(a, b)
                metres = math.dist(self.position[a], self.position[b])
                if key not in self.edges or metres < self.edges[key][0]:
                    self.edges[key] = (metres, name, highway)
        self.largest_part = self._largest_connected_part()

    def _largest_connected_part(self):
        unseen, largest = set(self.position), set()
        while unseen:
            part, stack = set(), [unseen.pop()]
            while stack:
                node = stack.pop()
                part.add(node)
                for neighbour in self.neighbours[node]:
                    if neighbour in unseen:
                        unseen.discard(neighbour)
                        stack.append(neighbour)
            if len(part) > len(largest):
                largest = part
        return largest

    def nearest_node(self, lat, lon):
        point = to_metres(lat, lon)
        return min(self.largest_part, key=lambda node: math.dist(self.position[node], point))

    def shortest_way(self, source, target, excluded_edges):
        """Nodes of the shortest way from source to target that uses none of the excluded edges."""
        distance, previous, queue = {source: 0.0}, {}, [(0.0, source)]
        while queue:
            metres, node = heapq.heappop(queue)
            if node == target:
                break
            if metres > distance[node]:
                continue
            for neighbour in self.neighbours[node]:
                key = edge_key(node, neighbour)
                if key in excluded_edges:
                    continue
                candidate = metres + self.edges[key][0]
                if candidate < distance.get(neighbour, math.inf):
                    distance[neighbour] = candidate
                    previous[neighbour] = node
                    heapq.heappush(queue, (candidate, neighbour))
        if target not in distance:
            raise SystemExit(f"no way from node {source} to node {target} without running a street twice")
        nodes = [target]
        while nodes[-1] != source:
            nodes.append(previous[nodes[-1]])
        return nodes[::-1]

    def street_name(self, a, b):
        """The edge's name; an unnamed footway takes the name of the street it runs beside."""
        _, name, highway = self.edges[edge_key(a, b)]
        if name or highway not in {"footway", "path", "pedestrian", "cycleway"}:
            return name
        middle = tuple((p + q) / 2 for p, q in zip(self.position[a], self.position[b]))
        reach, nearest = PAVEMENT_REACH_M, ""
        for start, end, street in self.named_segments:
            metres = segment_distance(middle, start, end)
            if metres < reach:
                reach, nearest = metres, street
        return nearest


def edge_key(a, b):
    return (a, b) if a < b else (b, a)


def route_lap(graph):
    """The lap's nodes, first == last, checked against the lap's rules."""
    stops = [graph.nearest_node(lat, lon) for lat, lon in WAYPOINTS]
    stops.append(stops[0])
    lap, used = [stops[0]], set()
    for leg, (source, target) in enumerate(zip(stops, stops[1:])):
        nodes = graph.shortest_way(source, target, used)
        used.update(edge_key(a, b) for a, b in zip(nodes, nodes[1:]))
        metres = path_length(graph, nodes)
        straight = math.dist(graph.position[source], graph.position[target])
        if metres > LONGEST_DETOUR * straight:
            raise SystemExit(f"leg {leg + 1} runs {metres:.0f} m for {straight:.0f} m in a straight line")
        lap += nodes[1:]
    length = path_length(graph, lap)
    if not LAP_LENGTH_M[0] <= length <= LAP_LENGTH_M[1]:
        raise SystemExit(f"the lap is {length:.0f} m long")
    return lap


def path_length(graph, nodes):
    return sum(graph.edges[edge_key(a, b)][0] for a, b in zip(nodes, nodes[1:]))


def streets_along(graph, lap):
    """Names of the streets the lap follows, in order, each stretch of one name counted once."""
    stretches = []  # [name, metres]
    for a, b in zip(lap, lap[1:]):
        name, metres = graph.street_name(a, b), graph.edges[edge_key(a, b)][0]
        if stretches and stretches[-1][0] == name:
            stretches[-1][1] += metres
        else:
            stretches.append([name, metres])
    names = []
    for name, metres in stretches:
        if name and metres >= SHORTEST_NAMED_STRETCH_M and (not names or names[-1] != name):
            names.append(name)
    return names


def lap_by_arc_length(graph, lap):
    """The lap as (cumulative metres, east, north) at each of its nodes."""
    samples, total = [], 0.0
    for i, node in enumerate(lap):
        if i:
            total += math.dist(graph.position[lap[i - 1]], graph.position[node])
        samples.append((total, *graph.position[node]))
    return samples


def position_at(samples, distance):
    for (d0, e0, n0), (d1, e1, n1) in zip(samples, samples[1:]):
        if d1 >= distance:
            f = (distance - d0) / (d1 - d0) if d1 > d0 else 0.0
            return e0 + f * (e1 - e0), n0 + f * (n1 - n0)
    return samples[-1][1], samples[-1][2]


def sample_run(samples):
    """One fix a second along the lap: (lat, lon, time, accuracy in metres), ending where it began."""
    rng = random.Random(20240518)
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
        points.append((*to_degrees(east + drift_east, north + drift_north), START + timedelta(seconds=second),
                       accuracy))
        distance += rng.uniform(2.7, 3.3)
        second += 1
    east, north = position_at(samples, 0.0)  # back where the lap began
    points.append((*to_degrees(east, north), START + timedelta(seconds=second), round(rng.uniform(5.0, 15.0), 1)))
    return points


def write_gpx(path, name, points):
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<gpx version="1.1" creator="runquest make_sample_track.py" '
                  'xmlns="http://www.topografix.com/GPX/1/1">\n')
        out.write(f'  <trk>\n    <name>{name}</name>\n    <trkseg>\n')
        for lat, lon, time, accuracy in points:
            out.write(f'      <trkpt lat="{lat:.7f}" lon="{lon:.7f}"><time>{time:%Y-%m-%dT%H:%M:%SZ}</time>'
                      f'<hdop>{accuracy / 5:.2f}</hdop></trkpt>\n')
        out.write('    </trkseg>\n  </trk>\n</gpx>\n')


def main(output, extract):
    graph = StreetGraph(extract)
    lap = route_lap(graph)
    samples = lap_by_arc_length(graph, lap)
    points = sample_run(samples)
    outside = [p for p in points if not inside_core(p[0], p[1])]
    if outside:
        raise SystemExit(f"{len(outside)} fixes lie outside the core area, the first at {outside[0][:2]}")
    streets = streets_along(graph, lap)
    lap_length = samples[-1][0]
    write_gpx(output, f"Nanshan lap, {lap_length / 1000:.2f} km: {', '.join(streets)}", points)
    lats, lons = [p[0] for p in points], [p[1] for p in points]
    print(f"{output}: {len(points)} points, {lap_length:.0f} m, "
          f"{min(lats):.5f}-{max(lats):.5f} N, {min(lons):.5f}-{max(lons):.5f} E")
    print("streets: " + ", ".join(streets))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else OUTPUT, sys.argv[2] if len(sys.argv) > 2 else EXTRACT)
