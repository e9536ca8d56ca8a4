// What most benchmarks start from, once per program: preferences registered over a scratch
// folder of their own (so that no run reads or changes the user's), the chunk module and,
// where asked, a current notifier for the works' messages.
#pragma once

// `name` names the scratch folder (/tmp/vexo_<name>_XXXXXX); later calls do nothing.
void benchSetUpModules(const char* name, bool notifier);
