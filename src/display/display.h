#pragma once

// The text display of the character: the edit screen (name line, total points, attributes
// panel, taken skill and advantage panels) and the pop-up views over it.

#include <cstdint>
#include <string_view>

#include "character/character.h"
#include "wio/wio.h"

// The attributes panel's home place (top-left cell; 40 columns by 8 rows).
inline constexpr int16_t attributesHomeColumn = 0;
inline constexpr int16_t attributesHomeRow = 1;

// Forgets the windows, installs the reminder pop-up for the character rules and the panel
// redraws for the browser (program start and every test).
void InitDisplay();
// The whole edit screen: name line, attributes panel at home, skill and advantage panels, total.
void ShowEditScreen();
// "Name: " with title, name and surname.
void ShowNameLine();
// The grand total of points.
void ShowTotalPoints();
// The attributes panel moved to the column and row, on top or drawn while hidden.
void ShowAttributes(int16_t column, int16_t row, bool hidden);
// One attribute's cost, abbreviation and level on row attribute + 1 of the panel (0..3).
void ShowAttributeLine(uint8_t attribute);
// The attributes panel (opened on first use).
Window AttributesWindow();
// The encumbrance table; waits for a key and gives the previous window back.
void ShowEncumbrance();
// The seven appearance texts joined; waits for a key.
void ShowDescription();
// The spell counters with a count other than 0, on the main screen; waits for a key.
void ShowCounters();
// Points by kind, the total and the total without disadvantages; waits for a key.
void ShowPointSummary();
// A note with the money spent.
void ShowCashSpent();
// PD and DR by body area and the shield's PD; waits for a key.
void ShowArmor();
// The memory pool's report; waits for a key.
void ShowMemoryUsage();
// The text and " -- press any key to continue --"; waits for a key.
void ShowReminder(std::string_view text);
// The rules' questions, alerts and reminders on the screen: the key question, the alert
// window and the reminder pop-up. InitDisplay installs it.
RulesDialogue& ScreenDialogue();
