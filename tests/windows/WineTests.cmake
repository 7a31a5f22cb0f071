# The Windows suites run as Windows programs under Wine: ctest starts each through the wrapper
# made here (CMAKE_CROSSCOMPILING_EMULATOR, taken by every executable made after this).

include(${PROJECT_SOURCE_DIR}/cmake/WindowsRuntime.cmake)

# Wine's drive Z: is the root of this machine's file system.
function(dorvanex_wine_path out path)
    string(REPLACE "/" "\\" path "Z:${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(folders)
foreach(dll ${DORVANEX_COMPILER_RUNTIME})
    get_filename_component(folder "${dll}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()
get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin "${qt_core}" DIRECTORY)
list(APPEND folders "${qt_bin}")
list(REMOVE_DUPLICATES folders)
set(wine_folders)
foreach(folder ${folders})
    dorvanex_wine_path(wine_folder "${folder}")
    list(APPEND wine_folders "${wine_folder}")
endforeach()
string(JOIN ";" DORVANEX_WINEPATH ${wine_folders})

# The window's suites run on Qt's offscreen platform, which is built for them and shipped with
# nothing.
if(NOT TARGET Qt6::QOffscreenIntegrationPlugin)
    message(FATAL_ERROR "This Qt for Windows has no offscreen platform: build it with scripts/windows-qt")
endif()
get_target_property(offscreen Qt6::QOffscreenIntegrationPlugin IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_plugins "${offscreen}" DIRECTORY)
get_filename_component(qt_plugins "${qt_plugins}" DIRECTORY)
dorvanex_wine_path(DORVANEX_WINE_PLUGIN_PATH "${qt_plugins}")

# Qt's offscreen platform on Windows takes its fonts from one folder: the Linux build's own,
# from fonts-liberation2.
find_path(DORVANEX_TEST_FONTS LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT DORVANEX_TEST_FONTS)
    message(FATAL_ERROR "The window's suites need fonts: apt install fonts-liberation2")
endif()
dorvanex_wine_path(DORVANEX_WINE_FONTS "${DORVANEX_TEST_FONTS}")

set(DORVANEX_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-test.in ${PROJECT_BINARY_DIR}/wine-test @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_BINARY_DIR}/wine-test)
