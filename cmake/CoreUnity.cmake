# The core library as a unity build: its files are compiled sixteen to a unit.
# Most of a core file's compile time goes to the headers every file includes
# (the App state header alone pulls in over 100,000 lines of the standard
# library and our state structs); a unit of sixteen reads them once. A clean
# build of the core takes a fraction of the CPU time it takes file by file
# (README, "Building").
#
# -DDW_UNITY=OFF compiles every file on its own: faster after an edit of one
# file, and it shows a file that leans on an include of its batch neighbour.
#
# What a unit asks of the files: names at file scope (an anonymous
# namespace, `static`) are seen by the files compiled after them in the same
# unit, so two files may not define the same such name; give a file-local
# helper a name that says what it is. The units follow the sorted file list,
# so a new file shifts the batches after it: a clash can show up in files
# nobody touched, and is mended the same way.
#
# Files that cannot share a unit stay out of it (below).
option(DW_UNITY "Compile the core library's files sixteen to a unit (a faster clean build)" ON)
# Sixteen, not eight: the headers and the inline functions every file
# instantiates again are still most of a unit of eight (two units of eight
# took 10.6 CPU-seconds, the same files as one unit 6.5).

if(DW_UNITY)
  set_target_properties(dwcore PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # g++ takes the files of a unit after the first for headers and warns when a
  # class there holds a type of an anonymous namespace; in a .cpp file that is
  # what such a namespace is for.
  target_compile_options(dwcore PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # Xlib's headers define macros with common words (None, Status, Bool,
  # Success, KeyPress, ...) that would rewrite the files after them; SDL's
  # window-system header includes them.
  set_source_files_properties(src/platform/display/SdlDisplay.cpp
                              src/platform/display/XRandrGamma.cpp src/platform/display/XRandrScreen.cpp
                              src/platform/display/XConnection.cpp src/platform/display/Beep.cpp
                              src/platform/windows/VirtualKeySyms.cpp src/platform/windows/X11Windows.cpp
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # The pixel loops get an option of their own under g++ (CMakeLists.txt),
  # which keeps them out of the units there; they stay out under clang too,
  # so that both compilers (and the fuzz build) make the same units.
  set_source_files_properties(${DW_PIXEL_LOOP_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # gpsd's header defines macros with common words (MODE_SET, STATUS_FIX,
  # ERROR_SET, ...). The GPS object and the replayed device stay out beside
  # it, so that the units of the files after them keep their batches.
  set_source_files_properties(src/navigation/gps/GpsdSource.cpp src/navigation/gps/GpsObject.cpp
                              src/navigation/serial/ReplayDevice.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
