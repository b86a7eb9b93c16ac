#pragma once
#include "classification/Insights.h"

#include <QWidget>
#include <optional>

class QVBoxLayout;

// The hover card of the day strip: whose work a block was, when, its note, and
// what it was made of (applications and sites with their time, the three
// titles that took the most). Read-only; it lets the pointer and clicks pass
// through. The strip places it above the page so no card clips it.
class BlockPeek final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 320;
    // The side of the application icons beside the labels.
    static constexpr int iconSize = 16;

    explicit BlockPeek(QWidget* parent = nullptr);

    // Shows a block, with the heading the strip gives ("client › project", the
    // project, or none for the block's title). The content is rebuilt in place.
    void setBlock(const Block& block, const std::optional<QString>& projectName);
    const Block& block() const { return block_; }
    QString heading() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    Block block_;
    std::optional<QString> projectName_;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};
