#include "test_support.h"

#include <cstdlib>
#include <filesystem>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "eval/kpk.h"
#include "search/records.h"

std::string DataDir() {
  if (const char* env = std::getenv("VREL_DATA"); env && *env) return env;
  return std::string(VREL_SOURCE_DIR) + "/../shared/data";
}

std::string DataPath(const std::string& relative) { return DataDir() + "/" + relative; }

bool DataAvailable(const std::string& relative) { return std::filesystem::exists(DataPath(relative)); }

void InitEngineForTests() {
  static bool done = false;
  if (done) return;
  done = true;
  InitBoardTables();
  InitKPKBitbase();
  InitZobristKeys();
  if (!CTD) CTD = NewThreadRecord(0xff);
}
