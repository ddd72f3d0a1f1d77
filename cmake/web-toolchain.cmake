# The browser build: emscripten's own toolchain, with every library looked up in the prefix that
# scripts/build-web-deps fills (`make web-deps`), never on the host. OFFROAD_WEB_DEPS names that
# prefix; left empty, the script is asked for the one of the current recipe.
find_program(OFFROAD_EMCC emcc REQUIRED)
get_filename_component(_offroad_emcc "${OFFROAD_EMCC}" REALPATH)
get_filename_component(_offroad_emscripten "${_offroad_emcc}" DIRECTORY)
if(NOT EXISTS "${_offroad_emscripten}/cmake/Modules/Platform/Emscripten.cmake")
  # Debian's emcc is a wrapper script beside the tree.
  set(_offroad_emscripten /usr/share/emscripten)
endif()
include("${_offroad_emscripten}/cmake/Modules/Platform/Emscripten.cmake")

set(OFFROAD_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web by scripts/build-web-deps")
if(NOT OFFROAD_WEB_DEPS)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-web-deps" --prefix
                  OUTPUT_VARIABLE _offroad_prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(OFFROAD_WEB_DEPS "${_offroad_prefix}" CACHE PATH "" FORCE)
endif()
# try_compile projects read this file again: hand them the prefix instead of asking once more.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OFFROAD_WEB_DEPS)
if(NOT EXISTS "${OFFROAD_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No complete web libraries in ${OFFROAD_WEB_DEPS}: run `make web-deps` first")
endif()

# find_package and find_library search the prefix (emscripten's toolchain restricts them to its
# root paths); pkg-config reads only the prefix's .pc files.
list(PREPEND CMAKE_FIND_ROOT_PATH "${OFFROAD_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${OFFROAD_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# emcc's optimiser passes at -O1 and above run Debian's acorn module under node.
set(ENV{NODE_PATH} /usr/share/nodejs)

# The game throws and catches (bad content, bad options), which emcc leaves out unless asked. The
# headers in web-libcxx/ stand in for the C++20 parts this emscripten's libc++ lacks.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine -isystem ${CMAKE_CURRENT_LIST_DIR}/web-libcxx")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
