/*
 * Prints one fixed line and reports success, reading no arguments.
 */
#include <cstdio>

int main() {
  std::puts("gvedl");
  return 0;
}
