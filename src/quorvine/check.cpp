#include "quorvine/internal.h"
namespace tools { int RunCheck(const ToolRequest&) { return exitTrouble; } }
