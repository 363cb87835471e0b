// PGN games through the scanner (switches "-scan_pgn1" to "-scan_pgn4"), in
// the mode the input's length chooses.
//
// Every EPD record the scanner writes ("tmp.epd", and the refutations of
// "tmpX.epd" in mode 1) must read back: its FEN sets a playable position,
// and its "bm" move, when the record kept its ';', is a legal move there.
// The game record must be left consistent (CheckGameRecord).
#include <cstdint>
#include <sstream>
#include <string>

#include "board/movegen.h"
#include "board/notation.h"
#include "fuzz_support.h"
#include "tools/epd_record.h"
#include "tools/pgn_scanner.h"

namespace {

void CheckRecords(const char* file) {
  std::istringstream in(ReadScratchFile(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
    Parse_EPD(line.c_str(), fen, bm, am, id, ce, c0);
    FuzzCheck(SetPosition(&CTD->pos, fen) >= -1, "%s: the record '%s' sets no position", file, line.c_str());
    CheckPosition(&CTD->pos, file);
    if (!bm[0]) continue;
    Move move = kNullMove;
    char text[kEpdBm + 1];
    std::snprintf(text, sizeof text, "%s", bm);
    FuzzCheck(IsValidMove(text, &move) == 1 && IsLegalMove(&CTD->pos, move),
              "%s: the move of record '%s' is not a legal move there", file, line.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  WriteScratchFile("games.pgn", std::string_view(reinterpret_cast<const char*>(data), size));
  const int mode = 1 + static_cast<int>(size % 4);
  FuzzCheck(Scan_PGN_File("games.pgn", mode) == 0, "the scanner refused its input");
  CheckGameRecord(CTD, "after the scan");
  CheckRecords(mode == 1 ? "tmpX.epd" : "tmp.epd");
  return 0;
}
