#pragma once

#include <cstdint>
#include <string_view>

// The pick-one menu: items "K-Text,K-Text,..."; 0 when cancelled, else the 1-based item number.
uint16_t PickOne(std::string_view items, int16_t helpTopic);

// The Alt-key commands, installed by the edit commands; PickOne hands unknown extended keys
// to it with context 13. Returns false like the edit commands' GlobalKey.
using GlobalKeyHandler = bool (*)(char extendedKey, uint8_t context);
void SetGlobalKeyHandler(GlobalKeyHandler handler);
bool CallGlobalKey(char extendedKey, uint8_t context);

// The help viewer the menu calls on F1, installed by the help module.
using HelpHandler = void (*)(int16_t topic);
void SetHelpHandler(HelpHandler handler);
void CallHelp(int16_t topic);
