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
    epd_record
    pgn_damage)

# The layout targets: one a reader of a file that users write, all in
# tests/fuzz/file_layout.cpp (entry point VrelFuzzLayout_READER), each
# named layout_READER with its kept inputs in tests/fuzz/regressions/layout_READER.
set(VREL_FUZZ_LAYOUT_READERS
    book
    scan1
    scan2
    scan3
    scan4
    analysis
    filter
    trainer
    get
    load
    config
    params)

# Every target's name, the layout targets' included.
set(VREL_FUZZ_ALL_TARGETS ${VREL_FUZZ_TARGETS})
foreach(reader ${VREL_FUZZ_LAYOUT_READERS})
  list(APPEND VREL_FUZZ_ALL_TARGETS layout_${reader})
endforeach()

# Compiles every target's entry point (and its LLVMFuzzerInitialize, where it
# has one) under its own name and writes the table of fuzz_targets.h to
# `table`; the list of sources goes to `sources`.
function(vrel_fuzz_sources table sources)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(list "")
  set(text "#include \"${dir}/fuzz_targets.h\"\n")
  set(rows "")
  foreach(name ${VREL_FUZZ_TARGETS})
    list(APPEND list ${dir}/${name}.cpp)
    set_source_files_properties(${dir}/${name}.cpp PROPERTIES COMPILE_DEFINITIONS
                                "LLVMFuzzerTestOneInput=VrelFuzz_${name};LLVMFuzzerInitialize=VrelFuzzInit_${name}")
    string(APPEND text "extern \"C\" int VrelFuzz_${name}(const std::uint8_t*, std::size_t);\n")
    # Weak: a target without a set-up of its own leaves it null.
    string(APPEND text "extern \"C\" __attribute__((weak)) int VrelFuzzInit_${name}(int*, char***);\n")
    string(APPEND rows "    {\"${name}\", VrelFuzz_${name}, VrelFuzzInit_${name}},\n")
  endforeach()
  list(APPEND list ${dir}/file_layout.cpp ${dir}/../support/layout_variants.cpp ${dir}/../support/layout_fixtures.cpp
       ${dir}/../support/pgn_damage.cpp ${dir}/../support/pgn_readings.cpp ${dir}/../support/child_reading.cpp)
  foreach(source file_layout.cpp fuzz_support.cpp)
    set_source_files_properties(${dir}/${source} PROPERTIES COMPILE_DEFINITIONS VREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
  foreach(reader ${VREL_FUZZ_LAYOUT_READERS})
    string(APPEND text "extern \"C\" int VrelFuzzLayout_${reader}(const std::uint8_t*, std::size_t);\n")
    string(APPEND rows "    {\"layout_${reader}\", VrelFuzzLayout_${reader}, nullptr},\n")
  endforeach()
  list(LENGTH VREL_FUZZ_ALL_TARGETS count)
  string(APPEND text "extern const FuzzTarget kFuzzTargets[] = {\n${rows}};\n")
  string(APPEND text "extern const int kFuzzTargetCount = ${count};\n")
  file(GENERATE OUTPUT ${table} CONTENT "${text}")
  set(${sources} ${list} ${table} PARENT_SCOPE)
endfunction()
