# Read by cpack before it packs. Without dpkg-shlibdeps (or file, which CPack
# runs to find the binaries) CPack still makes a .deb, only one whose Depends
# lack every linked library; stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool dpkg-shlibdeps file)
    find_program(SHOPDESK_TOOL_${tool} ${tool})
    if(NOT SHOPDESK_TOOL_${tool})
      message(FATAL_ERROR "${tool} is needed to list the package's dependencies (scripts/setup installs it)")
    endif()
  endforeach()
endif()
