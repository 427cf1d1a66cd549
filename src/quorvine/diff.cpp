#include "quorvine/internal.h"
namespace tools { int RunDiff(const ToolRequest&) { return exitTrouble; } }
