// A fault costs only the text it touches, drawn at random: the input's
// bytes are the draws of pgn_damage.h (the kind of damage, the game, the
// place), applied to the damage fixture.  Every PGN reader (the book
// builder, the scanner in its four modes, "load" of every game number)
// must read every other game as it reads it in the sound file, and a damage
// that touches no move must cost nothing at all.  The readings run in a
// child process forked from the set-up engine (pgn_readings.h); the
// fixture's own readings are made once, at start-up, outside any input's
// time.
#include <cstdint>
#include <string>

#include "../support/pgn_damage.h"
#include "../support/pgn_readings.h"
#include "fuzz_support.h"

namespace {

struct Fixture {
  PgnGames games{DamageFixture(ReadDataFile("pgn/corpus.pgn"))};
  DamageCheck check{games};
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzRun run;
  std::string error;
  FuzzCheck(TheFixture().check.Prepare(&error), "the fixture's readings: %s", error.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  Fixture& fixture = TheFixture();
  const Damage damage = DrawDamage(fixture.games, ByteChoices(data, size));
  const std::string fault = fixture.check.Check(damage);
  FuzzCheck(fault.empty(), "%s:\n%s\n%s", damage.what.c_str(), VisibleLayout(damage.text).c_str(), fault.c_str());
  return 0;
}
