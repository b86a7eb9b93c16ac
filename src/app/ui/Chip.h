#pragma once
#include "app/ui/Palette.h"

#include <QWidget>
#include <functional>

class SymbolButton;

// An entry of a list in a capsule of the accent's colours; with `onRemove` it
// carries a small "xmark" button that runs it.
class Chip final : public QWidget {
    Q_OBJECT
public:
    Chip(const QString& text, const Accent& accent, std::function<void()> onRemove = {}, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // The remove button, or nullptr when the chip has none.
    SymbolButton* removeButton() const { return remove_; }
    QSize sizeHint() const override;
    // A few letters and "…": a long entry never widens its row.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSize sizeFor(const QString& text) const;

    QString text_;
    Accent accent_;
    SymbolButton* remove_ = nullptr;
};
