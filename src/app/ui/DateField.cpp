#include "app/ui/DateField.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <cmath>

namespace {

// The widest text the entry may show. Its first and last values, then every day
// and month name of a leap year, every hour of a day, every minute of an hour,
// and the years of the widest digits (a leading digit and three times another),
// each pass on the widest of the one before: the parts of the text add up.
QString widestText(const QDateTimeEdit& edit, const QFontMetricsF& metrics,
                   const std::function<QString(const QDateTime&)>& text) {
    const QDateTimeEdit::Sections sections = edit.displayedSections();
    QString widest;
    double widestWidth = -1;
    QDateTime widestTime;
    const auto consider = [&](const QDateTime& time) {
        if (!time.isValid())
            return;
        const QString shown = text(time);
        const double width = metrics.horizontalAdvance(shown);
        if (width > widestWidth) {
            widest = shown;
            widestWidth = width;
            widestTime = time;
        }
    };
    consider(edit.minimumDateTime());
    consider(edit.maximumDateTime());
    const QTime midnight(0, 0);
    if (sections & QDateTimeEdit::DateSections_Mask)
        for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
            consider(QDateTime(day, widestTime.isValid() ? widestTime.time() : midnight));
    if (sections & QDateTimeEdit::TimeSections_Mask) {
        const QDate day = widestTime.isValid() ? widestTime.date() : QDate(2024, 1, 1);
        for (int hour = 0; hour < 24; ++hour)
            consider(QDateTime(day, QTime(hour, 0)));
        const int hour = widestTime.time().hour();
        for (int minute = 0; minute < 60; ++minute)
            consider(QDateTime(day, QTime(hour, minute)));
        if (sections & QDateTimeEdit::SecondSection) {
            const int minute = widestTime.time().minute();
            for (int second = 0; second < 60; ++second)
                consider(QDateTime(day, QTime(hour, minute, second)));
        }
    }
    if (sections & QDateTimeEdit::DateSections_Mask) {
        const QDateTime at = widestTime;
        for (int lead = 1; lead <= 9; ++lead)
            for (int rest = 0; rest <= 9; ++rest) {
                const int year = lead * 1000 + rest * 111;
                const int month = at.date().month();
                const QDate day(year, month, std::min(at.date().day(), QDate(year, month, 1).daysInMonth()));
                consider(QDateTime(day, at.time()));
            }
    }
    return widest;
}

}

int DateFields::Width::of(const QDateTimeEdit& edit, const QLineEdit& entry, const QStyleOptionSpinBox& option,
                          const std::function<QString(const QDateTime&)>& text) const {
    // Measuring every day is the costly part: once per font, format, locale and range.
    const QString key = QStringList{entry.font().key(), edit.displayFormat(), edit.locale().name(),
                                    edit.calendar().name(), edit.minimumDateTime().toString(Qt::ISODate),
                                    edit.maximumDateTime().toString(Qt::ISODate)}
                            .join(QChar(0x1f));
    if (key != measuredFor_) {
        measuredFor_ = key;
        const QFontMetricsF metrics(entry.font());
        textWidth_ = int(std::ceil(metrics.horizontalAdvance(widestText(edit, metrics, text))));
    }
    // The entry inside draws its text 2 px in from each side, and scrolls it (the
    // end goes out of sight) unless the text and 1 px for the cursor fit.
    const QMargins margins = entry.textMargins();
    const int inside = textWidth_ + 1 + 2 * 2 + margins.left() + margins.right();
    // Around the entry, as the field places it: frame, padding and drop-down
    // button (or spin buttons), for the style and style sheet it is drawn with.
    const QRect sample(0, 0, 1000, 40);
    QRect inner;
    if (edit.calendarPopup() && (edit.displayedSections() & QDateTimeEdit::DateSections_Mask)) {
        QStyleOptionComboBox combo;
        combo.initFrom(&edit);
        combo.editable = true;
        combo.subControls = QStyle::SC_ComboBoxEditField;
        combo.rect = sample;
        inner = edit.style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField, &edit);
    } else {
        QStyleOptionSpinBox spin = option;
        spin.rect = sample;
        inner = edit.style()->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField, &edit);
    }
    return inside + sample.width() - inner.width();
}
