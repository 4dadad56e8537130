# Run with cmake -P (tests/app/CMakeLists.txt): -DLDD, -DNM, -DTOOL (lumetra-cli), -DMODULE (its PDF
# report module). Fails naming what it found.

# What the tool loads at start: Qt Core, and neither Qt Gui nor what Gui brings with it.
execute_process(COMMAND ${LDD} ${TOOL} OUTPUT_VARIABLE loaded ERROR_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT loaded MATCHES "libQt6Core")
    message(FATAL_ERROR "ldd cannot list what ${TOOL} loads (exit ${rc}):\n${loaded}")
endif()
set(gui_libraries libQt6Gui libQt6Widgets libQt6OpenGL libEGL libGL libGLX libOpenGL libfontconfig libfreetype
    libharfbuzz libpng libX11 libxcb libxkbcommon libwayland)
foreach(library IN LISTS gui_libraries)
    if(loaded MATCHES "(^|[\n\t /])${library}[.-]")
        message(FATAL_ERROR "${TOOL} loads ${library} at start:\n${loaded}")
    endif()
endforeach()

# The module's dynamic symbols: its three entry points and nothing of the libraries inside it, which
# the tool holds copies of too.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols ERROR_VARIABLE nm_error
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm cannot read ${MODULE} (exit ${rc}): ${nm_error}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(entries "")
set(others "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    if(name MATCHES "^lumetra_report_pdf_(version|run_with_gui|write)$")
        list(APPEND entries ${name})
    else()
        list(APPEND others ${name})
    endif()
endforeach()
list(LENGTH entries found)
if(NOT found EQUAL 3 OR others)
    message(FATAL_ERROR "${MODULE} should show only its three entry points; it shows:\n${symbols}")
endif()
