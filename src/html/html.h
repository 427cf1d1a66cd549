#pragma once

// The XHTML character sheet of the current character, for printing or for the web.

#include <string>
#include <string_view>

// Writes NAME.htm for the web (true) or for printing (false) and shows the completion note;
// a file that cannot be written is reported with an alert instead.
void GenerateSheet(bool forWeb);
// The whole sheet as GenerateSheet writes it (the taken lists are sorted first), with the
// balance checks run; nothing is stored.
std::string SheetDocument(bool forWeb);
// Stores a sheet's text by way of a temporary file beside it, so that a failed write leaves
// an existing file as it was; the reason of the failure, or empty on success.
std::string StoreSheet(const std::string& fileName, const std::string& text);
// The sheet's file name for a character name: the name and ".htm", "/", NUL and control
// characters made "_".
std::string SheetFileName(std::string_view name);
// Returns the writer to its start-up state (all counts 0, no output); tests call it.
void ResetHtml();
