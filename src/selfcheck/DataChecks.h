#pragma once
#include <QString>
#include <functional>

// The self-checks of the user's data safety, run from the command line.
namespace CommandLineTools {

// "--test-data": the whole-data export, the two erasures, the daily backup and
// its restore, and the refusal of a newer database.
int testData();
// The backup and restore checks; their lines count in the caller's check function.
void testRestore(const std::function<void(const QString&, bool)>& check);

}
