#pragma once
#include <QWidget>

class KitLabel;

// The first line of a page: a 32-point bold title over a 14-point secondary
// subtitle, and an optional widget at the right end, aligned on the bottom edges;
// in a narrow page that widget goes on its own line under the title.
// The caller passes the title already translated.
class PageHeader final : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setSubtitle(const QString& subtitle);
    KitLabel* titleLabel() const { return title_; }
    KitLabel* subtitleLabel() const { return subtitle_; }

private:
    KitLabel* title_;
    KitLabel* subtitle_;
};
