#pragma once

namespace CommandLineTools {
// "--test-reports": Easter, holidays and working days, the statement and its CSV
// in French and in English of three regions, the period label, the report weeks
// and the PDF statement read back by Qt's PDF reader. Returns the exit status.
int testReports();
}
