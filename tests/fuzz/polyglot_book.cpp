// Polyglot book files: the probe of PG_GetBookMove on any file.
//
// The input's first line is a FEN (the start position when it is refused),
// the rest the bytes of the book file.  The position is probed with three
// "OwnBook_Variety" settings, in UCI mode and in console mode (whose
// candidate lines differ): the answer is 0 or a legal move of the position,
// and the probe leaves the position as it was.
#include <cstdint>

#include "../support/position_checks.h"
#include "board/movegen.h"
#include "book/polyglot.h"
#include "driver/program_state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string fen(FirstLine(input));
  SetGameFen(fen.c_str());
  WriteScratchFile("book.bin", AfterFirstLine(input));

  Position* pos = &CTD->pos;
  const Position before = *pos;
  PBlock.noise = 0;  // the console lists every candidate
  const int settings[][2] = {{25, 1}, {100, 0}, {0, 1}};
  for (const auto& [variety, uci_mode] : settings) {
    Personality.OwnBook_Variety = static_cast<i16>(variety);
    PBlock.uci_mode = static_cast<i16>(uci_mode);
    const Move move = PG_GetBookMove(pos, "book.bin");
    FuzzCheck(move == kNullMove || IsLegalMove(pos, move), "the book answers %04x, which is not legal", move);
    FuzzCheck(SamePosition(before, *pos), "the probe changed the position");
  }
  return 0;
}
