#include "app/ui/KitLabel.h"
#include "app/ui/PaletteChooser.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include "WidgetEvents.h"

#include <gtest/gtest.h>

namespace {

struct Calls {
    int saved = 0, deleted = 0, dismissed = 0;
};

std::unique_ptr<SheetFrame> frame(Calls& calls, bool canSave, bool withDelete) {
    auto f = std::make_unique<SheetFrame>(
        QStringLiteral("Projet"), canSave, [&calls] { ++calls.saved; },
        withDelete ? std::function<void()>([&calls] { ++calls.deleted; }) : std::function<void()>(),
        QStringLiteral("Les activités gardent leurs heures."));
    f->setDismiss([&calls] { ++calls.dismissed; });
    f->form()->addWidget(new SheetField(QStringLiteral("Nom"), new QLineEdit));
    return f;
}

void key(QWidget* target, int k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
}

TEST(SheetFrame, WithoutDeleteOnlyCancelAndSave) {
    Calls calls;
    auto f = frame(calls, true, false);
    EXPECT_EQ(f->deleteButton(), nullptr);
    EXPECT_EQ(f->findChildren<SoftButton*>().size(), 2);
    EXPECT_EQ(f->width(), 560);
    f->saveButton()->click();
    EXPECT_EQ(calls.saved, 1);
    EXPECT_EQ(calls.dismissed, 0) << "the frame never closes the sheet itself after saving";
    f->cancelButton()->click();
    EXPECT_EQ(calls.dismissed, 1);
}

TEST(SheetFrame, SaveIsDisabledAndDimmedWhileNotAllowed) {
    Calls calls;
    auto f = frame(calls, false, false);
    EXPECT_FALSE(f->saveButton()->isEnabled());
    f->saveButton()->click();
    EXPECT_EQ(calls.saved, 0);
    f->setCanSave(true);
    f->saveButton()->click();
    EXPECT_EQ(calls.saved, 1);
}

TEST(SheetFrame, DeletionNeedsConfirmation) {
    Calls calls;
    auto f = frame(calls, true, true);
    ASSERT_NE(f->deleteButton(), nullptr);
    f->deleteButton()->click();
    ASSERT_TRUE(f->isConfirmingDelete());
    EXPECT_EQ(f->confirmation()->text(), QStringLiteral("Supprimer ?"));
    EXPECT_EQ(f->confirmation()->informativeText(), QStringLiteral("Les activités gardent leurs heures."));
    EXPECT_EQ(calls.deleted, 0);

    // Cancelling calls nothing and leaves the sheet open.
    for (QAbstractButton* b : f->confirmation()->buttons())
        if (f->confirmation()->buttonRole(b) == QMessageBox::RejectRole)
            b->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isConfirmingDelete());
    EXPECT_EQ(calls.deleted, 0);
    EXPECT_EQ(calls.dismissed, 0);

    f->deleteButton()->click();
    ASSERT_TRUE(f->isConfirmingDelete());
    for (QAbstractButton* b : f->confirmation()->buttons())
        if (f->confirmation()->buttonRole(b) == QMessageBox::DestructiveRole)
            b->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.deleted, 1);
    EXPECT_EQ(calls.dismissed, 0) << "the editor closes the sheet once its write is done";
}

TEST(SheetFrame, ReturnSavesOnlyWhenAllowedAndEscapeCancels) {
    Calls calls;
    auto f = frame(calls, false, false);
    f->show();
    f->activateWindow();
    QWidget* field = f->findChild<QLineEdit*>();
    field->setFocus();
    key(field, Qt::Key_Return);
    EXPECT_EQ(calls.saved, 0);
    key(field, Qt::Key_Escape);
    EXPECT_EQ(calls.dismissed, 1);
    f->setCanSave(true);
    key(field, Qt::Key_Return);
    EXPECT_EQ(calls.saved, 1);
}

