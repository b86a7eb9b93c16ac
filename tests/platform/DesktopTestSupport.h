#pragma once
#include "platform/linux/AppResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures; every test file comparing resolved applications includes it.
inline void PrintTo(const ResolvedApp& app, std::ostream* os) {
    *os << "{" << qPrintable(app.appId.value_or(QStringLiteral("-"))) << ", "
        << qPrintable(app.displayName.value_or(QStringLiteral("-"))) << "}";
}

// Writes a fixture file, making its folders.
inline void writeFixture(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
