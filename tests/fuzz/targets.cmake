# The fuzz targets: each NAME is the source tests/fuzz/NAME.cpp and the
# folder of kept inputs tests/fuzz/regressions/NAME.
set(VREL_FUZZ_TARGETS
    fen
    move_text
    command_line
    polyglot_book
    pgn_load
    pgn_scan
    book_build
    params_file
    config_file
    epd_record)

# Compiles every target's entry point under its own name and writes the
# table of fuzz_targets.h to `table`; the list of sources goes to `sources`.
function(vrel_fuzz_sources table sources)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(list "")
  set(text "#include \"${dir}/fuzz_targets.h\"\n")
  set(rows "")
  foreach(name ${VREL_FUZZ_TARGETS})
    list(APPEND list ${dir}/${name}.cpp)
    set_source_files_properties(${dir}/${name}.cpp PROPERTIES COMPILE_DEFINITIONS
                                LLVMFuzzerTestOneInput=VrelFuzz_${name})
    string(APPEND text "extern \"C\" int VrelFuzz_${name}(const std::uint8_t*, std::size_t);\n")
    string(APPEND rows "    {\"${name}\", VrelFuzz_${name}},\n")
  endforeach()
  list(LENGTH VREL_FUZZ_TARGETS count)
  string(APPEND text "extern const FuzzTarget kFuzzTargets[] = {\n${rows}};\n")
  string(APPEND text "extern const int kFuzzTargetCount = ${count};\n")
  file(GENERATE OUTPUT ${table} CONTENT "${text}")
  set(${sources} ${list} ${table} PARENT_SCOPE)
endfunction()
