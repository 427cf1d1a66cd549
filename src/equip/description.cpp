/*
 * Turns the free text of an item's description into typed data. ParseEquipmentDescription picks a
 * type from marker words, stores it in the symbol and hangs a matching record on its `weapon`
 * pointer; the accessors at the end test the type again before casting that pointer back. Matching
 * is case-sensitive apart from the damage base, numbers saturate instead of wrapping, and missing
 * markers leave defaults.
 */
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "equip/equip.h"
#include "qstorage/qstorage.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char FoldToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the digits at `pos` (advancing it), saturating at `limit`; 0 when no digit is there.
uint32_t ReadDigits(std::string_view text, std::size_t& pos, uint32_t limit) {
  uint32_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    // Clamping at each digit keeps value * 10 from wrapping, as the largest limit used here is
    // 65535. The loop still consumes digits past the limit, so `pos` ends behind the whole number.
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[pos] - '0'), limit);
    ++pos;
  }
  return value;
}

// The number formed by the digits directly after the first `marker`; none when it is absent.
bool NumberAfter(std::string_view text, std::string_view marker, uint32_t limit,
                 uint32_t& value) {
  const std::size_t at = text.find(marker);
  if (at == npos) return false;
  // Digits must touch the marker: "PD4" gives 4, but "PD 4" gives 0 and still counts as found.
  std::size_t pos = at + marker.size();
  value = ReadDigits(text, pos, limit);
  return true;
}

uint32_t NumberAfterOrZero(std::string_view text, std::string_view marker, uint32_t limit) {
  uint32_t value = 0;
  NumberAfter(text, marker, limit, value);
  return value;
}

// PD is tested before the damage marks, so "PD2, DR4, Cut/sw" is armour, and text with PD but no
// DR is a shield.
EquipmentType DetectType(std::string_view text) {
  if (Contains(text, "PD"))
    return Contains(text, "DR") ? EquipmentType::armour : EquipmentType::shield;
  static constexpr std::string_view weaponMarks[] = {"Cut/", "Imp/", "Cr/",  "Oth/",
                                                     "cut/", "imp/", "oth/", "cr/"};
  for (std::string_view mark : weaponMarks)
    if (Contains(text, mark)) return EquipmentType::weapon;
  return EquipmentType::other;
}

// Collects the hit locations of a "Covers:" list into a coverage set.
class CoverageReader {
 public:
  // For "3-5, 9" the comma adds bits 3, 4 and 5, and the end of the text adds bit 9, giving 0x238.
  // A character other than a digit, dash, space or comma ends the list.
  uint32_t Read(std::string_view list) {
    for (char c : list) {
      if (IsDigit(c)) {
        uint32_t& number = rangeSeen_ ? high_ : low_;
        number = std::min<uint32_t>(number * 10 + static_cast<uint32_t>(c - '0'), 0xFFFF);
      } else if (c == '-') {
        rangeSeen_ = true;
      } else if (c == ' ') {
        continue;
      } else if (c == ',') {
        AddPending();
      } else {
        AddPending();
        return coverage_;
      }
    }
    if (low_ != 0) AddPending();
    return coverage_;
  }

 private:
  // Adds the number or range read so far and resets for the next one. A high end of 3 or less, as
  // after a single number, becomes the low end; "2-40" covers 3 to 18, and "10-8" covers nothing.
  void AddPending() {
    if (low_ != 0 || high_ != 0) {
      if (low_ < 3) low_ = 3;
      if (high_ <= 3)
        high_ = low_;
      else if (high_ > 18)
        high_ = 18;
      // Locations beyond the 32 of the set cannot be covered.
      for (uint32_t location = low_; location <= high_ && location < 32; ++location)
        coverage_ |= uint32_t{1} << location;
    }
    low_ = 0;
    high_ = 0;
    rangeSeen_ = false;
  }

  uint32_t coverage_ = 0;
  uint32_t low_ = 0;
  uint32_t high_ = 0;
  bool rangeSeen_ = false;
};

uint32_t ReadCoverage(std::string_view text) {
  std::size_t at = text.find("Covers:");
  if (at == npos) at = text.find("covers:");
  if (at == npos) return 0;
  return CoverageReader().Read(text.substr(at + 7));
}

ArmourRecord* ParseArmour(std::string_view text) {
  auto* armour = PoolNew<ArmourRecord>();
  armour->PD = static_cast<uint16_t>(NumberAfterOrZero(text, "PD", 0xFFFF));
  armour->DR = static_cast<uint16_t>(NumberAfterOrZero(text, "DR", 0xFFFF));
  armour->coverage = ReadCoverage(text);
  return armour;
}

