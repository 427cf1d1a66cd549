/*
 * Prints the current directory's save files, then its templates; when ListFiles returns false and
 * quiet is off, a line naming the directory stands in for the list.
 */
#include "savefile/savefile_screen.h"

#include "file/file_screen.h"
#include "wio/wio.h"

void ListSavedCharacters(bool quiet) {
  if (!ListFiles("Character save files in ", "*.SAV", false) && !quiet) {
    PutText("No characters (*.SAV) are currently saved in ");
    WriteCurrentDirectory();
    PutLineEnd();
  }
  PutLineEnd();
  if (!ListFiles("Character template files in ", "*.TPL", false) && !quiet) {
    PutText("No character templates (*.TPL) are currently in ");
    WriteCurrentDirectory();
    PutLineEnd();
  }
  PutLineEnd();
}
