#pragma once

// Shared by the character module's files: the module state and small helpers.

#include <string>
#include <string_view>

#include "character.h"

namespace character_internal {

// The module state: the one character, the DisplayName buffer and the replaceable services.
struct CharacterState {
  Character record{};
  char displayBuffer[symbolNameCapacity + 4] = {};
  CalendarDate (*dateSource)() = nullptr;
  void (*reminder)(std::string_view) = nullptr;
};
CharacterState& State();

// Names compared as whole texts up to symbolNameCapacity characters.
bool SameName(std::string_view a, std::string_view b);
// "ST Bonus" ... "HT Bonus" by attribute index.
const char* AttributeBonusName(uint8_t attributeIndex);
// The value of the attribute a skill is based on; 0 for basedOn none (4) or out of range.
int16_t BasedOnValue(const Symbol* skill);
// The value of a BonusNode or DefaultNode as a REAL.
inline float NodeValue(bool isReal, int16_t intValue, float realValue) {
  return isReal ? realValue : static_cast<float>(intValue);
}
// Points of a half-point skill cost.
inline float HalfPoints(int16_t halfPoints) { return static_cast<float>(halfPoints) / 2.0f; }
// A T in the character's pool, pushing the pool only when it is not current already.
template <class T>
T* NewInCharacterPool() {
  Heap* pool = State().record.pool;
  if (pool == nullptr || CurrentHeap() == pool) return PoolNew<T>();
  Push(pool);
  T* result = PoolNew<T>();
  Pop();
  return result;
}
// Removes a taken skill or spell, uncounting it while autoRecalc is on.
void RemoveSkillItem(TakenItem* item);

}  // namespace character_internal
