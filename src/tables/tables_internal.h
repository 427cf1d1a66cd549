#pragma once

// Shared by the tables sources and their tests.

#include <cstdint>

// Step 2 onwards of RandomHeight for a given 3d6 roll.
uint16_t HeightForRoll(uint16_t roll, uint16_t ST, bool male, bool gigantism, bool dwarfism,
                       int16_t techLevel);
// SkillPointCost before it is narrowed to an INTEGER.
int32_t WideSkillPointCost(int16_t difficulty, int32_t r);
