#pragma once

// The current character as JSON, for scripts and virtual tabletops: the name block, the
// attributes, every taken item and the figures the sheets show (doc/character.schema.json
// describes the shape).

#include <string>

// The JSON text in UTF-8, ending in a line end; the taken lists are sorted as the sheets show
// them first.
std::string CharacterJson();
