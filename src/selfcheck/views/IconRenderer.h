#pragma once
#include <QByteArray>
#include <QString>

// "--render-icon <path>": the application icon, the 1024-point logo with icon
// padding, as a PNG file.
namespace IconRenderer {

inline constexpr int side = 1024;

// The PNG bytes; empty when the image could not be drawn or encoded.
QByteArray png();

// Writes the icon to `path` (relative to the current folder). Returns the exit
// status: 0 when written; 1, with a line on standard error, when it could not
// be drawn, encoded or written.
int run(const QString& path);

}
