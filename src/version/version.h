#pragma once

// The program's version, printed in the banner and on the character sheet.
inline constexpr const char versionNumber[] = "6.66i";
inline constexpr const char versionDate[] = "21 March 2006";
