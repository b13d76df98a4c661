#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace norvane::ui {

// Small builders of the contract windows' controls: every control gets the
// name it has in the windows' design as objectName.
QPushButton *BotonContrato(const QString &texto, const QString &nombre, QWidget *padre, int anchoTwips = 1215);
QLabel *EtiquetaContrato(const QString &texto, QWidget *padre, const QString &nombre = {});

// Hourglass pointer while the object lives.
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace norvane::ui
