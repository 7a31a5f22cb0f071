# What the Windows programs need at run time beside their own code and their modules (installed
# beside them by dorvanex_add_module), for the packages and for the tests under Wine: the
# runtime DLLs of the compiler (the posix-threads mingw-w64's), Qt's DLLs, and the platform and
# style plugins.

set(DORVANEX_COMPILER_RUNTIME)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know ${dll}: install mingw-w64")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND DORVANEX_COMPILER_RUNTIME "${path}")
endforeach()

# PrintSupport for the window's printed sheet; in Qt 6 it holds Windows' printers itself, with
# no plugin beside it.
set(DORVANEX_QT_RUNTIME Qt6::Core Qt6::Gui Qt6::PrintSupport Qt6::Widgets)
# Each plugin with the folder Qt looks for it in, beside the programs.
set(DORVANEX_QT_PLUGINS
    Qt6::QWindowsIntegrationPlugin platforms
    Qt6::QWindowsVistaStylePlugin styles)
