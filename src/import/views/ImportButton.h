#pragma once
#include <QWidget>

class QAbstractButton;
class Workspace;

// "Importer un historique…": opens the import sheet over the window.
class ImportButton final : public QWidget {
    Q_OBJECT
public:
    explicit ImportButton(Workspace& workspace, QWidget* parent = nullptr);
    QAbstractButton* button() const { return button_; }

private:
    QAbstractButton* button_;
};
