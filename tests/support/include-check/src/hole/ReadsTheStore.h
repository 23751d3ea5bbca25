// A game file that reaches past the engine layer: the include check must refuse it.
#include <sqlite3.h>
