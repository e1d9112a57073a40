#!/usr/bin/env python3
"""Writes the reference sunrise and sunset times the day/night tests check
the program's sun times against.

The times come from the formulas NOAA publishes with its Solar Calculator
(the general solar position equations: Julian century, the sun's geometric
mean longitude and anomaly, equation of centre, apparent longitude,
corrected obliquity, declination, equation of time, and the hour angle for
a zenith of 90.833 degrees), evaluated at local noon of each date. They are
an independent computation: nothing here is shared with the program.

Usage: tools/nav/noaa_sun_times.py > tests/fixtures/daynight/noaa_sun_times.csv
Columns: place, latitude, longitude (west negative), standard UTC offset in
hours, date (YYYY-MM-DD), sunrise and sunset in minutes after local
midnight of standard time, one decimal.
"""
import math
import sys

PLACES = [
    ("Boulder", 40.0150, -105.2705, -7),
    ("London", 51.5074, -0.1278, 0),
    ("Sydney", -33.8688, 151.2093, 10),
    ("Oslo", 59.9139, 10.7522, 1),
    ("Quito", -0.1807, -78.4678, -5),
]
DATES = [(2026, 1, 15), (2026, 3, 20), (2026, 6, 21), (2026, 9, 23), (2026, 12, 21)]


def julian_day(year, month, day):
    if month <= 2:
        year -= 1
        month += 12
    a = year // 100
    b = 2 - a + a // 4
    return math.floor(365.25 * (year + 4716)) + math.floor(30.6001 * (month + 1)) + day + b - 1524.5


def sun_times(lat, lon, tz, year, month, day):
    jd = julian_day(year, month, day) + 0.5 - tz / 24.0  # local noon
    jc = (jd - 2451545.0) / 36525.0
    l0 = (280.46646 + jc * (36000.76983 + jc * 0.0003032)) % 360.0
    m = 357.52911 + jc * (35999.05029 - 0.0001537 * jc)
    e = 0.016708634 - jc * (0.000042037 + 0.0000001267 * jc)
    mr = math.radians(m)
    c = (math.sin(mr) * (1.914602 - jc * (0.004817 + 0.000014 * jc)) + math.sin(2 * mr) * (0.019993 - 0.000101 * jc)
         + math.sin(3 * mr) * 0.000289)
    true_long = l0 + c
    omega = math.radians(125.04 - 1934.136 * jc)
    app_long = true_long - 0.00569 - 0.00478 * math.sin(omega)
    mean_obliq = 23 + (26 + (21.448 - jc * (46.815 + jc * (0.00059 - jc * 0.001813))) / 60) / 60
    obliq = math.radians(mean_obliq + 0.00256 * math.cos(omega))
    decl = math.asin(math.sin(obliq) * math.sin(math.radians(app_long)))
    vary = math.tan(obliq / 2) ** 2
    l0r = math.radians(l0)
    eot = 4 * math.degrees(vary * math.sin(2 * l0r) - 2 * e * math.sin(mr) + 4 * e * vary * math.sin(mr) * math.cos(2 * l0r)
                           - 0.5 * vary * vary * math.sin(4 * l0r) - 1.25 * e * e * math.sin(2 * mr))
    latr = math.radians(lat)
    cos_ha = math.cos(math.radians(90.833)) / (math.cos(latr) * math.cos(decl)) - math.tan(latr) * math.tan(decl)
    ha = math.degrees(math.acos(cos_ha))
    noon = 720 - 4 * lon - eot + tz * 60
    return noon - 4 * ha, noon + 4 * ha


def main():
    out = sys.stdout
    out.write("# place,latitude,longitude,utc_offset_hours,date,sunrise_minutes,sunset_minutes\n")
    for name, lat, lon, tz in PLACES:
        for y, mo, d in DATES:
            rise, sset = sun_times(lat, lon, tz, y, mo, d)
            out.write(f"{name},{lat},{lon},{tz},{y:04d}-{mo:02d}-{d:02d},{rise:.1f},{sset:.1f}\n")


if __name__ == "__main__":
    main()
