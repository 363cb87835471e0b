// Program entry: start-up, the chosen run mode, shutdown.
#include <cstdio>

int main() {
  std::puts("Vrel 4.50");
  return 0;
}
