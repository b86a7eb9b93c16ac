#include "app/ui/StatCard.h"

#include "app/ui/FittedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/Theme.h"
#include "app/ui/Appearance.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// One line of text cut at the end with "…" when narrower than its text, or a
// caption that wraps. A line that may shrink is drawn smaller, down to
// `minimumScale` of its size, before it is shortened or cut. A whole label is
// never narrower than its text, so the row holding the card makes room for it
// (by wrapping) rather than cutting it.
class ElidedKitLabel final : public QWidget {
public:
    ElidedKitLabel(const QFont& font, bool secondary, bool wraps, bool whole, QWidget* parent, double minimumScale = 1)
        : QWidget(parent), font_(font), secondary_(secondary), wraps_(wraps), whole_(whole), minimumScale_(minimumScale) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    }
    void setText(const QString& text) { setForms({text}); }
    // The text, then shorter forms of it, each a whole phrase: the longest that
    // fits is drawn, and only the last is cut.
    void setForms(const QStringList& forms) {
        const QStringList given = forms.isEmpty() ? QStringList{QString()} : forms;
        if (given == forms_)
            return;
        forms_ = given;
        text_ = forms_.front();
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    // The form drawn at the current width, with "…" when even the last is cut.
    QString shownText() const { return shown().first; }
    // That form and its font: the first form that fits at full size, else the
    // first that fits a little smaller, else the last, cut.
    std::pair<QString, QFont> shown() const {
        if (wraps_)
            return {text_, font_};
        const QFontMetrics m(font_);
        for (const QString& form : forms_)
            if (m.horizontalAdvance(form) <= width())
                return {form, font_};
        if (minimumScale_ < 1)
            for (const QString& form : forms_) {
                QFont smaller = font_;
                smaller.setPointSizeF(FittedLabel::pointSizeToFit(font_, form, width(), minimumScale_));
                if (QFontMetricsF(smaller).horizontalAdvance(form) <= width())
                    return {form, smaller};
            }
        return {m.elidedText(forms_.back(), Qt::ElideRight, width()), font_};
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font_);
        return {m.horizontalAdvance(text_) + 1, m.height()};
    }
    QSize minimumSizeHint() const override {
        const QFontMetrics m(font_);
        if (whole_)
            return sizeHint();
        return {wraps_ ? m.horizontalAdvance(QStringLiteral("MMMM")) : m.horizontalAdvance(QStringLiteral("…")) + 1,
                m.height()};
    }
    // Whether the text is drawn on one line without being cut.
    bool showsWhole() const {
        const QFontMetrics m(font_);
        return m.horizontalAdvance(text_) <= width() && m.height() <= height();
    }
    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override {
        const QFontMetrics m(font_);
        return m.boundingRect(QRect(0, 0, std::max(1, width), 10000), Qt::TextWordWrap, text_).height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(secondary_ ? Theme::secondaryText() : Theme::primaryText());
        const auto [text, font] = shown();
        p.setFont(font);
        if (wraps_) {
            p.drawText(rect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
            return;
        }
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    void resizeEvent(QResizeEvent*) override {
        // A shortened or cut text shows whole in its tooltip.
        setToolTip(wraps_ || shownText() == text_ ? QString() : text_);
    }

private:
    QFont font_;
    bool secondary_;
    bool wraps_;
    bool whole_;
    double minimumScale_;
    QString text_;
    QStringList forms_{QString()};
};

StatCard::StatCard(const QString& symbol, const Accent& accent, const QString& label, const QString& value,
                   std::optional<QString> detail, QWidget* parent)
    : Card(18, false, parent) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconBadge(symbol, accent, 38, this), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    label_ = new ElidedKitLabel(Fonts::ui(12, QFont::Medium), true, true, true, this);
    value_ = new ElidedKitLabel(Fonts::ui(20, QFont::Bold), false, false, true, this);
    // The further line is a comment on the figure: drawn a little smaller
    // rather than cut ("Inactif en ce moment" beside three others), cut at last.
    detail_ = new ElidedKitLabel(Fonts::ui(11.5), true, false, false, this, 0.85);
    label_->setText(label);
    value_->setText(value);
    lines->addWidget(label_);
    lines->addWidget(value_);
    lines->addWidget(detail_);
    row->addLayout(lines, 1);
    row->setAlignment(lines, Qt::AlignVCenter);
    contentLayout()->addLayout(row);
    setDetail(detail);
    setAccessibleName(label);
}

void StatCard::setValue(const QString& value) { value_->setText(value); }

void StatCard::setLabel(const QString& label) {
    label_->setText(label);
    setAccessibleName(label);
}

void StatCard::setDetail(const std::optional<QString>& detail, const QStringList& shorter) {
    detail_->setForms(QStringList{detail.value_or(QString())} + shorter);
    detail_->setVisible(detail.has_value());
}

std::optional<QString> StatCard::shownDetail() const {
    if (detail_->isHidden())
        return std::nullopt;
    return detail_->shownText();
}

bool StatCard::showsWholeText() const {
    // A layout squeezed below its minimum keeps the lines at their widths: they then run into the padding.
    const int right = layout() ? layout()->contentsRect().right() : width() - 1;
    const auto whole = [right](const ElidedKitLabel* line) {
        return line->showsWhole() && line->geometry().right() <= right;
    };
    return whole(label_) && whole(value_);
}

QString StatCard::value() const { return value_->text(); }

std::optional<QString> StatCard::detail() const {
    if (detail_->isHidden())
        return std::nullopt;
    return detail_->text();
}
