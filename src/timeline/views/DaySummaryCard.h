#pragma once
#include "timeline/SummaryCardModel.h"

#include <QPointer>
#include <QWidget>

class KitLabel;
class QPlainTextEdit;
class QVBoxLayout;
class SoftButton;
struct ShellServices;

// One short description per project of the shown day, written as notes on
// demand and copied as plain text. The page makes a new card for every day it
// shows; new readings of the same day keep the proposal and what was typed.
class DaySummaryCard final : public QWidget {
    Q_OBJECT
public:
    DaySummaryCard(const ShellServices& services, double day, QWidget* parent = nullptr);

    double day() const { return day_; }
    SummaryCardModel& model() { return model_; }
    void setItems(std::vector<Classified> items) { model_.setItems(std::move(items)); }

    SoftButton* headerButton() const { return header_; }
    SoftButton* copyButton() const { return copy_; }
    SoftButton* applyAllButton() const { return applyAll_; }
    // The text field and apply button of row i.
    QPlainTextEdit* textField(int row) const;
    SoftButton* applyButton(int row) const;
    // Puts the lines on the clipboard.
    void copy();
    // Clears the clipboard, then sets the text on it as plain text.
    static void putOnClipboard(const QString& text);

private:
    // Who writes the phrases: the local model when it can be used, else the titles.
    void showSource();
    void rebuild();
    void update();

    const ShellServices& services_;
    double day_;
    SummaryCardModel model_;
    SoftButton* header_;
    KitLabel* source_;
    QWidget* body_;
    QVBoxLayout* rows_;
    SoftButton* copy_;
    SoftButton* applyAll_;
    QList<QPlainTextEdit*> fields_;
    QList<SoftButton*> applies_;
    std::uint64_t shown_ = 0;  // the proposal the rows were made for
};
