# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the -posix variants, whose
# libstdc++ has std::thread and std::mutex, which JUCE needs).
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VELA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
# Strips the DLL that goes into the zip (cmake/VelaPackaging.cmake).
set(CMAKE_OBJCOPY ${VELA_MINGW_TRIPLE}-objcopy CACHE FILEPATH "")

# Windows libraries we build ourselves (png, jpeg) go under VELA_WINDOWS_DEPS; zlib comes
# with Debian's cross sysroot.
set(VELA_WINDOWS_DEPS "" CACHE PATH "Prefix of the Windows builds of libpng and libjpeg")
set(CMAKE_FIND_ROOT_PATH /usr/${VELA_MINGW_TRIPLE})
if(VELA_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VELA_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake package is the build machine's; its juceaide helper stays native.
if(NOT JUCE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5/JUCEConfig.cmake)
    set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")
endif()

# Wine runs the cross-built test programs (try_run and ctest), if it is there.
find_program(VELA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(VELA_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELA_WINE64})
endif()
