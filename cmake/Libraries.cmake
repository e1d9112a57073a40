# Outside libraries the core links against. Each subsystem adds its own here,
# and its Debian package to scripts/deps.

# Drawing: fonts through fontconfig and FreeType. stb_image is header-only
# (its implementation is compiled in src/platform/StbDecode.cpp).
pkg_check_modules(DW_FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(dwcore PUBLIC PkgConfig::DW_FONTS)

# Platform layer: SDL2 for the window and input, zlib for PNG frame dumps.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(dwcore PUBLIC PkgConfig::SDL2 PkgConfig::ZLIB)

# Pixel work: copies, blends and scaled blits on our surfaces' memory
# (SIMD chosen at run time).
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(dwcore PUBLIC PkgConfig::PIXMAN)
