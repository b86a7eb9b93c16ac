#pragma once
#include <QString>
#include <optional>

// Command-line output, in UTF-8, written out at once. A failed write of
// standard output is remembered, so that a tool whose output was lost does not
// end as a success.
namespace Console {
void out(const QString& line);  // standard output, with a line feed
void err(const QString& line);  // standard error, with a line feed

// Called first in main: a standard stream the caller closed gets a read-only
// /dev/null, so that no file opened later takes its number and receives the
// output; writes to it still fail.
void guardStandardStreams();

// Flushes standard output: none when everything written reached it, else the
// system's reason for the first failure.
std::optional<QString> finish();

// The system's description of an errno value.
QString systemReason(int error);
}
