#include "driver/startup.h"

#include <cstdlib>

#include "board/bitboard.h"
#include "book/polyglot.h"
#include "driver/config_file.h"
#include "driver/fatal.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/run_inputs.h"
#include "driver/run_modes.h"
#include "driver/switches.h"
#include "eval/evaluate.h"
#include "eval/kpk.h"
#include "platform/platform.h"
#include "search/params.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/transposition.h"

int StartUp(int argc, char** argv) {
  PrepareStandardStreams();
  std::srand(static_cast<unsigned>(WallClockMs()));

  CTD = NewThreadRecord(0xff);
  if (!CTD) FailAndExit(kExitStartupFailure, "cannot allocate the game record");

  InitBoardTables();
  InitKPKBitbase();

  ResetSearchData();
  ResetProgramBlock();
  DefaultPersonality = PersonalityDefaults();
  Personality = DefaultPersonality;

  const int mode = ApplySwitches(argc, argv);
  // Known before anything can open the log: "-log" in any place, or "Log"
  // in the configuration file loaded below.
  NameJobInput(JobInputFile(mode));

  SearchData.n_threads = static_cast<u8>(Personality.Threads & 0xff);
  if (CreateThreadPool(SearchData.n_threads) != 0)
    FailAndExit(kExitStartupFailure, "cannot create the search threads");

  SearchData.hash_mb = Personality.Hash;
  if (!HashInit()) FailAndExit(kExitStartupFailure, "cannot allocate %d MB for the hash table", Personality.Hash);

  if (Personality.Log && !LogFileOpen()) OpenLogFile();
  if (const char* failure = BeginTimerResolution()) ShowMessage(failure);
  // A book named by "-book" is looked at once, now that a log may take the line.
  PG_CheckBookFile(Personality.OwnBook_File);

  // Values given on the command line become the defaults that "uci" reports.
  DefaultPersonality = Personality;
  if (Personality.ConfigFilePath[0]) LoadConfigFile();

  SetSearchParams();
  EvalInit();
  Personality.params_changed = 0;
  return mode;
}

void ShutDown() {
  KillThreadPool(SearchData.n_threads);
  HashFree();
  FreeThreadRecord(CTD);
  CTD = nullptr;
  EndTimerResolution();
  CloseLogFile();
}
