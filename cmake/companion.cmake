# Companion executables: small programs the panel runs for work it keeps out
# of its own process. Built beside the panel's binary, installed in the
# install's libexec directory; the panel finds them in either place by the
# way from its own directory (src/platform/process/companion.cpp), so that
# an install under any prefix finds its own.
include(GNUInstallDirs)
set(ORVALENT_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/orvalent)
file(RELATIVE_PATH ORVALENT_LIBEXEC_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ORVALENT_LIBEXECDIR})

# orvalent_companion(NAME SOURCE...): the executable NAME, built and
# installed where CompanionProgram looks for it, and named in the global
# property ORVALENT_COMPANIONS.
function(orvalent_companion name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ORVALENT_COMPANIONS ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${ORVALENT_LIBEXECDIR})
endfunction()
