#pragma once
#include <QString>
#include <QWidget>

// The row of palette colour dots from which a category, client or project takes
// its colour name; the dot of the chosen name is ringed. A name that is not one
// of the six rings nothing until the first click replaces it.
class PaletteChooser final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteChooser(const QString& selection, QWidget* parent = nullptr);

    QString selection() const { return selection_; }
    void setSelection(const QString& name);
    // The dot of palette name i, in widget coordinates.
    QRectF dotRect(int index) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString selection_;
};
