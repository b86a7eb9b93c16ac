#pragma once
#include <QDateTime>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// The user defaults: plain keys, each read by the component that needs it at the
// moment of use, which applies its own default when the key is absent.
class Settings {
public:
    // The installed program's preferences file (~/.config/Orvalie/<identity>.conf).
    Settings();
    // A preferences file of its own (tests, self-checks).
    explicit Settings(const QString& filePath);

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    bool boolValue(const QString& key, bool fallback) const;
    double doubleValue(const QString& key, double fallback) const;
    qint64 intValue(const QString& key, qint64 fallback) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    // Every list preference is read and written by these, and only these: the
    // file gives a one-entry list back as a plain string and keeps an empty one
    // as "@Invalid()", a key with no value, which must not read as absent.
    // None when the key is absent.
    std::optional<QStringList> list(const QString& key) const;
    // The texts of the list; empty when the key is absent.
    QStringList stringList(const QString& key) const;
    // The whole numbers of the list; none when the key is absent or an entry is
    // not a whole number.
    std::optional<QList<int>> intList(const QString& key) const;
    QList<int> intList(const QString& key, const QList<int>& fallback) const;
    void setList(const QString& key, const QStringList& list);
    void setIntList(const QString& key, const QList<int>& list);
    // Dates are kept as ISO 8601 text in UTC; absent or unreadable gives none.
    std::optional<QDateTime> date(const QString& key) const;
    void setDate(const QString& key, const QDateTime& when);

    void sync();
    // Takes in what another program (or the user, in the file) changed since the
    // last read: the file is read again only when it changed on disk.
    void refresh() { sync(); }
    QString fileName() const;

    // The preferences of the running program; replaceable so that no test or
    // self-check ever touches the user's own.
    static Settings& standard();
    static void setStandard(Settings* settings);

private:
    std::unique_ptr<QSettings> store_;
};

// Points the standard preferences at a temporary file for as long as it lives.
class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    Settings& settings() { return *settings_; }
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<Settings> settings_;
    Settings* previous_;
};
