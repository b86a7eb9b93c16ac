#pragma once
#include <QString>
#include <functional>
#include <optional>

// The bearer token of the agent endpoint: 64 lower-case hexadecimal digits from
// 32 bytes of the system's random generator, kept in the user's secret store
// under the service "<identity>.mcp" and the key "token". Never logged.
namespace MCPToken {

// A token, or why there is none.
struct Outcome {
    std::optional<QString> token;
    QString error;
};

QString service();
inline constexpr const char* account = "token";

// A fresh token, none when the random generator fails (`error` then says why).
std::optional<QString> random(QString* error = nullptr);
// The stored token; a fresh one, stored, when there is none or it is unreadable.
Outcome load();
// A fresh token that replaces the stored one; none when it could not be made or
// stored, so a token that would not survive a restart is never handed out.
Outcome regenerate();

// Tests replace the generator: it fills the buffer and says whether it could.
using RandomSource = std::function<bool(unsigned char* buffer, std::size_t size)>;
void setRandomSource(RandomSource source);  // empty: the system's
}
