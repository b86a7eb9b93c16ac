#pragma once
#include "platform/Notifier.h"

#include <QList>

// Records what would have been shown. While it lives it is the shared notifier.
class FakeNotifier final : public Notifier {
    Q_OBJECT
public:
    struct Posted {
        QString id;
        QString title;
        QString body;
        bool operator==(const Posted&) const = default;
    };

    FakeNotifier();
    ~FakeNotifier() override;

    // Answers at once with `grants`.
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void post(const QString& id, const QString& title, const QString& body) override;

    bool grants = true;
    int authorizationRequests = 0;
    QList<Posted> posted;

private:
    Notifier* previous_;
};
