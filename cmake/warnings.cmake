# The project's warnings, one list for both builds: the host's and the browser's
# (web/CMakeLists.txt includes this file too). KW_WERROR, an option that CI turns on, makes them
# errors.
set(KW_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    $<$<BOOL:${KW_WERROR}>:-Werror>)

# The warnings are set on the project's own targets only: code the project does not own (a
# dependency built from source, say) is compiled with its own flags. kw_set_project_warnings
# is called once, at the end of the top CMakeLists.txt, and walks every directory of the
# project, so that a target added anywhere gets the same warnings without a call of its own.
function(kw_set_warnings_in_directory directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${KW_WARNING_FLAGS})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    kw_set_warnings_in_directory(${subdirectory})
  endforeach()
endfunction()

function(kw_set_project_warnings)
  kw_set_warnings_in_directory(${PROJECT_SOURCE_DIR})
endfunction()
