// The small priced workshop of the calculation tests, shared with these tests.
#include "../calc/obra_exemplo.cpp" // NOLINT(bugprone-suspicious-include)
