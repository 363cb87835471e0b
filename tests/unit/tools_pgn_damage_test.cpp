// A fault in one game never costs another: every PGN reader (the book
// builder, the scanner in its four modes, the console's "load") reads every
// other game of a damaged file as it reads it in the sound one.  The
// damages are generated (pgn_damage.h): each kind of damage, from fixed
// seeds, at places drawn in the tag section, the movetext, inside a comment
// and at the game's end, and together they must reach every place each
// kind can reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "driver_fixture.h"
#include "pgn_damage.h"
#include "pgn_readings.h"

namespace {

// The seeds of each kind's damages: fixed, so that a failure repeats.
constexpr std::uint32_t kSeeds = 16;

class PgnDamageTest : public DriverTest {};

TEST_F(PgnDamageTest, AFaultInOneGameNeverCostsAnother) {
  const std::string corpus = DataAvailable("pgn/corpus.pgn") ? ReadFileText(DataPath("pgn/corpus.pgn")) : "";
  const PgnGames games(DamageFixture(corpus));
  ASSERT_GE(games.Count(), 6);
  OtherGamesCheck check(games);
  for (int k = 0; k < kDamageKinds; ++k) {
    const auto kind = static_cast<DamageKind>(k);
    std::uint32_t reached = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      const Damage damage = games.Damaged(kind, SeededChoices(seed * 101 + k));
      reached |= damage.place;
      EXPECT_EQ(check.Check(damage), "") << "seed " << seed << ": " << damage.what << ":\n"
                                         << VisibleLayout(damage.text);
    }
    const std::uint32_t missing = DamagePlacesOf(kind) & ~reached;
    EXPECT_EQ(missing, 0u) << DamageKindName(kind) << ": no damage " << DamagePlaceNames(missing);
  }
}

}  // namespace
