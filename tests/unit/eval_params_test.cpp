// The parameter table: layout, packing, fset, personality weights, tune
// marks and the "params.txt" reader and writer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/program_state.h"
#include "eval/param_file.h"
#include "eval/personality_weights.h"
#include "eval/report.h"
#include "eval_test_helpers.h"

namespace {

// Holds every slot up to kParamRoom, not just the fcnt registered ones, so a comparison of two
// snapshots also proves that nothing was written past the end of the table.
struct Snapshot {
  std::vector<PackedScore> value;
  std::vector<double> mg, eg;
};

// Copies the packed value and both unrounded doubles of each slot; the doubles matter because
// personality weights leave mg and eg unrounded while the packed halves are rounded.
Snapshot TakeSnapshot() {
  Snapshot s;
  for (int i = 0; i < kParamRoom; ++i) {
    s.value.push_back(flist[i].value);
    s.mg.push_back(flist[i].mg);
    s.eg.push_back(flist[i].eg);
  }
  return s;
}

// These read the halves of the packed value, which is what the evaluation uses, not the double mg
// and eg fields.
int Mg(const EvalParam* p) { return ScoreMg(p->value); }
int Eg(const EvalParam* p) { return ScoreEg(p->value); }

using EvalParams = EvalTest;

TEST(PackedScore, PacksAndReadsBackBothHalves) {
  struct Case {
    int mg, eg;
    PackedScore packed;
  };
  // Each packed number equals eg * 65536 + mg: 25 * 65536 - 185 = 1638215. A negative mg borrows
  // from the upper half, so 1638215 holds 24 in its plain upper 16 bits, and ScoreEg has to give
  // back 25.
  const Case cases[] = {
      {-185, 25, 1638215}, {-1, 0, -1}, {0, -20, -1310720}, {100, 100, 6553700},
      {-32768, 32767, 2147385344}, {32767, -32768, -2147450881},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackScore(c.mg, c.eg), c.packed);
    EXPECT_EQ(ScoreMg(c.packed), c.mg);
    EXPECT_EQ(ScoreEg(c.packed), c.eg);
  }
  // Sums and small multiples act on both halves.
  PackedScore a = PackScore(-185, 25), b = PackScore(30, -40);
  // Each half is combined on its own: -185 + 30 = -155 and 25 - 40 = -15; for the product, -185 *
  // 3 = -555 and 25 * 3 = 75.
  EXPECT_EQ(AddScore(a, b), PackScore(-155, -15));
  EXPECT_EQ(SubScore(a, b), PackScore(-215, 65));
  EXPECT_EQ(MulScore(a, 3), PackScore(-555, 75));
}

TEST_F(EvalParams, TableLayoutAfterInit) {
  // Entries 0 to 80 are single parameters and 81 to 912 are 13 piece-square tables of 64 entries
  // each (13 * 64 = 832), which is the order the report and params.txt follow.
  EXPECT_EQ(fcnt, 913);
  EXPECT_STREQ(flist[0].name, "mtl_pawn");
  for (int i = 6; i <= 13; ++i) EXPECT_STREQ(flist[i].name, "ppawn");
  EXPECT_STREQ(flist[14].name, "ppawn_mobile");
  EXPECT_STREQ(flist[80].name, "tmp8");
  EXPECT_STREQ(flist[81].name, "PST_P1");
  EXPECT_STREQ(flist[912].name, "PST_Q2");
  EXPECT_EQ(ppawn[3], &flist[9]);
  EXPECT_EQ(PST_K[0], &flist[529]);
  EXPECT_EQ(PST_Q2[63], &flist[912]);
  EXPECT_EQ(stm_bonus, &flist[71]);
  EXPECT_EQ(tmp0, &flist[72]);
  // Built-in values.
  EXPECT_EQ(mtl_knight->value, 27066729);
  EXPECT_EQ(mtl_knight->mg, 361.0);
  EXPECT_EQ(mtl_knight->eg, 413.0);
  EXPECT_EQ(Mg(king_danger1), -185);
  EXPECT_EQ(Eg(king_danger1), 25);
  EXPECT_EQ(Mg(ppawn_free[6]), 208);
  EXPECT_EQ(Eg(ppawn_free[6]), 336);
  for (EvalParam* p : {tmp0, tmp1, tmp2, tmp3, tmp4, tmp5, tmp6, tmp7, tmp8}) EXPECT_EQ(p->value, 0);
  // Init leaves no gradient and no frozen mark behind, so only the tune names can freeze entries.
  for (int i = 0; i < fcnt; ++i) {
    EXPECT_EQ(flist[i].grad, 0.0f);
    EXPECT_EQ(flist[i].frozen, 0);
  }
}

