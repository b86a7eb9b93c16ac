#include "timeline/views/BlockDragSource.h"

#include "projects/BlockDrag.h"
#include "timeline/views/DragPreview.h"

#include <QDrag>
#include <QWidget>

namespace BlockDragSource {

namespace {
Executor& executor() {
    static Executor e;
    return e;
}
}

void setExecutor(Executor e) { executor() = std::move(e); }

Qt::DropAction start(QWidget* source, const Block& block) {
    auto* drag = new QDrag(source);
    drag->setMimeData(BlockDrag::mimeData(block));
    const QPixmap preview = DragPreview::pixmap(block, source->devicePixelRatioF());
    drag->setPixmap(preview);
    drag->setHotSpot(QPoint(int(preview.deviceIndependentSize().width() / 2),
                            int(preview.deviceIndependentSize().height() / 2)));
    const Qt::DropAction action =
        executor() ? executor()(*drag) : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    drag->deleteLater();
    return action;
}

}
