#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CommandLineTools {
// "--test-invoicing": billing marks and invoice numbers, totals by status, the
// four report tables and the workbook, HTML and JSON exports, on a temporary
// database holding one client, two projects and one week. Returns the exit status.
int testInvoicing();
}

// The outside reader of the workbook: "/usr/bin/unzip" run with an argument
// list, never through a shell.
namespace Unzip {
struct Run {
    bool started = false;
    int exitCode = -1;
    QByteArray output;
    QString error;  // why it could not start
};
Run run(const QStringList& arguments, bool readOutput);
// Whether the bytes are a whole well-formed XML document (empty bytes are not).
bool wellFormed(const QByteArray& xml);
}
