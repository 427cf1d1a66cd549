#pragma once

// The character-name dialogue: choosing, loading or starting a character by name, changing
// directory on the way, and renaming.

// Starts a new character, or loads the one the user names (at start-up, with useCommandLine,
// the second program argument first); an empty name ends the program.
void ChooseCharacter(bool useCommandLine);
// Gives the character a new name and asks the personal names again.
void RenameCharacter();
// Asks the title, surname and player's name of the character.
void AskPersonalNames();
