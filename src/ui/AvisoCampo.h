#pragma once

#include <QString>

class QWidget;

namespace norvane::ui {

// A short note under an entry box saying what it refused and why. It takes
// neither the focus nor a click (a message box would, in the middle of the
// typing), and goes away after a few seconds or when the box clears it.
void AvisarEnCampo(QWidget *campo, const QString &texto);
void QuitarAvisoDeCampo(QWidget *campo);

// The note shown under the box now; empty when none.
QString AvisoDeCampo(const QWidget *campo);

} // namespace norvane::ui
