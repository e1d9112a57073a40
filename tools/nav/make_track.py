#!/usr/bin/env python3
"""Writes the demo drive that the simulated devices replay (the files are
committed; run this again after changing it):

  data/tracks/demo.nmea      a receiver's sentences: RMC and GGA every second,
                             an SDMTW (water temperature) now and then
  data/tracks/demo.mm        the same drive as the navigation program reports
                             it, one record a second (format below)
  data/maps/demo.csv         the place table of the same streets (format below)
  data/sensors/demo_temp.txt the temperature board's lines, one a second
  data/sensors/demo_volt.txt the voltage board's lines, one a second

The drive: a 3 km loop of four streets around a block, at 40 km/h, with a
stop of 15 s at the lights before turning into Elm Street. The streets run
25 degrees off north and east.

demo.mm: lines of "|"-separated fields, "#" lines are comments:
  GGA sentence | RMC sentence | distance to the next maneuver in metres |
  maneuver text | street of the maneuver | street now | city | zip |
  ETA (hh:mm) | ETR (minutes) | satellites | route active (1/0)

demo.csv: "place" rows (place, name, street, city, region, zip, country,
lat, lon) and "street" rows (street, name, then lat lon pairs, one point a
field, "lat lon" with one space).

Usage: tools/nav/make_track.py [repository folder]
       tools/nav/make_track.py --help
"""
import math
import os
import sys

if sys.argv[1:2] in (["--help"], ["-h"]):
    print(__doc__.strip())
    sys.exit(0)
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

START_LAT = 39.7990
START_LON = -89.6440
SPEED_MS = 40 / 3.6
STOP_SECONDS = 15
START = (12, 0, 0)  # UTC time of the first second
DATE = "160326"  # ddmmyy
ALT = 182.0
SATS = 9
CITY, ZIP, REGION, COUNTRY = "Springfield", "62701", "IL", "USA"
# The town's grid runs 25 degrees off north, so every street moves both
# latitude and longitude.
GRID_TURN = math.radians(25)
M_PER_DEG_LAT = 111_320.0
M_PER_DEG_LON = M_PER_DEG_LAT * math.cos(math.radians(START_LAT))

# (street, metres east, metres north) of each leg, driven in this order.
LEGS = [
    ("Main Street", 1000, 0),
    ("Oak Avenue", 0, 500),
    ("Elm Street", -1000, 0),
    ("Lincoln Avenue", 0, -500),
]
# Named as the navigation program names them: its pictures match the case.
TURNS = ["Turn Left", "Turn Left", "Turn Left", "Turn Left"]


def checksum(body):
    s = 0
    for ch in body:
        s ^= ord(ch)
    return "%02X" % s


def sentence(body):
    return "$%s*%s" % (body, checksum(body))


def nmea_lat(lat):
    hemi = "N" if lat >= 0 else "S"
    lat = abs(lat)
    deg = int(lat)
    return "%02d%07.4f" % (deg, (lat - deg) * 60), hemi


def nmea_lon(lon):
    hemi = "E" if lon >= 0 else "W"
    lon = abs(lon)
    deg = int(lon)
    return "%03d%07.4f" % (deg, (lon - deg) * 60), hemi


def turned(east, north):
    """Grid metres to true east and north metres."""
    c, s = math.cos(GRID_TURN), math.sin(GRID_TURN)
    return east * c + north * s, -east * s + north * c


def point(east, north):
    east, north = turned(east, north)
    return START_LAT + north / M_PER_DEG_LAT, START_LON + east / M_PER_DEG_LON


def corners():
    e = n = 0.0
    out = [(e, n)]
    for _, de, dn in LEGS:
        e += de
        n += dn
        out.append((e, n))
    return out


