/*
 * Blocks the calling thread, polling every millisecond, until no search thread is busy.
 */
#include "driver/pool_wait.h"

#include "platform/platform.h"
#include "search/records.h"
#include "search/threads.h"

void WaitForIdlePool() {
  while (ThreadsAreBusy()) SleepMs(1);
}

void AbandonSearch() {
  SearchData.stop = kStopAbandon;
  WaitForIdlePool();
}
