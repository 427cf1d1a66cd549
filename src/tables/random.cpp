/*
 * Rolls draw from one generator, built on first use and seeded from the system clock; SeedRandom
 * restarts it, so the same seed gives the same sequence of rolls again.
 */
#include <chrono>
#include <random>

#include "tables/tables.h"

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

uint16_t RollDie(uint16_t n) {
  if (n == 0) return 0;
  std::uniform_int_distribution<uint32_t> die(1, n);
  return static_cast<uint16_t>(die(Generator()));
}

uint16_t RollDice(uint16_t count, uint16_t sides) {
  uint16_t sum = 0;
  for (uint16_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + RollDie(sides));
  return sum;
}
