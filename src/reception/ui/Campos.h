#pragma once

#include <QString>
#include <functional>

class QDate;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace norvane::ui {

class CajaFecha;

// A date picker of the reception windows, named for its control.
CajaFecha *CampoFecha(QWidget *padre, const char *nombre, const QString &formato = QStringLiteral("dd/MM/yyyy"));

// A date the window fixes (from the control file, the stored remission, the
// day): greyed and read-only, without arrows, so that it does not look open
// to typing.
void FijarFecha(QDateEdit *d, const QDate &f);
// The date box open to the operator again, between minima and maxima.
void AbrirFecha(QDateEdit *d, const QDate &minima, const QDate &maxima, const QDate &f);

// What the operator types comes out in upper case; alEscribir runs after.
void EnMayusculas(QLineEdit *campo, std::function<void()> alEscribir = {});

// Only digits can be typed; erasing stays possible.
void SoloDigitos(QLineEdit *campo);

} // namespace norvane::ui
