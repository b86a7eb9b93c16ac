#pragma once
#include <QString>
#include <cstdint>

// What every self-check shares: the check line, the failure counter, the exit
// status and the temporary stores.
class SelfCheck {
public:
    // `prefix` is printed between the status field and the label.
    explicit SelfCheck(QString prefix = {}) : prefix_(std::move(prefix)) {}

    // Prints "OK    " or "ÉCHEC ", a space and the label; counts a failure.
    bool check(const QString& label, bool passed);
    std::int64_t failures() const { return failures_; }
    void addFailures(std::int64_t n) { failures_ += n; }
    int exitStatus() const { return failures_ == 0 ? 0 : 1; }

    // A store the checks need could not be set up: "ÉCHEC : " and the error; status 1.
    static int setupFailure(const QString& description);
    // A line of its own (a result, a summary, a detail). Every self-check line
    // keeps plain spaces: the measured values formatted for the interface lose
    // their no-break spaces here, as in check() and setupFailure().
    static void line(const QString& text);

    // "orvalie-" + area + "-" + a fresh upper-case UUID + extension, inside a
    // private folder (0700) of the temporary directory made once per process, so
    // no other file of the shared temporary directory can reach a self-check.
    // Both throw DatabaseError when that folder cannot be made: a self-check
    // then ends with its setup failure and writes nowhere else.
    static QString temporaryPath(const QString& area, const QString& extension);
    static QString privateFolder();

private:
    QString prefix_;
    std::int64_t failures_ = 0;
};
