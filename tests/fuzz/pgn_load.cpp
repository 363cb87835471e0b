// PGN games through the console's "load": one game of the file is replayed
// on the game position.
//
// The game is chosen the three ways "load" knows (the first game, a game
// number, the game holding a text), by the input's length.  Whatever the
// file holds, the game record left behind must be consistent and playable
// and hold only legal moves (CheckGameRecord); a FEN tag that sets an
// impossible placement is passed over by that check.
#include <cstdint>

#include "driver/game_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  WriteScratchFile("games.pgn", std::string_view(reinterpret_cast<const char*>(data), size));
  const char* const selectors[] = {"", "2", "Result"};
  LoadGame("games.pgn", selectors[size % 3]);
  CheckGameRecord(CTD, "after load");
  return 0;
}
