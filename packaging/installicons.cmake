# Run at install time (install(SCRIPT)): draws the PNG icons of the hicolor
# theme from shopdesk.svg, so that the drawing has a single source.
find_program(SHOPDESK_RSVG_CONVERT rsvg-convert)
if(NOT SHOPDESK_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin, installed by scripts/setup) is needed to draw the icons")
endif()
get_filename_component(svg "${CMAKE_CURRENT_LIST_DIR}/shopdesk.svg" ABSOLUTE)
foreach(size 16 32 48 64 128 256)
  set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${size}x${size}/apps")
  file(MAKE_DIRECTORY "${dir}")
  message(STATUS "Drawing: ${dir}/shopdesk.png")
  execute_process(COMMAND "${SHOPDESK_RSVG_CONVERT}" -w ${size} -h ${size} -o "${dir}/shopdesk.png" "${svg}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${dir}/shopdesk.png (${failed})")
  endif()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dir}/shopdesk.png")
endforeach()