TEST_F(EvalParams, PieceSquareValuesInTheirFrames) {
  // Frame squares: f3 = 21, g2 = 14, g1 = 6.
  EXPECT_EQ(Mg(PST_N1[21]), 9);
  EXPECT_EQ(Eg(PST_N1[21]), -7);
  EXPECT_EQ(Mg(PST_P2[14]), 46);
  EXPECT_EQ(Eg(PST_P2[14]), 2);
  EXPECT_EQ(Mg(PST_P1[14]), 29);
  EXPECT_EQ(Eg(PST_P1[14]), 1);
  EXPECT_EQ(Mg(PST_K[6]), 15);
  EXPECT_EQ(Eg(PST_K[6]), -85);
  EXPECT_EQ(PST_K[3]->value, 0);                    // files a-d of the king table
  EXPECT_EQ(PST_P1[8 * 7 + 4]->value, 0);           // pawns never on the last rank
  EXPECT_EQ(PST_DP[8 + 4]->value, 0);               // nor defended on their second
  EXPECT_EQ(Mg(PST_Q2[63]), -16);
  EXPECT_EQ(Eg(PST_Q2[63]), -15);
}

TEST_F(EvalParams, FsetCursorMismatchAndBounds) {
  testing::internal::CaptureStdout();
  // fset stores at a cursor that moves one entry per call; the name is only compared, and a
  // mismatch prints the given name and then the name expected at the cursor.
  fset("mtl_pawn", 90, 95);
  fset("mtl_knight", 300, 310);
  fset("wrong_name", 7, 8);   // mismatch: reported, stored at the cursor anyway
  // Both halves are clamped to the signed 16-bit range, and the double mg is clamped along with
  // them.
  fset("mtl_rook", 70000, -70000);  // beyond 16 bits: kept within the halves
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "error wrong_name  mtl_bishop\n");
  EXPECT_EQ(Mg(mtl_pawn), 90);
  EXPECT_EQ(Eg(mtl_knight), 310);
  EXPECT_EQ(Mg(mtl_bishop), 7);
  EXPECT_EQ(Mg(mtl_rook), 32767);
  EXPECT_EQ(Eg(mtl_rook), -32768);
  EXPECT_EQ(mtl_rook->mg, 32767.0);

  // Past the last registered entry nothing is stored and the cursor stays.
  testing::internal::CaptureStdout();
  // A call naming "mtl_pawn" puts the cursor back at the start without an error, even though the
  // cursor stood at mtl_bishop.
  fset("mtl_pawn", 100, 100);
  // Walks the cursor over every remaining entry, so it ends one past the last registered entry.
  for (int i = 1; i < fcnt; ++i) fset(flist[i].name, 1, 1);
  Snapshot before = TakeSnapshot();
  // Past the end, the expected name prints as empty, which is where the two spaces with nothing
  // after them come from.
  fset("extra", 5, 5);
  fset("extra", 6, 6);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "error extra  \nerror extra  \n");
  Snapshot after = TakeSnapshot();
  EXPECT_EQ(before.value, after.value);
}

