#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace norvane {
class Database;
}

namespace norvane::ui {

// Shows the authority's logo (the image file LogoEntidad) in the label and
// centres it across the frame, its top 90 twips below its left edge. False
// when the file cannot be read; the label is placed all the same.
bool CentrarLogo(QLabel *imagen, QWidget *marco, const QString &logoEntidad);

// Fills the combo with the municipalities by name: first an empty item with
// item data -1, then every Nombre_Municipio with Cod_Municipio as a whole
// number. No item is selected. A failed query throws DbError.
void CargarComboMunicipios(QComboBox *combo, const Database &db);

// Fills the combo with the phones of the institution (an empty item first),
// in the order the database gives them, and leaves it enabled. The code is
// compared as given. A failed query throws DbError.
void CargarTelefonos(QComboBox *combo, const Database &db, const QString &codInstitucion);

} // namespace norvane::ui
