/*
 * Prints a console breakdown of an evaluation already held in EvalWork. The running sums saved
 * after each group of terms are differenced row by row and tapered by the phase. Each piece row
 * has its tapered material taken out and shown in its own column. Then come the hung squares, the
 * final score and, on request, every parameter and table. ShowEvalInfo prints the last move and
 * then calls Evaluate on the current record's position.
 */
#include "eval/report.h"

#include <cstdio>
#include <cstring>

#include "board/notation.h"
#include "eval/evaluate.h"
#include "eval/terms.h"
#include "search/records.h"

namespace {

// Tapered material of one kind for colour c: count times the material value.
int Material(const EvalWork& w, int kind, int c) {
  // mtl_sig holds a 4-bit count per kind, with kind 1 in the lowest bits, so for bishops (kind 3)
  // the shift is 8; flist[kind - 1] is that kind's material entry.
  const int count = static_cast<int>((w.pos->mtl_sig[c] >> (4 * (kind - 1))) & 15);
  return TaperScore(MulScore(flist[kind - 1].value, count), w.phase);
}

struct ReportRow {
  const char* label;
  const PackedScore* upto;  // sum at the end of the group
  const PackedScore* from;  // sum at its start (nullptr: 0)
  int kind;                 // material kind taken out of the row, 0 for none
};

void PrintRow(const EvalWork& w, const ReportRow& row) {
  int v[2];
  for (int c = 0; c < 2; ++c) {
    const PackedScore part = row.from ? SubScore(row.upto[c], row.from[c]) : row.upto[c];
    // Example: if white's knight row tapers to 350 and one knight's material tapers to 300, then
    // 50 is printed; the mtl column is white's material of the kind minus black's.
    v[c] = TaperScore(part, w.phase) - (row.kind ? Material(w, row.kind, c) : 0);
  }
  const int mtl = row.kind ? Material(w, row.kind, kWhite) - Material(w, row.kind, kBlack) : 0;
  std::printf("%-10s  %4d   %4d   %4d   %4d\n", row.label, v[0], v[1], v[0] - v[1], mtl);
}

struct TableTitle {
  const char* title;
  EvalParam* const* table;
};

}  // namespace

void ShowEvalReport(const EvalWork& w, int white_score, float sf, int mode) {
  // Each row starts where the previous one ends, so a row holds only what its group added; the
  // last row runs up to the final sum.
  const ReportRow rows[] = {
      {"pawns:", w.sum_pawns, nullptr, kPawn},
      {"knights:", w.sum_knights, w.sum_pawns, kKnight},
      {"bishops:", w.sum_bishops, w.sum_knights, kBishop},
      {"rooks:", w.sum_rooks, w.sum_bishops, kRook},
      {"queens:", w.sum_queens, w.sum_rooks, kQueen},
      {"king:", w.sum_king, w.sum_queens, 0},
      {"ppawns:", w.sum_passers, w.sum_king, 0},
      {"other:", w.sum, w.sum_passers, 0},
  };
  std::printf("           white  black    pos    mtl\n");
  for (const ReportRow& row : rows) PrintRow(w, row);

  if (w.hung) {
    std::printf("hung pieces on: ");
    for (u64 b = w.hung; b;) std::printf(" %s", tbl[PopLsb(b)]);
    std::printf("\n");
  }

  // The score is scaled, truncated toward zero, then negated with black to move, so the printed
  // score is from the side to move.
  int score = static_cast<int>(static_cast<float>(white_score) * sf);
  if (w.pos->stm == kBlack) score = -score;
  std::printf("eval= %d,  phase= %0.2f, sf= %0.2f\n\n", score, w.phase, sf);

  // A mode of 255 reads as -1 here and stops the report.
  if (static_cast<i8>(mode) < 2) return;
  for (int i = 0; i < fcnt; ++i) {
    if (std::strstr(flist[i].name, "PST_")) continue;
    std::printf("%-22s  %4d , %4d\n", flist[i].name, ScoreMg(flist[i].value), ScoreEg(flist[i].value));
  }
  const TableTitle tables[] = {
      {"Pawn1", PST_P1},  {"Connected Pawn", PST_CP}, {"Defended Pawn", PST_DP}, {"Knight1", PST_N1},
      {"Bishop1", PST_B1}, {"Rook1", PST_R1},          {"Queen1", PST_Q1},        {"King", PST_K},
      {"Pawn2", PST_P2},  {"Knight2", PST_N2},        {"Bishop2", PST_B2},       {"Rook2", PST_R2},
      {"Queen2", PST_Q2},
  };
  for (const TableTitle& t : tables) ShowPieceSqTable(t.title, t.table[0]);
}

void ShowPieceSqTable(const char* title, const EvalParam* first) {
  std::printf("%s\n", title);
  for (int rank = 7; rank >= 0; --rank) {
    const EvalParam* row = first + 8 * rank;
    for (int f = 0; f < 8; ++f) std::printf(" %3d", ScoreMg(row[f].value));
    std::printf("     ");
    for (int f = 0; f < 8; ++f) std::printf(" %3d", ScoreEg(row[f].value));
    std::printf("\n");
  }
  std::printf("\n");
}

void ShowEvalInfo() {
  ThreadRecord* rec = CTD;
  const Position* pos = &rec->pos;
  if (rec->game_ply > 0) {
    char text[8];
    std::snprintf(text, sizeof text, "%s%s", tbl[MoveFrom(rec->last_move)], tbl[MoveTo(rec->last_move)]);
    std::printf("last move was ");
    // Plies 1 and 2 both give move 1: after ply 1 black is to move and "1." is printed, after ply
    // 2 it is "1...".
    const int number = (rec->game_ply + 1) / 2;
    if (pos->stm == kBlack)
      std::printf("%d. %s\n", number, text);
    else
      std::printf("%d... %s\n", number, text);
  }
  Evaluate(rec, pos->stm, 1, 0, 1);
}
