#pragma once
#include "app/ui/Card.h"
#include "app/ui/Palette.h"

#include <optional>

class ElidedKitLabel;
class IconBadge;

// A figure card: a symbol badge beside a caption, one large figure and an
// optional further line. The label comes translated by the caller; the value
// and detail are shown exactly as given. The card is never narrower than its
// label and value; the further line is cut at the end when it does not fit.
class StatCard final : public Card {
    Q_OBJECT
public:
    StatCard(const QString& symbol, const Accent& accent, const QString& label, const QString& value,
             std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setDetail(const std::optional<QString>& detail);
    void setLabel(const QString& label);
    QString value() const;
    // Whether the label and the value are drawn whole at the card's current size.
    bool showsWholeText() const;
    std::optional<QString> detail() const;

private:
    ElidedKitLabel* label_;
    ElidedKitLabel* value_;
    ElidedKitLabel* detail_;
};
