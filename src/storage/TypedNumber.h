#pragma once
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
};

Reading read(const QString& text);

// Why a text was not read, for the user (translated); empty for `empty` and `number`.
QString refusal(Reading::Kind kind);

}
