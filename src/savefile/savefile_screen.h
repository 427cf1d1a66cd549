#pragma once

// Save files on the screen.

// Lists the save files and then the templates of the current directory; unless quiet, says
// when there are none.
void ListSavedCharacters(bool quiet);
