#pragma once
#include <QColor>
#include <QWidget>
#include <optional>

// A 7-point dot and a label: green when granted or running, yellow when missing
// or stopped, a half-transparent grey when unknown.
class StatusDot final : public QWidget {
    Q_OBJECT
public:
    StatusDot(std::optional<bool> ok, const QString& label, QWidget* parent = nullptr);
    void setState(std::optional<bool> ok, const QString& label);
    const QString& label() const { return label_; }
    QSize sizeHint() const override;

    static QColor dotColor(std::optional<bool> ok, bool dark);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<bool> ok_;
    QString label_;
};
