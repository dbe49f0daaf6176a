# lgv_asset_table(TARGET DIST_DIR FUNCTION [BUILT_BY STAMP])
# Packs every file under DIST_DIR into an object library TARGET that defines `lgv::AssetTable FUNCTION()`.
# The file list is globbed with CONFIGURE_DEPENDS, so adding, removing or changing a file of DIST_DIR
# re-runs the packer on the next build; a missing DIST_DIR yields an empty table. BUILT_BY names the
# output of the rule that (re)makes DIST_DIR in this build: the packer then runs after that rule, and
# waits on it instead of on the files it is about to replace.
function(lgv_asset_table target dist_dir function)
  cmake_parse_arguments(PARSE_ARGV 3 _arg "" "BUILT_BY" "")
  set(_cpp "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  set(_bin "${CMAKE_CURRENT_BINARY_DIR}/${target}.bin")
  if(_arg_BUILT_BY)
    # The rule that remakes DIST_DIR says when its files changed, added and removed ones too; a glob
    # here would only re-run CMake (and repack) once the first build has made the folder.
    set(_inputs "${_arg_BUILT_BY}")
  else()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${dist_dir}/*")
    # The file list itself is a dependency (rewritten only when it changes), so files that appear or go
    # away repack the table even when their time stamps are older than the last packing.
    set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}.files")
    string(JOIN "\n" _names ${_files})
    file(CONFIGURE OUTPUT "${_list}" CONTENT "${_names}\n")
    set(_inputs "${_list}" ${_files})
  endif()
  # The packer rewrites the source and the blob only when they change; the stamp records the run.
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  add_custom_command(
    OUTPUT "${_stamp}"
    BYPRODUCTS "${_cpp}" "${_bin}"
    COMMAND lgv-pack-assets "${dist_dir}" "${_cpp}" "${_bin}" "${function}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
    DEPENDS lgv-pack-assets ${_inputs}
    COMMENT "Packing assets of ${dist_dir}"
    VERBATIM)
  add_library(${target} OBJECT "${_cpp}")
  set_source_files_properties("${_cpp}" PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${_stamp};${_bin}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
