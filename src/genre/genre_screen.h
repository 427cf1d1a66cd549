#pragma once

// Choosing the genre on the screen.

#include <string>

// Lets the user choose a genre (or takes the first program argument), loads it and returns its
// data-file line. Stops the program when no genre file exists.
std::string ChooseGenre();
// The short listing (names of the first place holding genre files) or, with details, the
// name, description, authors and tech levels of each genre there.
void ListGenres(bool details);
