#pragma once

#include <cstdint>

// The help viewer: shows one topic of QUORVINE.HLP in the help window.
void ShowHelp(int16_t topic);
// Installs ShowHelp as the menu's F1 handler and forgets the help window.
void InitHelp();
