#pragma once
#include <QByteArray>
#include <QLocale>
#include <clocale>
#include <optional>

// Runs a test in another locale as far as a process can: Qt's default locale,
// LC_ALL and the C library's locale (where the machine has it), then puts the
// former ones back.
class SystemLocaleScope {
public:
    explicit SystemLocaleScope(const QLocale& locale) {
        if (qEnvironmentVariableIsSet("LC_ALL"))
            savedVariable_ = qgetenv("LC_ALL");
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            savedC_ = current;
        const QByteArray name = locale.language() == QLocale::C ? QByteArrayLiteral("C.UTF-8")
                                                                : locale.name().toLatin1() + ".UTF-8";
        qputenv("LC_ALL", name);
        std::setlocale(LC_ALL, "");
        QLocale::setDefault(locale);
    }
    ~SystemLocaleScope() {
        if (savedVariable_)
            qputenv("LC_ALL", *savedVariable_);
        else
            qunsetenv("LC_ALL");
        std::setlocale(LC_ALL, savedC_.constData());
        QLocale::setDefault(savedDefault_);
    }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    QLocale savedDefault_;
    std::optional<QByteArray> savedVariable_;
    QByteArray savedC_ = QByteArrayLiteral("C");
};