// A sheet and its confirmation are modal to their own window only, centred on
// it; over a window left partly off the screen, the sheet stays on the screen.
TEST(SheetFrame, PresentedAsAWindowModalSheetCentredOnItsWindow) {
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen.adjusted(40, 30, -40, -30));
    window.show();
    auto* frame = new SheetFrame(QStringLiteral("Projet"), true, [] {}, [] {});
    QDialog* sheet = frame->present(&window);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    const QPoint offset = sheet->geometry().center() - window.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8);
    frame->deleteButton()->click();
    ASSERT_TRUE(frame->confirmation());
    EXPECT_EQ(frame->confirmation()->windowModality(), Qt::WindowModal);
    sheet->close();

    for (const QPoint corner : {screen.topLeft() - QPoint(400, 300), screen.bottomRight() - QPoint(200, 150)}) {
        window.move(corner);
        QDialog* over = (new SheetFrame(QStringLiteral("Projet"), true, [] {}))->present(&window);
        EXPECT_TRUE(screen.contains(over->frameGeometry())) << over->x() << "," << over->y();
        over->close();
    }
}

TEST(SheetField, LabelColumnLinesUp) {
    SheetField a(QStringLiteral("Nom"), new QLineEdit);
    SheetField b(QStringLiteral("Taux journalier"), new QLineEdit);
    EXPECT_EQ(a.label()->width(), SheetField::labelWidth);
    EXPECT_EQ(b.label()->width(), SheetField::labelWidth);
    EXPECT_TRUE(a.label()->alignment() & Qt::AlignRight);
}

// A refusal goes under the control, lined up with it, while the label stays
// beside the control; an empty one takes no room.
TEST(SheetField, aRefusalLinesUpUnderTheControlAndTheLabelStaysBesideIt) {
    auto* edit = new QLineEdit;
    SheetField field(QStringLiteral("Tarif"), edit);
    const int bare = field.sizeHint().height();
    field.setRefusal(QStringLiteral("Nombre illisible\u202F: écrivez par exemple 512,5."));
    field.resize(500, field.sizeHint().height());
    field.show();
    QCoreApplication::processEvents();
    ASSERT_NE(field.refusal(), nullptr);
    EXPECT_TRUE(field.refusal()->isVisible());
    EXPECT_EQ(field.refusal()->x(), edit->x());
    EXPECT_GT(field.refusal()->y(), edit->geometry().bottom());
    EXPECT_EQ(field.label()->geometry().center().y(), edit->geometry().center().y());
    field.setRefusal(QString());
    EXPECT_FALSE(field.refusal()->isVisible());
    EXPECT_EQ(field.sizeHint().height(), bare);
}

TEST(PaletteChooser, ClickingADotChoosesItsName) {
    PaletteChooser chooser(QStringLiteral("teal"));
    chooser.resize(chooser.sizeHint());
    QStringList seen;
    QObject::connect(&chooser, &PaletteChooser::selectionChanged, [&](const QString& n) { seen << n; });
    clickAt(chooser, chooser.dotRect(0).center());
    EXPECT_EQ(chooser.selection(), QLatin1String("vospel"));
    clickAt(chooser, chooser.dotRect(5).center());
    EXPECT_EQ(chooser.selection(), QLatin1String("peach"));
    EXPECT_EQ(seen, (QStringList{"vospel", "peach"}));
    clickAt(chooser, QPointF(chooser.dotRect(0).right() + 5, chooser.dotRect(0).center().y()));
    EXPECT_EQ(chooser.selection(), QLatin1String("peach")) << "between two dots";
}

// The ring shows around the chosen dot only; an unknown name rings nothing.
int ringedDots(PaletteChooser& chooser) {
    chooser.resize(chooser.sizeHint());
    QImage image(chooser.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    chooser.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int ringed = 0;
    for (int i = 0; i < 6; ++i) {
        const QRectF dot = chooser.dotRect(i);
        // A point in the gap between the dot and its ring, straight above the dot.
        if (image.pixelColor(int(dot.center().x()), int(dot.top() - 2)).alpha() > 0)
            ++ringed;
    }
    return ringed;
}

TEST(PaletteChooser, RingMarksTheExactName) {
    PaletteChooser teal(QStringLiteral("teal"));
    EXPECT_EQ(ringedDots(teal), 1);
    PaletteChooser capital(QStringLiteral("Teal"));
    EXPECT_EQ(ringedDots(capital), 0);
    PaletteChooser empty{QString()};
    EXPECT_EQ(ringedDots(empty), 0);
}

}
