# Outside libraries the core links against. Each subsystem adds its own here,
# and its Debian package to scripts/deps.

# Drawing: fonts through fontconfig and FreeType; pictures through libspng
# (PNG; the common 8-bit PNG's image data inflated whole by libdeflate),
# libjpeg-turbo (JPEG) and giflib (GIF, which has no pkg-config file on every
# release, so it is found by name).
pkg_check_modules(DW_FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(dwcore PUBLIC PkgConfig::DW_FONTS)
pkg_check_modules(DW_PICTURES REQUIRED IMPORTED_TARGET spng libdeflate libjpeg)
find_library(DW_GIF_LIBRARY NAMES gif REQUIRED)
find_path(DW_GIF_INCLUDE NAMES gif_lib.h REQUIRED)
target_link_libraries(dwcore PUBLIC PkgConfig::DW_PICTURES ${DW_GIF_LIBRARY})
target_include_directories(dwcore PRIVATE ${DW_GIF_INCLUDE})

# Platform layer: SDL2 for the window and input, zlib for PNG frame dumps.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(dwcore PUBLIC PkgConfig::SDL2 PkgConfig::ZLIB)

# Media: the MediaInfo library through its plain C interface (the tag readers
# for ID3, Ogg and WMA are our own), opened on first use
# (src/platform/MediaInfoLibrary), so only its header is needed here.
find_path(DW_MEDIAINFO_INCLUDE MediaInfoDLL/MediaInfoDLL_Static.h REQUIRED)
target_include_directories(dwcore PUBLIC ${DW_MEDIAINFO_INCLUDE})

# Playback: the player adapter plays through libmpv, opened on first use
# (src/platform/MpvLibrary), so only its header is needed here.
find_path(DW_MPV_INCLUDE mpv/client.h REQUIRED)
target_include_directories(dwcore PUBLIC ${DW_MPV_INCLUDE})

# Pixel work: copies, blends and scaled blits on our surfaces' memory
# (SIMD chosen at run time).
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(dwcore PUBLIC PkgConfig::PIXMAN)

# System services: outside libraries called by function name.
target_link_libraries(dwcore PUBLIC ${CMAKE_DL_LIBS})

# Gamma ramps and display modes through XRandR when the display is X11.
# Other programs' windows: their shape (XShape), input region (XFixes) and
# typed keys (XTest).
pkg_check_modules(DW_X11 REQUIRED IMPORTED_TARGET x11 xrandr xext xfixes xtst)
target_link_libraries(dwcore PUBLIC PkgConfig::DW_X11)

# The mixer on ALSA's simple mixer interface.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
target_link_libraries(dwcore PUBLIC PkgConfig::ALSA)

# Power: reboot, power off and the login manager's notices through
# systemd-logind on the system bus (sd-bus).
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
target_link_libraries(dwcore PUBLIC PkgConfig::SYSTEMD)

# Web services: HTTP downloads through libcurl (the GnuTLS flavour: the
# OpenSSL one conflicts with libmpv's dependencies) on the event loop, and XML
# documents with XPath through pugixml.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# pugixml is linked from its static archive (the same package ships it): a
# long message walks its nodes with many small calls, which then go straight
# to the library's code instead of through the shared library's jump table.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_library(DW_PUGIXML_ARCHIVE NAMES libpugixml.a HINTS ${PUGIXML_LIBRARY_DIRS})
if(DW_PUGIXML_ARCHIVE)
  target_include_directories(dwcore PUBLIC ${PUGIXML_INCLUDE_DIRS})
  target_link_libraries(dwcore PUBLIC PkgConfig::CURL ${DW_PUGIXML_ARCHIVE})
else()
  target_link_libraries(dwcore PUBLIC PkgConfig::CURL PkgConfig::PUGIXML)
endif()

# Radio: RDS blocks from Video4Linux2 tuners decoded into groups by libv4l2rds.
pkg_check_modules(V4L2RDS REQUIRED IMPORTED_TARGET libv4l2rds)
target_link_libraries(dwcore PUBLIC PkgConfig::V4L2RDS)

# GPS: gpsd's client library, the GPS server object's source.
pkg_check_modules(DW_GPSD REQUIRED IMPORTED_TARGET libgps)
target_link_libraries(dwcore PUBLIC PkgConfig::DW_GPSD)
