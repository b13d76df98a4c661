#pragma once

#include "common/Mensajes.h"

#include <QChar>
#include <QString>

namespace norvane {

// The program's own utility service, in place of the maker's utility
// component. This file holds the part without widgets; the combo helpers,
// the key filters (validators) and the system-information window are in
// common/ui (UtilidadesUi.h). Password encoding is common/Claves.h:
// CodificarClave gives the salted hash stored in Passw_Usuario and
// VerificarClave compares a typed password with it, whole.

// Start-up: prepares the regional settings and installs the channel through
// which messages reach the operator (the window layer passes its message
// boxes; nullptr keeps the one installed, or the silent default). May run
// again at any time.
void Inicializar(InterfazMensajes *mensajes = nullptr);

// The channel installed by Inicializar; a silent one (log and default
// answers) until a window layer installs its own.
InterfazMensajes &MensajesPrograma();

// Reports a run-time error to the operator and returns the answer: true when
// the caller should resume at the next statement, false when it should leave
// the procedure. Callers that read the answer the other way round keep doing
// so: the sense belongs to each call site, not to this function.
bool ManejarError(qint64 numero, const QString &texto);
// The same report of an error where nothing can resume after it: no question.
void MostrarError(qint64 numero, const QString &texto);

// The text without any occurrence of the character. Still used where stored
// values must come out as before ("-" before a number is read, "'" in the
// rejection rows); statements take their values as bound parameters.
QString DepurarTexto(const QString &texto, QChar caracter);

// Number of a Spanish month name ("enero" ... "diciembre", any letter case,
// blanks around ignored) as two digits ("01" ... "12"); empty for a word that
// is not a month.
QString NumeroMes(const QString &nombreMes);

// Title of the program's message boxes.
extern const QString kTituloMensajes; // "Norvane - Módulo de Administrador de RIPS"

} // namespace norvane