TEST_F(EvalParams, PersonalityWeightsScaleTheirGroups) {
  // Weights are percentages, with index 0 for midgame and 1 for endgame: 361 * 110 / 100 = 397.1
  // gives 397, and 413 * 90 / 100 = 371.7 gives 372.
  auto& w = Personality.option_weights;
  w[kWMtlKnight][0] = 110;
  w[kWMtlKnight][1] = 90;
  w[kWActivityKnight][0] = w[kWActivityKnight][1] = 50;
  w[kWPassedPawns][0] = w[kWPassedPawns][1] = 200;
  w[kWKingSafety][0] = 150;
  // EvalInit rebuilds the table from the built-in values and then applies the weights, so the
  // changes above take effect only here.
  EvalInit();
  EXPECT_EQ(Mg(mtl_knight), 397);
  EXPECT_EQ(Eg(mtl_knight), 372);
  EXPECT_EQ(Mg(knight_outpost), 8);      // 7.5 rounds away from zero
  EXPECT_EQ(Eg(knight_outpost), 6);
  EXPECT_EQ(Mg(knight_outpost_atk), 4);  // scaled twice: 16 * 0.25
  EXPECT_EQ(Eg(knight_outpost_atk), 5);  // 4.5
  EXPECT_FLOAT_EQ(static_cast<float>(knight_mobility->mg), 25.5f);  // the doubles stay unrounded
  EXPECT_EQ(Mg(PST_N1[21]), 5);          // 4.5 away from zero
  EXPECT_EQ(Mg(ppawn_free[6]), 416);
  EXPECT_EQ(Eg(ppawn_free[6]), 672);
  EXPECT_EQ(Mg(ppawn_fking_dist), -10);
  EXPECT_EQ(Eg(ppawn_fking_dist), -38);
  EXPECT_EQ(Mg(candidate_passer), 12);
  EXPECT_EQ(Mg(mtl_pawn), 100);          // other groups untouched
  EXPECT_EQ(Mg(king_danger1), -278);     // -277.5 away from zero
  EXPECT_EQ(Mg(PST_K[6]), 15);           // no weight reaches the king table
  EXPECT_EQ(Mg(stm_bonus), 14);

  // A substring that no name contains changes nothing.
  Snapshot before = TakeSnapshot();
  const i16 pair[2] = {50, 50};
  // pscale applies a weight pair to every entry whose name contains the given text.
  pscale("no_such_parameter", pair);
  EXPECT_EQ(TakeSnapshot().value, before.value);
}

TEST_F(EvalParams, RebuildingIsRepeatableAndClearsCaches) {
  Snapshot first = TakeSnapshot();
  RecordPtr r = RecordFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  // Registering the record as a thread lets the test check that EvalInit clears that thread's
  // caches as well as the current one's.
  ThreadData[3] = r.get();
  Evaluate(r.get(), r->pos.stm, 2, 0, 0);
  EvalFen(CTD, fen_opn, 2);
  EvalInit();
  // The slot is emptied before r goes out of scope, so ThreadData no longer reaches it.
  ThreadData[3] = nullptr;
  Snapshot second = TakeSnapshot();
  EXPECT_EQ(first.value, second.value);
  EXPECT_EQ(first.mg, second.mg);
  EXPECT_EQ(first.eg, second.eg);
  for (ThreadRecord* rec : {r.get(), CTD}) {
    for (const EvalCacheEntry& e : rec->eval_cache) ASSERT_EQ(e.key, 0u);
    for (const PawnHashEntry& e : rec->pawn_hash) ASSERT_EQ(e.key, 0u);
  }
}

TEST_F(EvalParams, TuneNamesLeaveOnlyThoseEntriesFree) {
  ProgramBlock saved = PBlock;
  std::strcpy(PBlock.tune_names[0], "king_danger1");
  std::strcpy(PBlock.tune_names[1], "PST_K");
  std::strcpy(PBlock.tune_names[2], "ppawn");
  // Only the first tune_count names count: king_danger1 is 1 entry and PST_K is 64, which gives 65
  // free entries; "ppawn" is ignored for now.
  PBlock.tune_count = 2;
  EvalInit();
  int free_entries = 0;
  for (int i = 0; i < fcnt; ++i) free_entries += flist[i].frozen == 0;
  EXPECT_EQ(free_entries, 65);
  EXPECT_EQ(king_danger1->frozen, 0);
  EXPECT_EQ(king_danger2->frozen, 1);

  // Counting "ppawn" adds its 8 entries, but ppawn_mobile stays frozen because the match is on the
  // whole name, not on a prefix.
  PBlock.tune_count = 3;  // a name unfreezes every entry bearing exactly it
  EvalInit();
  free_entries = 0;
  for (int i = 0; i < fcnt; ++i) free_entries += flist[i].frozen == 0;
  EXPECT_EQ(free_entries, 65 + 8);
  EXPECT_EQ(ppawn_mobile[3]->frozen, 1);
  // PBlock is restored so the tune names do not carry over into later tests.
  PBlock = saved;
}

