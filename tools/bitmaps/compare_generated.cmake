# Runs the bitmap generator into an empty folder and compares what it writes with the
# committed files, byte for byte, in both directions (nothing missing, nothing extra).
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${RESOURCES} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()
file(GLOB_RECURSE committed RELATIVE ${RESOURCES} ${RESOURCES}/bitmaps/*.bmp ${RESOURCES}/icon/*.ico)
file(GLOB_RECURSE generated RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(SORT committed)
list(SORT generated)
if(NOT committed STREQUAL generated)
    message(FATAL_ERROR "committed files: ${committed}\ngenerated files: ${generated}")
endif()
foreach(name IN LISTS generated)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${RESOURCES}/${name} ${OUTPUT}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${name} differs from what the generator makes of its pixel map: "
                            "regenerate with astrelon_bitmaps ${RESOURCES} ${RESOURCES}")
    endif()
endforeach()
list(LENGTH generated count)
message(STATUS "${count} files match")
