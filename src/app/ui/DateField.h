#pragma once
#include <QDateEdit>

// A date entry with a calendar drop-down, wide enough for every date it may
// show: QDateEdit sizes itself from its first and last dates (14 September 1752,
// 31 December 9999), but in a font with proportional digits a day such as
// "28 sept. 2026" is wider, and the entry then hides the year's end.
class DateField final : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(const QDate& date, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The widest text among the dates the field may show, in its format and locale.
    QString widestText() const;
    int neededWidth() const;

    mutable QString measuredFor_;
    mutable int textWidth_ = 0;
};