// The damage type whose name begins with `part`; the last such name in table order wins.
uint8_t DamageTypeFor(std::string_view part) {
  // The order must match the damage type values 0 to 3, as the index is the result. An empty part
  // would match each name, so ParseDamageEntry rejects it first.
  static constexpr std::string_view typeNames[] = {"Impaling", "Cutting", "Crushing", "Other"};
  uint8_t type = damageNone;
  for (uint8_t t = 0; t < 4; ++t)
    if (typeNames[t].starts_with(part)) type = t;
  return type;
}

// Reads one damage entry at `pos`; answers whether a further entry may follow, with `pos` at
// the character after this entry.
bool ParseDamageEntry(std::string_view text, std::size_t& pos, DamageEntry& entry) {
  const std::size_t slash = text.find('/', pos);
  if (slash == npos || slash == pos || slash - pos > 3) return false;
  entry.type = DamageTypeFor(text.substr(pos, slash - pos));
  if (entry.type == damageNone) return false;
  pos = slash + 1;
  // Two characters must remain because both are read below.
  if (text.size() - pos < 2) return false;

  // With "Cut/sw+2,Imp/thr-1" the first call yields cutting, swing, +2 and true with `pos` at
  // "Imp"; the second yields impaling, thrust, -1 and false.
  const char first = FoldToLower(text[pos]);
  const char second = FoldToLower(text[pos + 1]);
  if (IsDigit(first)) {
    entry.base = baseDice;
    entry.dice = static_cast<int16_t>(ReadDigits(text, pos, 32767));
  } else if (first == 't' && second == 'h') {
    entry.base = baseThrust;
    pos += 2;
    if (pos < text.size() && FoldToLower(text[pos]) == 'r') ++pos;
  } else if (first == 's' && second == 'w') {
    entry.base = baseSwing;
    pos += 2;
  } else {
    entry.type = damageNone;
    return false;
  }

  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const bool negative = text[pos] == '-';
    ++pos;
    const auto magnitude = static_cast<int16_t>(ReadDigits(text, pos, 32767));
    entry.adds = negative ? static_cast<int16_t>(-magnitude) : magnitude;
  }
  if (pos < text.size() && text[pos] == ',') {
    ++pos;
    return true;
  }
  return false;
}

WeaponRecord* ParseWeapon(std::string_view text) {
  auto* weapon = PoolNew<WeaponRecord>();
  std::size_t pos = 0;
  for (DamageEntry& entry : weapon->damage)
    if (!ParseDamageEntry(text, pos, entry)) break;

  uint32_t value = 0;
  // Acc is set only when the marker is there, so that noAccuracy stays distinct from a written 0.
  if (NumberAfter(text, "Acc+", 32767, value)) weapon->Acc = static_cast<int16_t>(value);
  weapon->Rcl = static_cast<int16_t>(-static_cast<int32_t>(NumberAfterOrZero(text, "Rcl-", 32767)));
  weapon->Malf = static_cast<int16_t>(NumberAfterOrZero(text, "Malf ", 32767));

  const std::size_t rateAt = text.find("RoF ");
  if (rateAt != npos) {
    std::string_view rate = text.substr(rateAt + 4);
    // Without a comma, find answers npos and the rest of the text is kept.
    rate = rate.substr(0, rate.find(','));
    weapon->RoF = PoolCopyText(rate.data(), rate.size());
  }
  return weapon;
}

}  // namespace

void ParseEquipmentDescription(Symbol* symbol, std::string_view text) {
  if (symbol == nullptr) return;
  const EquipmentType type = DetectType(text);
  symbol->weaponType = static_cast<uint8_t>(type);
  switch (type) {
    case EquipmentType::armour:
    case EquipmentType::shield:
      symbol->weapon = ParseArmour(text);
      break;
    case EquipmentType::weapon:
      symbol->weapon = ParseWeapon(text);
      break;
    // ArmourOf and WeaponOf answer null for this type, whatever `weapon` still holds.
    case EquipmentType::other:
      break;
  }
}

EquipmentType EquipmentTypeOf(const Symbol* symbol) {
  if (symbol == nullptr) return EquipmentType::other;
  const uint8_t type = FieldsOf(symbol, SymbolPart::equipment).weaponType;
  // Values above 3 count as other, so the cast yields only declared enumerators.
  if (type > static_cast<uint8_t>(EquipmentType::other)) return EquipmentType::other;
  return static_cast<EquipmentType>(type);
}

// Shields share the armour record, so both types pass. The type check has to come before the cast
// because the same field may hold a WeaponRecord.
const ArmourRecord* ArmourOf(const Symbol* symbol) {
  const EquipmentType type = EquipmentTypeOf(symbol);
  if (type != EquipmentType::armour && type != EquipmentType::shield) return nullptr;
  return static_cast<const ArmourRecord*>(FieldsOf(symbol, SymbolPart::equipment).weapon);
}

WeaponRecord* WeaponOf(const Symbol* symbol) {
  if (EquipmentTypeOf(symbol) != EquipmentType::weapon) return nullptr;
  return static_cast<WeaponRecord*>(FieldsOf(symbol, SymbolPart::equipment).weapon);
}
