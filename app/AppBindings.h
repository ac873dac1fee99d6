#pragma once
// The program's binding units, run after the application object exists (a missing library is
// reported in a message box, which needs it).

namespace zo {
void RunProgramLoadSteps();
}
