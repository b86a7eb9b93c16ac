#pragma once
#include "app/ui/Card.h"
#include "app/ui/Palette.h"

#include <optional>

class KitLabel;
class QVBoxLayout;

// The card that frames a group of settings: a 34-point badge, the title, an
// optional explanation that wraps within 640 points and is never cut, then the
// controls, which the caller puts in controls(). Texts are passed translated.
class SettingsSection final : public Card {
    Q_OBJECT
public:
    SettingsSection(const QString& symbol, const Accent& accent, const QString& title,
                    const std::optional<QString>& subtitle, QWidget* parent = nullptr);

    QVBoxLayout* controls() const { return controls_; }
    KitLabel* subtitleLabel() const { return subtitle_; }

private:
    QVBoxLayout* controls_;
    KitLabel* subtitle_ = nullptr;
};
