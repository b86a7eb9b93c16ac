#pragma once
#include "app/ui/Palette.h"

#include <QWidget>
#include <optional>

// A short label in a capsule of the accent's soft colour, the text in its strong
// colour; without an accent the text's own hash colour, so a text always gets
// the same colour.
class Pill final : public QWidget {
    Q_OBJECT
public:
    explicit Pill(const QString& text, std::optional<Accent> accent = std::nullopt, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // For a name of the user's: the pill may be narrower than its text when its
    // row is, the text then ending in "…". Other pills keep their whole text.
    void setShrinkable(bool shrinkable);
    const QString& text() const { return text_; }
    const Accent& accent() const { return accent_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Accent accent_;
    bool shrinkable_ = false;
};
