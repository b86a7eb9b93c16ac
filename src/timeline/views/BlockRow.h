#pragma once
#include "classification/Insights.h"
#include "timeline/BlockActions.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class ClampedLabel;
class KitLabel;
class MenuFace;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;
struct ShellServices;

// One row of the day's block list: when, its colour, title and marks, note,
// what it was made of, its duration and its actions menu. The page keeps one row
// per block id and gives it each new reading of its block, so the row, an open
// menu and its note sheet live on across refreshes.
class BlockRow final : public QWidget {
    Q_OBJECT
public:
    BlockRow(const ShellServices& services, const Block& block, QWidget* parent = nullptr);

    void setBlock(const Block& block);
    const Block& block() const { return block_; }
    void setDivider(bool divider);
    bool hasDivider() const;
    bool hovering() const { return hovering_; }
    // The actions menu's face, absent for private time.
    MenuFace* actions() const { return actions_; }
    // Runs an entry of the menu; the note entry opens the note sheet.
    void run(const BlockActions::Entry& entry);
    // The note sheet while it is open.
    QWidget* noteSheet() const { return noteSheet_; }
    void openNoteSheet();
    // Its menu or note sheet is open, or it is being dragged: the row must stay.
    bool busy() const;
    bool dragging() const { return dragging_; }
    // The note's lines as drawn, none without a note.
    QStringList noteLines() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    void refill();
    void fillMenu(QMenu* menu);
    void startDrag();

    const ShellServices& services_;
    Block block_;
    bool hovering_ = false;
    bool dragging_ = false;
    std::optional<QPoint> pressAt_;
    QWidget* grip_;
    KitLabel* time_;
    QWidget* bar_;
    ClampedLabel* title_;
    QHBoxLayout* marks_;
    QWidget* noteSymbol_;
    ClampedLabel* note_;
    ClampedLabel* labels_;
    KitLabel* duration_;
    MenuFace* actions_ = nullptr;
    QWidget* divider_;
    QPointer<QWidget> noteSheet_;
};