TEST_F(EvalParams, ParamFileSetsEntriesByPosition) {
  Personality.option_weights[kWMtlKnight][0] = 150;
  WriteParams("fset(\"mtl_pawn\",100,100);\nfset(\"mtl_knight\",400,450);\n");
  EvalInit();
  // A value set by the file bypasses the 150 % knight weight.
  EXPECT_EQ(Mg(mtl_knight), 400);  // the file's value, unscaled
  EXPECT_EQ(Eg(mtl_knight), 450);
  // mtl_bishop has no line in the file, so it keeps its built-in value.
  EXPECT_EQ(Mg(mtl_bishop), 361);

  // Wrong order after "mtl_pawn": one error line each, values still by position.
  WriteParams("fset(\"mtl_pawn\",100,100);\nfset(\"mtl_rook\",1,2);\nfset(\"mtl_knight\",3,4);\r\n");
  testing::internal::CaptureStdout();
  EvalInit();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error mtl_rook  mtl_knight\nerror mtl_knight  mtl_bishop\n");
  EXPECT_EQ(Mg(mtl_knight), 1);
  EXPECT_EQ(Eg(mtl_bishop), 4);  // the carriage return falls into an ignored field
}

// Blanks and tabs around the parentheses, the quotes and the commas are
// layout; a value field without a number sets nothing and says so, and the
// line keeps its place, so the next line sets the next entry.
TEST_F(EvalParams, ParamFileLayoutAndValuesWithoutNumbers) {
  struct Case {
    const char* text;
    int pawn_mg, pawn_eg;
    const char* printed;
  };
  // A field without a number leaves mtl_pawn at its built-in 100,100 and prints the name against
  // itself, because the cursor still stands on that entry.
  const Case cases[] = {
      {"fset(\"mtl_pawn\",90,95);\n", 90, 95, ""},
      {"fset(\"mtl_pawn\"\t,90\t,95);\n", 90, 95, ""},
      {"fset(\"mtl_pawn\" ,90 ,95);\n", 90, 95, ""},
      {"fset ( \"mtl_pawn\" , 90 , 95 ) ;\n", 90, 95, ""},
      {" \tfset(\t\"mtl_pawn\",\t 90, \t95\t) ;\r\n", 90, 95, ""},
      // A name without its quotes loses the layout around it.
      {"fset(mtl_pawn,90,95);\n", 90, 95, ""},
      {"fset( mtl_pawn , 90 , 95 );\n", 90, 95, ""},
      {"fset(\tmtl_pawn\t,90,95);\n", 90, 95, ""},
      {"\xEF\xBB\xBF fset( mtl_pawn ,90,95);\n", 90, 95, ""},
      {"fset(\"mtl_pawn\",x,95);\n", 100, 100, "error mtl_pawn  mtl_pawn\n"},
      {"fset(\"mtl_pawn\", 90, );\n", 100, 100, "error mtl_pawn  mtl_pawn\n"},
      {"fset(\"mtl_pawn\", -, 95);\n", 100, 100, "error mtl_pawn  mtl_pawn\n"},
  };
  for (const Case& c : cases) {
    // The knight line that follows shows that the cursor advanced even when the pawn line stored
    // nothing.
    WriteParams(std::string(c.text) + "fset(\"mtl_knight\", 400, 450);\n");
    testing::internal::CaptureStdout();
    EvalInit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.text;
    EXPECT_EQ(Mg(mtl_pawn), c.pawn_mg) << c.text;
    EXPECT_EQ(Eg(mtl_pawn), c.pawn_eg) << c.text;
    EXPECT_EQ(Mg(mtl_knight), 400) << c.text;
    EXPECT_EQ(Eg(mtl_knight), 450) << c.text;
  }
}

TEST_F(EvalParams, ParamFileRoundTripsTheTrainerFormat) {
  // Nonzero weights make the written file differ from the built-in table, so the round trip checks
  // scaled values rather than defaults.
  Personality.option_weights[kWActivityRook][0] = 170;
  Personality.option_weights[kWThreats][1] = 40;
  EvalInit();
  Snapshot scaled = TakeSnapshot();
  std::FILE* f = std::fopen("params.txt", "w");
  ASSERT_NE(f, nullptr);
  WriteEvalParams(f);
  std::fclose(f);

  std::vector<std::string> lines = ReadLines("params.txt");
  // The writer prints one line per registered entry, in table order.
  ASSERT_EQ(lines.size(), 913u);
  EXPECT_EQ(lines[0], "fset(\"mtl_pawn\",100,100);");
  EXPECT_EQ(lines[1], "fset(\"mtl_knight\",361,413);");

  // With default weights, reading back the written file reproduces the scaled table exactly; no
  // error lines appear because the names follow the cursor.
  Personality = PersonalityDefaults();
  testing::internal::CaptureStdout();
  EvalInit();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(TakeSnapshot().value, scaled.value);
}

