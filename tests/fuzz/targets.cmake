# The fuzz targets: each NAME is the source tests/fuzz/NAME.cpp, the fuzzer
# vrel_fuzz_NAME of the fuzz build, and the folder of kept inputs
# tests/fuzz/regressions/NAME that CI and the unit-test build replay.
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
