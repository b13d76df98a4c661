#pragma once

class QPushButton;
class QString;
class QWidget;

namespace norvane::ui {

// A button of the load windows: caption, control name and a minimum width
// in twips; never the default button of its window.
QPushButton *CrearBoton(const QString &texto, const char *nombre, QWidget *padre, int anchoTwips);

// The normal mouse pointer back, whatever the work before set.
void RestaurarCursor();

} // namespace norvane::ui
