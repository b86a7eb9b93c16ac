#pragma once
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <functional>

class QLineEdit;

// Date and time entries wide enough for every date and time they may show:
// QDateTimeEdit sizes itself from its first and last values (14 September 1752,
// 31 December 9999), but in a font with proportional digits a day such as
// "28 sept. 2026" or a time such as "08:48" is wider, and the entry then hides
// the end of its text.
namespace DateFields {

// The width an entry needs to show its widest text whole, in the font, format,
// locale and style it is drawn with; measured again only when one of them changes.
class Width {
public:
    int of(const QDateTimeEdit& edit, const QLineEdit& entry, const QStyleOptionSpinBox& option,
           const std::function<QString(const QDateTime&)>& text) const;

private:
    mutable QString measuredFor_;
    mutable int textWidth_ = 0;
};

}

// Every date or time entry of the program is one of these.
template <class Edit>
class WholeDateTimes final : public Edit {
public:
    using Edit::Edit;

    QSize sizeHint() const override {
        this->ensurePolished();
        return widened(Edit::sizeHint());
    }
    QSize minimumSizeHint() const override {
        this->ensurePolished();
        return widened(Edit::minimumSizeHint());
    }

private:
    QSize widened(QSize hint) const {
        QStyleOptionSpinBox option;
        this->initStyleOption(&option);
        const int needed = width_.of(*this, *this->lineEdit(), option,
                                     [this](const QDateTime& t) { return this->textFromDateTime(t); });
        hint.setWidth(std::max(hint.width(), needed));
        return hint;
    }

    DateFields::Width width_;
};

using DateField = WholeDateTimes<QDateEdit>;
using DateTimeField = WholeDateTimes<QDateTimeEdit>;