TEST_F(EvalParams, HostileParamFilesStayInsideTheTable) {
  std::string long_line = "fset(\"mtl_pawn\",100,100);" + std::string(600, ' ') + "\n";
  std::string many_lines;
  for (int i = 0; i < 1100; ++i) many_lines += i == 0 ? "fset(\"mtl_pawn\",1,2);\n" : "fset(\"x\",3,4);\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"40-character name", "fset(\"mtl_pawn\",1,1);\nfset(\"" + std::string(40, 'k') + "\",5,6);\n"},
      {"blank and CRLF lines", "\n\r\n\nfset(\"mtl_pawn\",1,1);\r\n\r\nfset(\"mtl_knight\",2,2);\r\n"},
      {"line before mtl_pawn", "fset(\"king_danger1\",-200,30);\nfset(\"mtl_pawn\",1,1);\n"},
      {"no mtl_pawn line", "fset(\"king_danger1\",-200,30);\nfset(\"mtl_knight\",9,9);\n"},
      {"1100 lines", many_lines},
      {"numbers beyond 16 bits", "fset(\"mtl_pawn\",99999999999999999999,-123456789);\nfset(,,\n\"\"\"\n"},
      {"too few fields", "fset(\"mtl_pawn\",5\nfset(\"mtl_pawn\"\nfset\n"},
      {"overlong line", long_line},
      {"binary junk", std::string("fset(\"mtl_pawn\",1,1);\n") + "\x01\xff(\x02,\x03,\x04\n"},
  };
  for (const Case& c : cases) {
    WriteParams(c.text);
    testing::internal::CaptureStdout();
    EvalInit();
    testing::internal::GetCapturedStdout();
    // Whatever the file holds, the count of entries stays at 913 and every slot past it stays
    // zero.
    EXPECT_EQ(fcnt, 913) << c.what;
    for (int i = fcnt; i < kParamRoom; ++i) ASSERT_EQ(flist[i].value, 0) << c.what;
  }
  // Spot checks of what the cases did.
  WriteParams(cases[5].text);
  EvalInit();
  EXPECT_EQ(Mg(mtl_pawn), 32767);
  EXPECT_EQ(Eg(mtl_pawn), -32768);
  // mtl_pawn clamps to 32767 and -32768, and the next line has too few fields to store, so
  // mtl_knight keeps 361.
  EXPECT_EQ(Mg(mtl_knight), 361);  // "fset(,," has too few fields

  WriteParams(cases[2].text);
  testing::internal::CaptureStdout();
  EvalInit();
  // Before any mtl_pawn line the cursor is in the past-the-end state: the line is reported with an
  // empty expected name, and king_danger1 keeps -185.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error king_danger1  \n");
  EXPECT_EQ(Mg(king_danger1), -185);
  EXPECT_EQ(Mg(mtl_pawn), 1);

  WriteParams(cases[0].text);
  testing::internal::CaptureStdout();
  EvalInit();
  // The 40-character name is printed cut to 31 characters.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error " + std::string(31, 'k') + "  mtl_knight\n");
  EXPECT_EQ(Mg(mtl_knight), 5);

  // The 912 "x" lines after mtl_pawn fill entries 1 to 912 with 3,4; the remaining 187 lines fall
  // past the table and are only reported.
  WriteParams(cases[4].text);
  testing::internal::CaptureStdout();
  EvalInit();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Mg(mtl_pawn), 1);
  EXPECT_EQ(Mg(PST_Q2[63]), 3);
  EXPECT_NE(out.find("error x  \n"), std::string::npos);  // lines past the table are reported
}

TEST_F(EvalParams, PieceSquareTablePrintout) {
  testing::internal::CaptureStdout();
  ShowPieceSqTable("King", PST_K[0]);
  std::string out = testing::internal::GetCapturedStdout();
  std::vector<std::string> lines;
  for (size_t s = 0, e; (e = out.find('\n', s)) != std::string::npos; s = e + 1) lines.push_back(out.substr(s, e - s));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "King");
  // Rows run from rank 8 down to rank 1, midgame values for files a to h and then endgame values;
  // g1 shows 15 and -85, matching PST_K[6].
  EXPECT_EQ(lines[8], "   0   0   0   0 -17 -34  15  10        0   0   0   0 -74 -59 -85 -112");
  EXPECT_EQ(lines[1], "   0   0   0   0 -17 -15 -14 -25        0   0   0   0   0  -4  -6 -69");
  EXPECT_EQ(lines[9], "");
}

}  // namespace
