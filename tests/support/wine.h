#pragma once

namespace kestrune::testing {

// Whether the program runs under Wine rather than on Windows itself, for the
// few tests where Wine departs from Windows. False on other systems.
bool runningUnderWine();

} // namespace kestrune::testing
