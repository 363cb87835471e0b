// What every fuzz target shares: the engine set up once as start-up sets it
// up, a clean state and a scratch working directory for every input, and the
// checks of what must hold after a reader has run.
//
// The readers work on global state (the game record CTD, SearchData,
// Personality, the input queue) and on fixed file names in the working
// directory, so each input starts from the same state: FuzzRun resets the
// records the readers change and makes a private scratch directory the
// working directory for the length of one input, emptied first, so no file
// of one input reaches the next and nothing is left behind (the directory
// goes when the process ends).  The engine runs without a thread pool and
// with a 1 MB table: nothing a reader does may start a search.
//
// A check that fails prints what was found and aborts, which libFuzzer
// reports as a crash and keeps the input.  Standard output goes to
// /dev/null: the readers print a great deal, and the fuzzer's own report is
// on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/position.h"
#include "driver/options.h"
#include "search/records.h"

// Resets the engine's records for one input and makes the scratch directory
// (emptied) the working directory until the object goes.  The first one also
// sets the engine up.
class FuzzRun {
 public:
  FuzzRun();
  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;
};

// Prints the message (and the game position) to standard error and aborts
// when `ok` is false.
void FuzzCheck(bool ok, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The fuzz input as text: the bytes up to the first NUL.
std::string InputText(const std::uint8_t* data, std::size_t size);
// The first line of a text (without its line end) and what follows it.
std::string_view FirstLine(std::string_view text);
std::string_view AfterFirstLine(std::string_view text);

// A file of the shared test data ($VREL_DATA, else the folder shared/data
// beside the repository) whole; "" when it is not there.
std::string ReadDataFile(const char* relative);

// Writes bytes to a file of the scratch directory; reads one back whole.
void WriteScratchFile(const char* name, std::string_view bytes);
std::string ReadScratchFile(const char* name);

// Sets the game position from `fen` when SetPosition accepts it; otherwise
// the start position.  True when `fen` was used.
bool SetGameFen(const char* fen);

// The position's fields agree with its placement (PositionFault).
void CheckPosition(const Position* pos, const char* where);

// The game record as a whole: its position is consistent and playable, and
// taking back every move of its history goes through consistent positions in
// which each move was legal, to a start from which replaying the moves gives
// the same position again.  Histories that start from an impossible
// placement are only unwound and replayed.
void CheckGameRecord(ThreadRecord* r, const char* where);

// Every option that only the option setter writes lies within its range, and
// every text option is terminated within its field.
void CheckOptionRanges(const PersonalityRecord& p, const char* where);
