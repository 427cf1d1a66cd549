#include "quorvine/internal.h"
namespace tools { int RunExplain(const ToolRequest&) { return exitTrouble; } }
