#pragma once

// A small genre read from a data file, a fresh character and a clean console for every test,
// and a way to run an interactive browser over scripted keys while recording the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/character.h"
#include "symlist/symlist.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

using Screen = std::vector<std::string>;

class BrowserTest : public ::testing::Test {
 public:
  // The screen as rows of text.
  static Screen Capture();
  // Cells [column, column + width) of a row of a screen.
  static std::string Cells(const Screen& screen, int row, int column, int width);

 protected:
  void SetUp() override;
  void TearDown() override;

  Symbol* Item(const char* name, SymbolKind kind);
  // Runs an interactive browser over the keys (each item one key; extended keys are "\0" + code)
  // and returns the screen as it was before each key was read.
  std::vector<Screen> Browse(KindSet kinds, Symbol* item, const std::vector<std::string>& keys);

  // Keys and symbols the handler was given; its answer.
  struct HandlerCall {
    char key;
    char extended;
    Symbol* symbol;
  };
  std::vector<HandlerCall> calls;
  bool handlerAnswer = false;
  std::function<void(const HandlerCall&)> onHandler;
};

// An extended key as Browse takes it.
std::string Extended(char scanCode);
