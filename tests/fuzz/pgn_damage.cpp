// A fault in one game never costs another, drawn at random: the input's
// bytes are the draws of pgn_damage.h (the kind of damage, the game, the
// place), applied to the damage fixture; every PGN reader (the book
// builder, the scanner in its four modes, "load" of every game number)
// must read every other game as it reads it in the sound file.  The
// readings run in a child process forked from the set-up engine
// (pgn_readings.h).
#include <cstdint>
#include <string>

#include "../support/pgn_damage.h"
#include "../support/pgn_readings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  static const PgnGames games(DamageFixture(ReadDataFile("pgn/corpus.pgn")));
  static OtherGamesCheck check(games);
  const Choices choose = ByteChoices(data, size);
  const auto kind = static_cast<DamageKind>(choose(kDamageKinds));
  const Damage damage = games.Damaged(kind, choose);
  const std::string fault = check.Check(damage);
  FuzzCheck(fault.empty(), "%s:\n%s\n%s", damage.what.c_str(), VisibleLayout(damage.text).c_str(), fault.c_str());
  return 0;
}
