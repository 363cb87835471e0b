// The pool of search threads.
//
// A fixed set of detached threads lives from start-up (or a "Threads" change)
// to shutdown.  Each owns a ThreadRecord and polls the state byte in it every
// millisecond: 0 idle, 1 search, 2 clear your slice of the transposition
// table, 'c' exit (answered with 'd').  The driver hands out work by writing
// that byte (release) and waits by polling it (acquire), so everything
// written before a hand-over is visible to its receiver.  Thread 0 leads each
// search; the others join once it has begun its second iteration.
#pragma once

// Starts n threads (0 creates none); 0 on success, else the failing error
// code, and then no thread of this pool is left running.
int CreateThreadPool(int n);
// Stops any search, ends the n threads and frees their records.
void KillThreadPool(int n);
// Marks every thread busy with a search (thread 0 first).
void StartSearch();
// Number of pool threads that are not idle.
int ThreadsAreBusy();
// Copies the game position (CTD) into every thread record for a new search.
void InitSearchThreads();
// Body of pool thread `index`.
int SearchThreadFunc(int index);
