#pragma once

namespace norvane {

namespace ui {
class Anfitrion;
}

// Connects every area's commands to the main window's menu, as the program
// runs them (the tests that walk the menus use the same wiring).
void RegistrarComandos(ui::Anfitrion &principal);

} // namespace norvane
