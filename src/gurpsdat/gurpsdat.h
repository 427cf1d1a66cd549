#pragma once

// The GURPS data-file reader: checks the header, reads the sections and item lines into the
// symbol table, and reports every bad line on the current output window.

#include <cstdint>
#include <string>
#include <string_view>

// Reads one data file; true when it was found, valid and read without any ERROR.
bool ReadDataFile(std::string_view name);
// While ReadDataFile runs: the file's name as given, and the number of the file line on which
// the current logical line starts (1 while the header is checked). Empty and 0 otherwise.
std::string_view CurrentDataFile();
uint32_t CurrentLineNumber();
