/*
 * Checks the dice and random height functions by drawing many times and collecting the distinct
 * results. Each test seeds the generator first, which makes its draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tables/tables.h"

namespace {

TEST(RollDie, StaysInRangeAndReachesEveryFace) {
  SeedRandom(1);
  std::set<uint16_t> seen;
  for (int i = 0; i < 600; ++i) {
    const uint16_t face = RollDie(6);
    ASSERT_GE(face, 1);
    ASSERT_LE(face, 6);
    seen.insert(face);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(RollDie(1), 1);
  EXPECT_EQ(RollDie(0), 0);
}

TEST(RollDice, SumsCountDiceAndZeroForNone) {
  SeedRandom(2);
  EXPECT_EQ(RollDice(0, 6), 0);
  std::set<uint16_t> seen;
  for (int i = 0; i < 5000; ++i) {
    const uint16_t sum = RollDice(3, 6);
    ASSERT_GE(sum, 3);
    ASSERT_LE(sum, 18);
    seen.insert(sum);
  }
  // Three dice give the sums 3 to 18. The rarest come up once in 216 throws, about 23 times in
  // 5000.
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(RollDice(4, 1), 4);
}

TEST(SeedRandom, RepeatsTheSequence) {
  auto draw = [] {
    std::vector<uint16_t> rolls;
    for (int i = 0; i < 20; ++i) rolls.push_back(RollDie(100));
    return rolls;
  };
  SeedRandom(42);
  const auto first = draw();
  SeedRandom(42);
  EXPECT_EQ(draw(), first);
}

TEST(RandomHeight, FollowsTheRollRange) {
  SeedRandom(3);
  std::set<uint16_t> seen;
  for (int i = 0; i < 3000; ++i) {
    const uint16_t h = RandomHeight(10, true, false, false, 7);
    ASSERT_GE(h, 69);  // rolls 9..11 give the lowest, 69
    // Roll 18 lies seven above the flat middle of 9 to 11, and 69 + 7 is 76.
    ASSERT_LE(h, 76);
    seen.insert(h);
  }
  EXPECT_EQ(seen.size(), 8u);  // 69..76
}

}  // namespace
