# Cross build for 64-bit Windows with Debian's MinGW-w64. The posix thread model is the one
# with std::thread and std::mutex; the default (win32) one lacks them.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#         [-DVANTORELLO_WINDOWS_QT=$(tools/build-qt-windows.sh)]
# With a Qt for Windows (VANTORELLO_WINDOWS_QT, its install folder) the whole program builds;
# without one, the core, the action files and the desktop layer with their tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Checks that CMake compiles on its own read the toolchain again and need the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTORELLO_WINDOWS_QT)
if(VANTORELLO_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VANTORELLO_WINDOWS_QT})
    list(APPEND CMAKE_PREFIX_PATH ${VANTORELLO_WINDOWS_QT})
    # moc, rcc and uic run here: they come from the build machine's own Qt.
    if(NOT QT_HOST_PATH)
        set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
    endif()
    if(NOT QT_HOST_PATH_CMAKE_DIR)
        set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
            CACHE PATH "CMake files of the build machine's Qt")
    endif()
endif()
