#pragma once
#include "app/ui/Card.h"

#include <functional>

class SoftButton;

// The projects page's explanation card: how time reaches a project, in three
// steps, and where billable time shows. "Masquer" only when it may be hidden.
class HowItWorks final : public Card {
    Q_OBJECT
public:
    HowItWorks(bool canHide, std::function<void()> onHide, QWidget* parent = nullptr);
    // "Masquer", or nullptr when the card cannot be hidden.
    SoftButton* hideButton() const { return hide_; }

private:
    SoftButton* hide_ = nullptr;
};