def drive():
    """One sample a second: (east, north, speed m/s, course, leg index, metres left on the leg)."""
    samples = []
    pts = corners()
    for i, (name, de, dn) in enumerate(LEGS):
        length = math.hypot(de, dn)
        course = math.degrees(math.atan2(*turned(de, dn))) % 360
        (e0, n0) = pts[i]
        d = 0.0
        while d < length:
            f = d / length
            samples.append((e0 + de * f, n0 + dn * f, SPEED_MS, course, i, length - d))
            d += SPEED_MS
        if i == 1:  # the lights at Oak Avenue and Elm Street
            for _ in range(STOP_SECONDS):
                samples.append((pts[2][0], pts[2][1], 0.0, course, i, 0.0))
    return samples


def clock(second):
    h, m, s = START
    t = h * 3600 + m * 60 + s + second
    return "%02d%02d%02d.00" % (t // 3600 % 24, t // 60 % 60, t % 60)


def main():
    samples = drive()
    doc = __doc__.splitlines()
    first = next(i for i, line in enumerate(doc) if line.startswith("demo.mm:"))
    nmea, mm = [], ["# " + line.strip() for line in doc[first:first + 4]]
    total = len(samples)
    for k, (e, n, v, course, leg, left) in enumerate(samples):
        lat, lon = point(e, n)
        la, ns = nmea_lat(lat)
        lo, ew = nmea_lon(lon)
        t = clock(k)
        knots = v * 3600 / 1852
        rmc = sentence("GPRMC,%s,A,%s,%s,%s,%s,%05.1f,%05.1f,%s,,,A" % (t, la, ns, lo, ew, knots, course, DATE))
        gga = sentence("GPGGA,%s,%s,%s,%s,%s,1,%02d,0.9,%.1f,M,-33.9,M,," % (t, la, ns, lo, ew, SATS, ALT))
        nmea += [rmc, gga]
        if k % 30 == 0:
            nmea.append(sentence("SDMTW,%.1f,C" % (18.0 + (k // 30) % 5 * 0.5)))
        nxt = (leg + 1) % len(LEGS)
        eta_min = 12 * 60 + (total + 59) // 60
        mm.append("|".join([gga, rmc, "%d" % round(left), TURNS[leg], LEGS[nxt][0], LEGS[leg][0], CITY, ZIP,
                            "%02d:%02d" % (eta_min // 60, eta_min % 60), "%d" % ((total - k + 59) // 60), "%d" % SATS,
                            "1"]))

    def write(rel, lines, end="\n"):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as f:
            f.write("".join(line + end for line in lines))

    write("data/tracks/demo.nmea", nmea, "\r\n")
    write("data/tracks/demo.mm", mm)

    pts = corners()
    csv = ["# place,name,street,city,region,zip,country,lat,lon",
           "# street,name,lat lon,lat lon,..."]
    mid_lat, mid_lon = point(500, 0)
    csv.append("place,%s,Main Street,%s,%s,%s,%s,%.6f,%.6f" % (CITY, CITY, REGION, ZIP, COUNTRY, mid_lat, mid_lon))
    lat, lon = point(1000, 250)
    csv.append("place,Oak Avenue Garage,Oak Avenue,%s,%s,%s,%s,%.6f,%.6f" % (CITY, REGION, ZIP, COUNTRY, lat, lon))
    lat, lon = point(500, 500)
    csv.append("place,Elm Street Park,Elm Street,%s,%s,%s,%s,%.6f,%.6f" % (CITY, REGION, ZIP, COUNTRY, lat, lon))
    for i, (name, _, _) in enumerate(LEGS):
        a, b = point(*pts[i]), point(*pts[i + 1])
        csv.append("street,%s,%.6f %.6f,%.6f %.6f" % (name, a[0], a[1], b[0], b[1]))
    write("data/maps/demo.csv", csv)

    # Board lines: "sensor:hundredths of a degree", and "V" with the voltage reading.
    temps = []
    for k in range(60):
        temps.append("%d:%d" % (k % 4 + 1, 2400 + 25 * (k % 4) + 10 * (k // 4 % 6)))
    write("data/sensors/demo_temp.txt", temps)
    volts = ["V%d" % (1600 + 5 * (k % 8)) for k in range(40)]
    write("data/sensors/demo_volt.txt", volts)


if __name__ == "__main__":
    main()
