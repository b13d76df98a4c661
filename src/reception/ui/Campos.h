#pragma once

#include <QString>
#include <functional>

class QDateEdit;
class QLineEdit;
class QWidget;

namespace norvane::ui {

// A date picker of the reception windows, named for its control.
QDateEdit *CampoFecha(QWidget *padre, const char *nombre, const QString &formato = QStringLiteral("dd/MM/yyyy"));

// What the operator types comes out in upper case; alEscribir runs after.
void EnMayusculas(QLineEdit *campo, std::function<void()> alEscribir = {});

// Only digits can be typed; erasing stays possible.
void SoloDigitos(QLineEdit *campo);

} // namespace norvane::ui
