#include "app/ui/DateField.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>

DateField::DateField(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {}

QString DateField::widestText() const {
    const QFontMetricsF metrics(lineEdit()->font());
    QString widest;
    double widestWidth = -1;
    QDate widestDay;
    const auto consider = [&](const QDate& day) {
        if (!day.isValid() || day < minimumDate() || day > maximumDate())
            return;
        const QString text = textFromDateTime(day.startOfDay());
        const double width = metrics.horizontalAdvance(text);
        if (width > widestWidth) {
            widest = text;
            widestWidth = width;
            widestDay = day;
        }
    };
    consider(minimumDate());
    consider(maximumDate());
    // Every day and month name of a leap year, then that day in the years of the
    // widest digits: a leading digit and three times another.
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
        consider(day);
    const QDate day = widestDay;
    for (int lead = 1; lead <= 9; ++lead)
        for (int rest = 0; rest <= 9; ++rest) {
            const int year = lead * 1000 + rest * 111;
            consider(QDate(year, day.month(), std::min(day.day(), QDate(year, day.month(), 1).daysInMonth())));
        }
    return widest;
}

int DateField::neededWidth() const {
    // Measuring every day is the costly part: once per font, format, locale and range.
    const QString key = lineEdit()->font().key() + displayFormat() + locale().name() +
                        minimumDate().toString(Qt::ISODate) + maximumDate().toString(Qt::ISODate);
    if (key != measuredFor_) {
        measuredFor_ = key;
        textWidth_ = int(std::ceil(QFontMetricsF(lineEdit()->font()).horizontalAdvance(widestText())));
    }
    // The entry inside draws its text 2 px in from each side, and scrolls it (the
    // year goes out of sight) unless the text and 1 px for the cursor fit.
    const QMargins margins = lineEdit()->textMargins();
    const int entry = textWidth_ + 1 + 2 * 2 + margins.left() + margins.right();
    // Around the entry, as the field places it: frame, padding and drop-down
    // button (or spin buttons), for the style and style sheet it is drawn with.
    const QRect sample(0, 0, 1000, 40);
    QRect inner;
    if (calendarPopup()) {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_ComboBoxEditField;
        option.rect = sample;
        inner = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    } else {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        option.rect = sample;
        inner = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    }
    return entry + sample.width() - inner.width();
}

QSize DateField::sizeHint() const {
    ensurePolished();
    QSize hint = QDateEdit::sizeHint();
    hint.setWidth(std::max(hint.width(), neededWidth()));
    return hint;
}

QSize DateField::minimumSizeHint() const {
    ensurePolished();
    QSize hint = QDateEdit::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), neededWidth()));
    return hint;
}
