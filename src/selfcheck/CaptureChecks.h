#pragma once

// The self-checks of capture, run from the command line.
namespace CommandLineTools {

// "--test-capture": working hours, pause and resume, call applications, the daily
// backups and their pruning, the countdown text and the reading of the
// display-sleep holders.
int testCapture();
// "--test-capture2": the parsing side of mail and terminal context.
int testCapture2();

}
