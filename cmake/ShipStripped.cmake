# A shipped Windows program goes out stripped; the program as linked, with its symbols and line
# tables, stays beside it as <program>.debug, which the stripped one names (a GNU debug link), so a
# debugger or a crash analysis finds them.
function(zr_ship_stripped target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${target}>"
                "$<TARGET_FILE:${target}>.debug"
        COMMAND "${CMAKE_STRIP}" --strip-all "$<TARGET_FILE:${target}>"
        COMMAND "${CMAKE_OBJCOPY}" "--add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug"
                "$<TARGET_FILE:${target}>"
        WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>"
        COMMENT "Stripping ${target}, its symbols kept beside it")
endfunction()
