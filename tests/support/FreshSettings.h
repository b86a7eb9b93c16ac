#pragma once
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The preferences a new launch would read from a file: Qt keeps what it parsed
// of a file for the whole process (even after its last settings object is
// gone), so a new object on the same path gives the values as they were
// written, not as the file gives them back. A copy under a new name is parsed
// from its bytes.
class FreshSettings {
public:
    explicit FreshSettings(const QString& writtenPath) {
        const QString copy = dir_.filePath(QStringLiteral("reread.ini"));
        if (QFile::copy(writtenPath, copy))
            settings_ = std::make_unique<Settings>(copy);
    }
    bool isValid() const { return settings_ != nullptr; }
    Settings& operator*() { return *settings_; }
    Settings* operator->() { return settings_.get(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<Settings> settings_;
};
