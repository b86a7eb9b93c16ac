#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <QWidget>
#include <functional>

class QPainter;

class QMenu;

// Small pieces the day page's sections share.
namespace DayWidgets {

// A one-point line in the border colour, indented on the leading side.
QWidget* divider(int indent = 0, QWidget* parent = nullptr);

// Shows `sheet` as a sheet of `window`: modal to that window only, centred on
// it, deleted when it closes.
QDialog* present(QWidget* sheet, QWidget* window);

}

// A pull-down menu drawn as its title alone, without button border. The menu
// is filled by `fill` each time it opens, so an open menu is never rebuilt.
class MenuFace final : public QAbstractButton {
    Q_OBJECT
public:
    MenuFace(const QString& title, QWidget* parent = nullptr);
    // None until the menu first opens.
    QMenu* menu() const { return menu_; }
    void setTitle(const QString& title);
    std::function<void(QMenu*)> fill;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void open();
    QMenu* menu_ = nullptr;
};

// The base of the day page's sheets: the window background behind its content.
class DaySheet : public QWidget {
    Q_OBJECT
public:
    explicit DaySheet(QWidget* parent = nullptr);
    void close();

protected:
    void paintEvent(QPaintEvent*) override;
};

// A widget drawn by a function, for dots, bars and symbols.
class PaintBox final : public QWidget {
    Q_OBJECT
public:
    PaintBox(QSize size, std::function<void(QPainter&, const QRectF&)> paint, QWidget* parent = nullptr);
    void setPainter(std::function<void(QPainter&, const QRectF&)> paint);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(QPainter&, const QRectF&)> paint_;
};
