// Program entry: start-up, the job the command line chose, shutdown.
#include "driver/run_modes.h"
#include "driver/startup.h"

int main(int argc, char** argv) {
  const int mode = StartUp(argc, argv);
  const int code = RunJob(mode);
  ShutDown();
  return code;
}
