# Makes the portable zip and the installer from the staged files (cmake -P, run by the target
# windows_packages). Takes STAGED (the folder cmake --install filled, named as the zip's top
# folder), ZIP, SETUP, NSI (the installer's template), ICON, MAKENSIS and the version parts
# VERSION, VERSION_MAJOR and VERSION_MINOR, and STRIP.

get_filename_component(staged_parent "${STAGED}" DIRECTORY)
get_filename_component(staged_name "${STAGED}" NAME)

# Without the compilers' symbols, which only a debugger reads: a third of the size.
file(GLOB_RECURSE binaries "${STAGED}/*.exe" "${STAGED}/*.dll")
execute_process(COMMAND "${STRIP}" --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)

file(REMOVE "${ZIP}" "${SETUP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "${staged_name}"
    WORKING_DIRECTORY "${staged_parent}" COMMAND_ERROR_IS_FATAL ANY)

# The installer installs, and its uninstaller removes, each staged file by name.
file(GLOB_RECURSE files RELATIVE "${STAGED}" "${STAGED}/*")
list(SORT files)
set(install_list)
set(uninstall_list)
set(folders)
set(size 0)
foreach(file ${files})
    string(REPLACE "/" "\\" windows_file "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(folder)
        list(APPEND folders "${windows_folder}")
        string(APPEND install_list "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    else()
        string(APPEND install_list "SetOutPath \"$INSTDIR\"\n")
    endif()
    string(APPEND install_list "File \"${STAGED}/${file}\"\n")
    string(APPEND uninstall_list "Delete \"$INSTDIR\\${windows_file}\"\n")
    file(SIZE "${STAGED}/${file}" bytes)
    math(EXPR size "${size} + ${bytes}")
endforeach()
string(APPEND install_list "SetOutPath \"$INSTDIR\"\n")
list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
    string(APPEND uninstall_list "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()

set(DORVANEX_INSTALL_LIST "${staged_parent}/install-files.nsh")
set(DORVANEX_UNINSTALL_LIST "${staged_parent}/uninstall-files.nsh")
file(WRITE "${DORVANEX_INSTALL_LIST}" "${install_list}")
file(WRITE "${DORVANEX_UNINSTALL_LIST}" "${uninstall_list}")
math(EXPR DORVANEX_STAGED_KB "${size} / 1024")
set(DORVANEX_STAGED "${STAGED}")
set(DORVANEX_SETUP "${SETUP}")
set(DORVANEX_ICON "${ICON}")
set(PROJECT_VERSION "${VERSION}")
set(PROJECT_VERSION_MAJOR "${VERSION_MAJOR}")
set(PROJECT_VERSION_MINOR "${VERSION_MINOR}")
configure_file("${NSI}" "${staged_parent}/dorvanex.nsi" @ONLY)
execute_process(COMMAND "${MAKENSIS}" -V2 -NOCD "${staged_parent}/dorvanex.nsi"
    COMMAND_ERROR_IS_FATAL ANY)
