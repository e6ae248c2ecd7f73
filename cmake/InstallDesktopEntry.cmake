# Installs the desktop entry with the installed program's full path in Exec and TryExec: a prefix
# that is not on PATH still opens documents from the desktop. Run by the install step, which sets
# ORVANE_DESKTOP_TEMPLATE.
get_filename_component(orvane_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(orvane_program "${orvane_prefix}/bin/Orvane")

# TryExec is a plain string value; Exec's argument is quoted when it holds a reserved character,
# with the quoting's own escapes, and both take the string escapes of a desktop entry on top.
string(REPLACE "\\" "\\\\" orvane_try "${orvane_program}")
set(orvane_arg "${orvane_program}")
if(orvane_arg MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" orvane_arg "${orvane_arg}")
    set(orvane_arg "\"${orvane_arg}\"")
endif()
string(REPLACE "\\" "\\\\" orvane_arg "${orvane_arg}")
string(REPLACE "%" "%%" orvane_arg "${orvane_arg}")
foreach(var orvane_try orvane_arg)
    string(REPLACE "\n" "\\n" ${var} "${${var}}")
    string(REPLACE "\t" "\\t" ${var} "${${var}}")
endforeach()

file(READ "${ORVANE_DESKTOP_TEMPLATE}" orvane_entry)
string(REGEX REPLACE "\nExec=Orvane " "\nTryExec=${orvane_try}\nExec=${orvane_arg} " orvane_entry "${orvane_entry}")
set(orvane_target "$ENV{DESTDIR}${orvane_prefix}/share/applications/orvane.desktop")
message(STATUS "Installing: ${orvane_target}")
file(WRITE "${orvane_target}" "${orvane_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${orvane_prefix}/share/applications/orvane.desktop")
