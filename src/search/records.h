// The two records that carry all state of a search.
//
// SearchData is the one global control record shared by the driver and every
// search thread: limits and clocks, the mode and stop bytes, the calibrated
// speed, the published best move, score and principal variation, per-depth
// tables and summed counters.  A ThreadRecord is the private working record of
// one thread: its copy of the position and game history, its search stack and
// move lists, ordering tables, evaluation cache and pawn hash.  Search threads
// share nothing else except the transposition table.  The fields that one
// thread writes while another reads them during a search are Relaxed atomics
// (see relaxed.h); everything else is written only while no search runs.
#pragma once

#include "board/attacks.h"
#include "board/position.h"
#include "board/types.h"
#include "eval/eval_types.h"
#include "search/relaxed.h"

// Search-stack entry of one ply.
struct PlyInfo {
  i16 node_type;      // 0 PV node, 1 expected cut node, -1 other non-PV node
  i16 depth;          // remaining depth after the check extension
  i16 eval;           // static evaluation (0 until computed)
  i16 in_check;
  u8 reduction;       // late-move reduction of the move being searched
  u8 iid;             // internal iterative deepening running here
  u16 move_flags;     // flags of the move being searched from here
  i16 threat[2];      // per-colour threat margins left by the evaluation
  i16 moves_searched;
  i32 tb_wdl;         // tablebase result here, -1 = none
  u16 hash_move;
  u16 killer[2];
  u16 evasion_killer;
  u8 checker;         // square of a checking piece, 64 = none
  u16 stage;          // move-picker stage and option bits
  MoveEntry* list_start;
  MoveEntry* current;
};

// Records in pi a piece that checks side's king (64 for none) and whether
// side is in check; returns 1 when it is.
inline int SetCheckState(PlyInfo* pi, const Position* pos, int side) {
  const int checker = GetAtakr(pos, pos->ksq[side], side ^ 1, Occupancy(pos));
  pi->checker = static_cast<u8>(checker);
  const int in_check = checker != kNoSquare;
  pi->in_check = static_cast<i16>(in_check);
  return in_check;
}

// Pool states of a search thread.
inline constexpr u8 kThreadIdle = 0;
inline constexpr u8 kThreadSearch = 1;
inline constexpr u8 kThreadClear = 2;
inline constexpr u8 kThreadExit = 'c';
inline constexpr u8 kThreadExited = 'd';

struct ThreadRecord {
  UndoEntry undo[kHistorySize];
  PlyInfo ply[kMaxPly];
  MoveEntry moves[kMoveArea];
  u16 history[8][16][64];
  u16 countermove[2][16 * 64];
  u16 followup[16 * 64];
  EvalCacheEntry eval_cache[32768];
  PawnHashEntry pawn_hash[16384];
  EvalWork eval_work;
  Position pos;
  u16 pv[kMaxPly];
  i16 game_ply;
  i16 cur_ply;
  u16 last_move;
  u8 thread_id;                    // 0..127, 0xff for the game record
  std::atomic<u8> thread_state;    // hand-over byte: release on write, acquire on read
  Relaxed<u8> iter_depth;          // read by the other threads
  Relaxed<u8> root_fail;           // read by the time check
  u8 completed_depth;
  Relaxed<u8> seldepth;
  u32 seed;
  i16 best_score;
  i16 root_eval;
  u64 node_limit;
  // Counters: written by the owning thread only, summed by Collect on others.
  Relaxed<u64> nodes;
  Relaxed<u64> tbhits;
  Relaxed<u64> eval_probes;
  Relaxed<u64> eval_hits;
  Relaxed<u64> hash_probes;
  Relaxed<u64> hash_hits;
  Relaxed<u64> pawn_probes;
  Relaxed<u64> pawn_hits;
  i8 null_on_path;
};

// Mode byte values.
inline constexpr u8 kModeIdle = 0;
inline constexpr u8 kModeGo = 1;
inline constexpr u8 kModePonderRequest = 2;
inline constexpr u8 kModeSearching = 3;
inline constexpr u8 kModePondering = 4;

// Stop byte values.
inline constexpr u8 kStopRun = 0;
inline constexpr u8 kStopReport = 1;
inline constexpr u8 kStopReportNoMove = 2;
inline constexpr u8 kStopAbandon = 3;
inline constexpr u8 kStopShutdown = 'c';

struct SearchRecord {
  u8 n_threads;
  u8 use_hash;
  i16 hash_mb;
  u16 hash_age;
  u16 ponder;
  double move_overhead;
  u8 side;
  u8 multipv;
  u8 infinite;      // 1 for "go infinite": even a finished search answers only after "stop"
  Relaxed<u8> mode;
  u64 node_limit;
  i8 depth_limit;
  u8 tc_moves;
  double tc_time;
  double increment;
  double time_left[2];
  i16 movestogo;
  double target_time;
  Relaxed<double> elapsed;
  Relaxed<u8> stop;
  double calib_nps;
  double full_elo;
  double target_nps;
  u16 nps_limit_on;
  Relaxed<i8> iter_depth;
  Relaxed<i8> best_depth;
  Relaxed<i16> best_score;
  Relaxed<u16> pv[kMaxPly];
  // Thread 0's first root move, in the order it searches them: the answer of
  // a search stopped before its first iteration has published a move.
  Relaxed<u16> first_root_move;
  Relaxed<i16> root_eval;
  Relaxed<i8> bestchange_depth;
  Relaxed<u8> single_reply;
  Relaxed<i8> last_depth;
  Relaxed<i16> score_by_depth[kMaxPly];
  u64 nodes_by_depth[kMaxPly];  // under spinlock3
  u64 totals[8];                // nodes, eval probes, eval hits, tt probes, tt hits, pawn probes, pawn hits, tb hits
  double hashfull;
  Relaxed<i32> root_wdl{-1};  // -1 = no tablebase answer
  Relaxed<i16> root_tb_score[2];
  Relaxed<u16> root_tb_move;
};

extern SearchRecord SearchData;

// Gives SearchData its start-up values (before any switch or option applies).
void ResetSearchData();

// Ends the running search with `code` (1 or 2: stop and report) unless it is
// already ending: a search that was abandoned (3) or is being shut down ('c')
// keeps that code, so it is never reported.
inline void RequestStop(u8 code) { SearchData.stop.compare_exchange(kStopRun, code); }
extern ThreadRecord* ThreadData[128];
extern ThreadRecord* CTD;

// Allocates a zero-filled record with its position's owner pointer, thread id,
// ply counters and first list starts set; nullptr when memory is short.
ThreadRecord* NewThreadRecord(u8 thread_id);
void FreeThreadRecord(ThreadRecord* r);

// Gives r the position, last move and game history of `game`: the history
// entries before the game ply, which is clamped to the history.  Returns that
// ply; the caller decides what r keeps in the entry at it.
int CopyGamePosition(const ThreadRecord* game, ThreadRecord* r);
