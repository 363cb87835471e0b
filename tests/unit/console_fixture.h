// A console in a clean driver state: the game record at the start position,
// console mode, no self-play, no thread pool.  Commands run through the
// interpreter and what they print comes back as lines.
#pragma once

#include <string>
#include <vector>

#include "driver/console.h"
#include "driver/main_loop.h"
#include "driver_fixture.h"

class ConsoleTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    PBlock.uci_mode = 0;
    selfplay = 0;
  }

  // The game position's four FEN fields.
  static std::string Epd() {
    char epd[128];
    MakeEPD(&CTD->pos, epd);
    return epd;
  }

  static std::vector<std::string> Run(const std::string& command) {
    return Printed([&] { ProcessConsole(command.c_str()); });
  }
};
