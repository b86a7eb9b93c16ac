#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// The address of a service that must run on this computer: whatever the user
// typed is accepted only when its host is a loopback literal (127.0.0.0/8, ::1)
// or "localhost", so that nothing sent to it leaves the machine. No name is
// looked up to decide.
struct LoopbackAddress {
    std::optional<QUrl> url;  // scheme, host, port and path prefix; none when refused
    QString refusal;          // why, when refused (a French text for the interface)

    // "127.0.0.1:11434", "http://localhost:1234/v1", "http://[::1]:8080/"; a missing
    // scheme reads as http; a trailing "/", "/v1" or "/api" is dropped, since
    // the protocols' paths are added to the prefix.
    static LoopbackAddress check(const QString& text);
    static bool isLoopbackHost(const QString& host);
};
