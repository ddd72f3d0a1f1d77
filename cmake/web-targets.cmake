# The browser build's outputs, included by CMakeLists.txt under emscripten only:
#   offroad        the page's program: offroad.js + offroad.wasm, into OFFROAD_WEB_PAGE with
#                  web/index.html and the content package (offroad.data + offroad-data.js)
#   offroad_node   the same game for Node on the host's own files (-sNODERAWFS), which runs the
#                  acceptance scripts headless the way the desktop binary does
#   libcxx_gaps_check  the toolchain's stand-ins (cmake/web-libcxx/) against the desktop's results
set(OFFROAD_WEB_PAGE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the browser page is written to")

# emcc's optimiser passes at -O1 and above run Debian's acorn module under node, at link time.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

set(offroad_web_common_links
    -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
    # SDL2 built outside emscripten's own port calls these functions of emscripten's runtime (a
    # file: their names start with a dollar sign, which no shell quoting carries through make).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/runtime-functions.json")

set_target_properties(offroad PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${OFFROAD_WEB_PAGE}")
target_link_options(offroad PRIVATE ${offroad_web_common_links}
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    # The browser test reads the saved store back through the page's file system.
    -sEXPORTED_RUNTIME_METHODS=FS
    "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET offroad APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

add_executable(offroad_node src/app/main.cpp)
target_link_libraries(offroad_node PRIVATE app_wiring)
set_target_properties(offroad_node PROPERTIES OUTPUT_NAME offroad-node SUFFIX ".js")
target_link_options(offroad_node PRIVATE ${offroad_web_common_links}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sMAX_WEBGL_VERSION=2)

# The stand-ins for the library's C++20 gaps, checked under Node (tests/web/node-scripts).
add_executable(libcxx_gaps_check tests/web/libcxx_gaps_check.cpp)
set_target_properties(libcxx_gaps_check PROPERTIES SUFFIX ".js")
target_link_options(libcxx_gaps_check PRIVATE -fexceptions -sENVIRONMENT=node -sEXIT_RUNTIME=1)

# The page itself and the content package: a content edit repacks the data without a relink.
file(GLOB_RECURSE offroad_content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT "${OFFROAD_WEB_PAGE}/offroad.data" "${OFFROAD_WEB_PAGE}/offroad-data.js"
  COMMAND env NODE_PATH=/usr/share/nodejs "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/package-web-content"
          "${CMAKE_SOURCE_DIR}/content" "${CMAKE_BINARY_DIR}/content-package" "${OFFROAD_WEB_PAGE}"
  DEPENDS ${offroad_content_files} "${CMAKE_SOURCE_DIR}/scripts/package-web-content"
  COMMENT "Packing the content for the page")
add_custom_command(
  OUTPUT "${OFFROAD_WEB_PAGE}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${OFFROAD_WEB_PAGE}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
add_custom_target(web_page ALL DEPENDS "${OFFROAD_WEB_PAGE}/offroad.data" "${OFFROAD_WEB_PAGE}/index.html")
