#include "app/ui/ControlStyles.h"

#include "app/ui/Palette.h"
#include "app/ui/Theme.h"

namespace ControlStyles {

QString sheet(bool dark) {
    const auto hex = [](const QColor& c) { return c.name(QColor::HexArgb); };
    const QString fill = hex(Theme::subtle.resolve(dark));
    const QString card = hex(Theme::card.resolve(dark));
    const QString border = hex(Theme::border.resolve(dark));
    const QString text = hex(Theme::primaryText(dark));
    const QString secondary = hex(Theme::secondaryText(dark));
    const QString accent = hex(Palette::vospel.strong.resolve(dark));
    QColor pressed = Theme::subtle.resolve(dark);
    pressed = dark ? pressed.lighter(125) : pressed.darker(108);
    QString s = QStringLiteral(R"(
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    background: %1; color: %4; border: 1px solid %3; border-radius: 8px;
    padding: 4px 8px; min-height: 20px; selection-background-color: %6; selection-color: white;
}
QPlainTextEdit, QTextEdit {
    background: %1; color: %4; border: 1px solid %3; border-radius: 8px; padding: 4px;
    selection-background-color: %6; selection-color: white;
}
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus,
QDateTimeEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {
    border: 2px solid %6; padding: 3px 7px;
}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { color: %5; }
QComboBox { combobox-popup: 0; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 22px; border: none; }
QComboBox::down-arrow { image: url(:/kit/chevron-down.svg); width: 12px; height: 12px; }
QDateEdit::drop-down, QDateTimeEdit::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 22px; border: none;
}
QDateEdit::down-arrow, QDateTimeEdit::down-arrow { image: url(:/kit/chevron-down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView {
    background: %2; color: %4; border: 1px solid %3; selection-background-color: %1; selection-color: %4;
    outline: none;
}
QComboBox QAbstractItemView::item { padding: 4px 8px; }
QCheckBox { spacing: 6px; }
QCheckBox::indicator {
    width: 14px; height: 14px; border: 1px solid %5; border-radius: 4px; background: %2;
}
QCheckBox::indicator:checked { background: %6; border-color: %6; image: url(:/kit/checkmark.svg); }
QCheckBox::indicator:focus { border: 2px solid %6; }
QCheckBox::indicator:disabled { border-color: %3; }
QPushButton {
    background: %1; color: %4; border: none; border-radius: 10px; padding: 7px 14px; font-weight: 600;
}
QPushButton:hover { background: %1; }
QPushButton:pressed { background: %7; }
QPushButton:focus { border: 2px solid %6; padding: 5px 12px; }
QPushButton:disabled { color: %5; }
QPushButton:default { background: %6; color: white; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QPushButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right; right: 6px; }
)");
    return s.arg(fill, card, border, text, secondary, accent, pressed.name(QColor::HexArgb));
}

}
