# The alignment wizard's instruction pages, made at configure time from a few page bodies under
# resources/wizhelp: one set for every axis, error kind and axis type that the wizard's page rule
# names, in the program-files folder "Maintix/Orvane/Wiz Help" and its model subfolders.
set(wizhelp_src ${CMAKE_SOURCE_DIR}/resources/wizhelp)
set(wizhelp_dst "${ORVANE_SHARE_DIR}/Maintix/Orvane/Wiz Help")
# A changed page body makes the next build configure again.
file(GLOB wizhelp_bodies ${wizhelp_src}/*.body)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wizhelp_bodies})

set(wizhelp_defl_note "<p class=\"note\">This line is a deflection line of the machine: mount the optics at the \
offset position the calibration template gives for it, not on the centre of the axis.</p>")
set(wizhelp_arm_note "<p class=\"note\">Here roll comes from straightness readings taken at the two ends of an \
arm of known length: fix the straightness optics on the arm as the template's roll bar length says.</p>")
set(wizhelp_cmm_note "<p class=\"note\">This machine's Y beam deflects under the moving carriage: mount the \
optics at the deflection position the calibration template gives.</p>")

# wizhelp_page(<file> <body> <step> <steps> <title>): one page from one body.
function(wizhelp_page file body step steps title)
    file(READ ${wizhelp_src}/${body}${step}.body BODY)
    string(CONFIGURE "${BODY}" BODY @ONLY)
    set(STEP ${step})
    set(STEPS ${steps})
    set(TITLE "${title}")
    configure_file(${wizhelp_src}/Page.htm.in "${file}" @ONLY)
endfunction()

# wizhelp_kind(<name> <body> <steps> <title>): the pages of one error kind for the axis set by the
# caller (prefix, AXIS, TAXIS) in every folder and axis type.
function(wizhelp_kind name body steps title)
    foreach(folder "" "Horizontal/" "FLEX_XY_MEAS/")
        # The drawings lie once, in the main folder.
        set(IMG "")
        if(folder)
            set(IMG "../")
        endif()
        foreach(suffix "" "_Deflection")
            set(NOTE "${KIND_NOTE}")
            if(suffix)
                set(NOTE "${NOTE}${wizhelp_defl_note}")
            endif()
            foreach(step RANGE 1 ${steps})
                wizhelp_page("${wizhelp_dst}/${folder}${prefix}${name}${suffix}${step}.htm"
                             ${body} ${step} ${steps} "${TAXIS}${title}")
            endforeach()
        endforeach()
    endforeach()
endfunction()

foreach(drawing LinearSetup.svg StraightnessSetup.svg AngleSetup.svg LevelSetup.svg RollSetup.svg)
    configure_file(${wizhelp_src}/${drawing} "${wizhelp_dst}/${drawing}" COPYONLY)
endforeach()

foreach(axis X Y Z none)
    if(axis STREQUAL "none")
        set(prefix "")
        set(AXIS "measured")
        set(TAXIS "Measured axis, ")
    else()
        set(prefix "${axis}_")
        set(AXIS ${axis})
        set(TAXIS "${axis} ")
    endif()
    set(KIND_NOTE "")
    wizhelp_kind(Linear Linear 4 "linear")
    set(PLANE horizontal)
    set(DIRECTION "sideways (horizontally)")
    wizhelp_kind(StrHor Str 3 "horizontal straightness")
    set(PLANE vertical)
    set(DIRECTION "up and down (vertically)")
    wizhelp_kind(StrVer Str 3 "vertical straightness")
    set(KIND pitch)
    set(BEAMS "in the plane in which the ram pitches (on a horizontal axis: one above the other)")
    wizhelp_kind(Pitch Angle 3 "pitch")
    set(KIND yaw)
    set(BEAMS "in the plane in which the ram yaws (on a horizontal axis: side by side)")
    wizhelp_kind(Yaw Angle 3 "yaw")
    wizhelp_kind(Roll Roll 3 "roll")
    if(axis STREQUAL "X" OR axis STREQUAL "Y")
        set(KIND_NOTE "${wizhelp_arm_note}")
        wizhelp_kind(RollArm Roll 3 "roll")
    endif()
    if(axis STREQUAL "Y")
        set(KIND_NOTE "${wizhelp_cmm_note}")
        wizhelp_kind(Roll_DeflectionCmm Roll 3 "roll")
        set(KIND pitch)
        set(BEAMS "in the plane in which the ram pitches (on a horizontal axis: one above the other)")
        wizhelp_kind(Pitch_DeflectionCmm Angle 3 "pitch")
    endif()
endforeach()

install(DIRECTORY "${wizhelp_dst}" DESTINATION share/Maintix/Orvane)
