#pragma once
#include <QLocale>
#include <QString>

// A number as the user types it in any field (a rate, hours, a budget, an
// amount), read the same whatever the system locale: a decimal comma and a
// decimal point alike, thousands grouped by spaces (plain, no-break, narrow
// no-break or thin), commas or points. A text that does not read is never
// taken in part: the field refuses it whole.
namespace TypedNumber {

struct Reading {
    // empty: nothing but spaces; ambiguous: "1,500" or "1.500", which is one
    // and a half to some readers and fifteen hundred to others.
    enum class Kind { empty, number, unreadable, ambiguous };
    Kind kind = Kind::empty;
    double value = 0;  // with `number`; infinite when too large for a double
    // With `number`: the digits after the decimal mark, trailing zeros not
    // counted ("2,50" gives 1), so a field can tell what it cannot keep.
    int decimals = 0;
};

Reading read(const QString& text);
// The same for a field that shows its numbers in `shownIn`: a text written as
// that locale writes a number with its thousands grouped ("1,500" in American
// English, "1’500" in Swiss English, "1,50,000" in Indian English) is that
// number, so whatever the field shows reads back. Anything else reads as
// read(text): "1,500" stays ambiguous where the locale groups otherwise.
Reading read(const QString& text, const QLocale& shownIn);

// Why a text was not read, for the user (translated); empty for `empty` and `number`.
QString refusal(Reading::Kind kind);

}
