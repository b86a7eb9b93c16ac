#pragma once
#include "app/ui/Card.h"
#include "app/ui/Palette.h"

#include <QStringList>
#include <optional>

class ElidedKitLabel;
class IconBadge;

// A figure card: a symbol badge beside a caption, one large figure and an
// optional further line. The label comes translated by the caller; the value
// and detail are shown exactly as given. The card is never narrower than its
// label and value; the further line takes the longest of its forms that fits,
// else the first that fits drawn a little smaller, and only its last form is
// cut at the end when none does.
class StatCard final : public Card {
    Q_OBJECT
public:
    StatCard(const QString& symbol, const Accent& accent, const QString& label, const QString& value,
             std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // `shorter`: shorter forms of the detail, longest first, each a whole phrase.
    void setDetail(const std::optional<QString>& detail, const QStringList& shorter = {});
    void setLabel(const QString& label);
    QString value() const;
    // Whether the label and the value are drawn whole at the card's current size.
    bool showsWholeText() const;
    std::optional<QString> detail() const;
    // The detail as drawn at the card's current width: a shorter form, or cut with "…".
    std::optional<QString> shownDetail() const;

private:
    ElidedKitLabel* label_;
    ElidedKitLabel* value_;
    ElidedKitLabel* detail_;
};
