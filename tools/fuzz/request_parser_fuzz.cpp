// Random and mutated HTTP requests through the endpoint's parser, gate and answer,
// fed whole and in random fragments as reads would bring them. Any crash, sanitizer
// report or broken rule ends the run with status 1.
// Usage: fuzz_request_parser [inputs=1000000] [seed]
#include "automation/MCPServer.h"

#include <QCoreApplication>
#include <cstdio>
#include <random>

namespace {

const QString token = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

const QList<QByteArray> seeds = {
    "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:8473\r\nAuthorization: Bearer " + token.toUtf8() +
        "\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}",
    "POST /mcp?x=1 HTTP/1.1\r\nOrigin: http://localhost:3000\r\nContent-Length: 2\r\n\r\n[]",
    "GET / HTTP/1.1\r\nHost: example.com\r\n\r\n",
    "POST /mcp HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
    "POST /mcp HTTP/1.1\r\nContent-Length: +0000000000000000000012\r\n\r\n{\"id\":null}\r\n",
    "post /mcp/ HTTP/1.1\r\nAuthorization: Bearer x\r\nX:\t\xc2\xa0y\r\n\r\n",
    "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + token.toUtf8() +
        "\r\nContent-Length: 25\r\n\r\n{\"a\":[[[[{\"b\":\"\\u00e9/\"}]]]]}",
};

const QList<QByteArray> segments = {"\r\n", "\r\n\r\n", ":", " ", "\t", "Content-Length: ", "Host: ", "Origin: ",
                                  "Authorization: Bearer ", "?", "/mcp", "POST", "\xff", "\xc3", "\x00", "{", "}",
                                  "[", "\"", "\\u", "999999999999999999999", "-", "+", "null"};

QByteArray mutate(QByteArray bytes, std::mt19937_64& random) {
    const int steps = 1 + int(random() % 6);
    for (int s = 0; s < steps; ++s) {
        const auto at = [&] { return bytes.isEmpty() ? 0 : qsizetype(random() % quint64(bytes.size() + 1)); };
        switch (random() % 7) {
        case 0:  // flip a byte
            if (!bytes.isEmpty())
                bytes[at() % bytes.size()] = char(random());
            break;
        case 1:  // insert a known fragment
            bytes.insert(at(), segments[random() % quint64(segments.size())]);
            break;
        case 2: {  // delete a run
            const qsizetype from = at();
            bytes.remove(from, qsizetype(random() % 16));
            break;
        }
        case 3: {  // repeat a run
            const qsizetype from = at();
            const QByteArray run = bytes.mid(from, qsizetype(random() % 32));
            bytes.insert(at(), run.repeated(1 + int(random() % 4)));
            break;
        }
        case 4:  // splice another seed
            bytes = bytes.left(at()) + seeds[random() % quint64(seeds.size())].mid(qsizetype(random() % 64));
            break;
        case 5:  // random bytes
            for (int i = int(random() % 32); i > 0; --i)
                bytes.insert(at(), char(random()));
            break;
        default:  // a declared length far from the body's
            bytes.replace("Content-Length: ", "Content-Length: " + QByteArray::number(qint64(random() % 2000001) - 1000));
            break;
        }
    }
    return bytes;
}

int failures = 0;
void expect(bool condition, const char* rule, const QByteArray& input) {
    if (condition)
        return;
    ++failures;
    std::fprintf(stderr, "rule broken: %s\ninput (%lld bytes): %s\n", rule, static_cast<long long>(input.size()),
                 input.toPercentEncoding().left(400).constData());
}

}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long long inputs = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const quint64 seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261214;
    std::mt19937_64 random(seed);
    MCPServer server(token, [](const QJsonObject& m) -> std::optional<QJsonObject> {
        if (!m.contains(QStringLiteral("id")))
            return std::nullopt;
        return QJsonObject{{QStringLiteral("id"), m.value(QStringLiteral("id"))}, {QStringLiteral("echo"), m}};
    });
    long long complete = 0, answered = 0;
    for (long long n = 0; n < inputs && failures == 0; ++n) {
        QByteArray input;
        if (n % 10 == 0) {
            for (int i = int(random() % 512); i > 0; --i)
                input += char(random());
        } else {
            input = mutate(seeds[random() % quint64(seeds.size())], random);
        }
        const MCPServer::Parse whole = MCPServer::parse(input);
        if (whole.kind == MCPServer::Parse::Kind::complete) {
            ++complete;
            expect(whole.request.body.size() < MCPServer::bufferLimit, "body within the limit", input);
            const MCPServer::Response r = server.respond(whole.request);
            ++answered;
            expect(r.status == 200 || r.status == 202 || r.status == 400 || r.status == 401 || r.status == 403 ||
                       r.status == 404 || r.status == 405,
                   "a known status", input);
            const QByteArray head = MCPServer::format(r);
            expect(head.startsWith("HTTP/1.1 "), "a status line", input);
            expect(!r.body.contains('/') || r.body.contains("\\/"), "slashes escaped", input);
        }
        // The same bytes in segments: nothing is decided before the whole request is there,
        // and the end gives the same decision as the whole.
        QByteArray buffer;
        MCPServer::Step last;
        qsizetype offset = 0;
        while (offset < input.size()) {
            const qsizetype size = 1 + qsizetype(random() % 64);
            buffer += input.mid(offset, size);
            offset += size;
            last = MCPServer::step(buffer);
            if (last.kind != MCPServer::Step::Kind::wait)
                break;
        }
        if (offset >= input.size() && last.kind == MCPServer::Step::Kind::respond)
            expect(whole.kind == MCPServer::Parse::Kind::complete, "split and whole agree", input);
        if (last.kind == MCPServer::Step::Kind::respond)
            expect(MCPServer::parse(buffer).kind == MCPServer::Parse::Kind::complete, "respond only when complete", input);
    }
    std::printf("%lld inputs (seed %llu): %lld complete requests answered, %d rules broken\n", inputs,
                static_cast<unsigned long long>(seed), answered, failures);
    (void)complete;
    return failures == 0 ? 0 : 1;
}
