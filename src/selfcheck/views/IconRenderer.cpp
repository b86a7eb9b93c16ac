#include "selfcheck/views/IconRenderer.h"

#include "app/ui/Logo.h"
#include "selfcheck/views/PngFile.h"
#include "storage/Console.h"

namespace IconRenderer {

QByteArray png() { return PngFile::encode(LogoView::render(side, true, 1.0)); }

int run(const QString& path) {
    const QByteArray bytes = png();
    if (bytes.isEmpty()) {
        Console::err(QStringLiteral("icon render failed"));
        return 1;
    }
    return PngFile::write(path, bytes, QStringLiteral("Icône non écrite")) ? 0 : 1;
}

}
