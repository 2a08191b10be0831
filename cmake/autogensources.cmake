# A file added to a target's folder (globbed with CONFIGURE_DEPENDS) configures
# again, but the target's moc step keeps its old timestamp and never scans the
# new file, whose "#include "x.moc"" then fails. Dropping the timestamp when
# the list of sources changed makes the step run again.
function(shopdesk_autogen_follows_sources target)
  set(sources ${ARGN})
  if(NOT "${sources}" STREQUAL "${SHOPDESK_AUTOGEN_SOURCES_${target}}")
    get_target_property(binary_dir ${target} BINARY_DIR)
    file(REMOVE ${binary_dir}/${target}_autogen/timestamp)
    set(SHOPDESK_AUTOGEN_SOURCES_${target} "${sources}" CACHE INTERNAL "")
  endif()
endfunction()
